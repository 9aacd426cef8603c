/*
 * Drives the state menu of slots A (0) and B (1) in a live editor and checks what its rows do to
 * the processor's slots, the shared state clipboard and the flash overlay. Most tests open the
 * menu through openMenu, call a row's onClick or the slot view's own copy and paste functions,
 * then read the result back from the processor or the clipboard. The clipboard is one object for
 * all editors in the process, so what one copies another can paste. Closing has two stages: the
 * editor drops its callout pointer at once, while the box lives on until the message loop has run.
 * Tests therefore watch the box through a SafePointer and pump messages before they expect it
 * gone.
 */
#include "editor/ControlsFixture.h"

#include <functional>
#include <thread>

namespace
{
using EditorStateMenuTest = ControlsFixture;

juce::MemoryBlock binaryXml(const juce::XmlElement& xml)
{
    // The binary form puts a header before the XML text, and getXmlFromBinary returns null without
    // it. Plain XML text is therefore no substitute for this blob.
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(xml, blob);
    return blob;
}

// A slot blob like the processor's with one value changed.
juce::MemoryBlock blobWith(VyrAudioProcessor& owner, const char* identifier, float value)
{
    juce::MemoryBlock blob;
    // Starting from the active slot's own blob gives the root tag and the full parameter set that
    // the processor itself writes.
    owner.getSlotStateBlob(owner.getActiveSlot(), blob);
    auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), (int)blob.getSize());
    // The value is written in the parameter's own units, not as 0 to 1: 36.0f means 36 dB. An
    // identifier that no PARAM carries leaves the blob unchanged and reports nothing.
    for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
        if (child->getStringAttribute("id") == identifier)
            child->setAttribute("value", value);
    return binaryXml(*xml);
}

// Fills the clipboard without a copy from a slot, so a test can supply any blob, even an invalid
// one. The blob is taken by value and moved on, which leaves the caller's own untouched.
void putOnClipboard(juce::MemoryBlock blob, const juce::String& presetName = "User/Pasted")
{
    StateClipboard::Contents contents;
    contents.stateBlob = std::move(blob);
    contents.presetName = presetName;
    contents.slotHasBaseline = true;
    // A paste carries this flag along, which is why PasteKeepsTheBypassInBothSlots finds the slot
    // dirty afterwards.
    contents.slotDirty = true;
    // Thirteen entries is the length a real copy yields, as the copy tests check.
    contents.baseline.assign(13, 0.25f);
    stateClipboard().write(std::move(contents));
}

// Raw pointers into an open menu, owned by the editor's side. They stay valid after a close only
// until the message loop runs and deletes the box, so take a SafePointer before pumping.
struct MenuView
{
    juce::CallOutBox* box = nullptr;
    juce::Component* menu = nullptr;
    std::vector<BarButton*> rows;

    // Matches the whole text, and the first row's text depends on the slot: "Copy A to B" for slot
    // 0, "Copy B to A" for slot 1. Returns null when nothing matches.
    BarButton* row(const juce::String& text) const
    {
        for (auto* button : rows)
            if (button->getButtonText() == text)
                return button;
        return nullptr;
    }
};

// Opens the menu for a slot and gathers its parts. If no box came up, or it is empty, the view
// comes back without menu or rows, so tests check a pointer before they rely on it.
MenuView openMenu(VyrAudioProcessorEditor& editor, ControlsTestAccess& access, int slot)
{
    editor.slotView().showStateMenu(slot, slot == 0 ? &access.slotA() : &access.slotB());
    MenuView view;
    view.box = dynamic_cast<juce::CallOutBox*>(access.stateCallout());
    if (view.box == nullptr || view.box->getNumChildComponents() == 0)
        return view;
    view.menu = view.box->getChildComponent(0);
    // Rows keep the menu's child order, and the layout tests index them by it: 0 is the copy to
    // the other slot, 3 the reset.
    for (auto* child : view.menu->getChildren())
        if (auto* button = dynamic_cast<BarButton*>(child))
            view.rows.push_back(button);
    return view;
}

// Runs the loop until the box is deleted, after its fade.
bool goneSoon(const juce::Component::SafePointer<juce::Component>& box)
{
    // A SafePointer turns null when its component is deleted, so the condition never touches a
    // freed box.
    return runMessageLoopUntil([&] { return box == nullptr; });
}

// Closes the menu and lets the box go.
void closeMenu(ControlsTestAccess& access)
{
    // Must be taken before the close, because closing clears stateCallout() and the fading box
    // could no longer be reached.
    juce::Component::SafePointer<juce::Component> box(access.stateCallout());
    access.editor.slotView().closeStateMenu();
    EXPECT_TRUE(goneSoon(box));
}

// Checks the layout for both slots: four rows of 32 fill the height of 128, at y = 0, 32, 64 and
// 96, and just the outer corners of the first and last row are rounded.
TEST_F(EditorStateMenuTest, RowsAndSizes)
{
    for (const int slot : {0, 1})
    {
        SCOPED_TRACE(slot);
        const auto view = openMenu(*editor, access, slot);
        ASSERT_NE(view.box, nullptr);
        EXPECT_TRUE(view.box->isCurrentlyModal());
        EXPECT_EQ(view.box->getParentComponent(), editor.get());
        // No arrow and no border: the box is the menu's size.
        EXPECT_EQ(view.box->getWidth(), 160);
        EXPECT_EQ(view.box->getHeight(), 128);
        EXPECT_EQ(view.menu->getWidth(), 160);
        EXPECT_EQ(view.menu->getHeight(), 128);
        EXPECT_FALSE(view.menu->isOpaque());

        ASSERT_EQ(view.rows.size(), 4u);
        const juce::String texts[] = {slot == 0 ? "Copy A to B" : "Copy B to A", "Copy state",
                                      "Paste state", "Reset to default"};
        for (int i = 0; i < 4; ++i)
        {
            auto& row = *view.rows[(size_t)i];
            EXPECT_EQ(row.getButtonText(), texts[i]);
            EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(0, 32 * i, 160, 32));
            EXPECT_TRUE(row.alwaysLightText);
            EXPECT_TRUE(row.outlineHoverFill);
            EXPECT_EQ(row.textInset, 16);
            EXPECT_EQ(row.textJustification, juce::Justification::centredLeft);
            EXPECT_EQ(row.roundTopLeft, i == 0);
            EXPECT_EQ(row.roundTopRight, i == 0);
            EXPECT_EQ(row.roundBottomLeft, i == 3);
            EXPECT_EQ(row.roundBottomRight, i == 3);
        }
        // An empty clipboard has nothing to paste.
        EXPECT_FALSE(view.row("Paste state")->isEnabled());
        closeMenu(access);
        EXPECT_EQ(access.stateCallout(), nullptr);
    }
}

// Hands a made-up right-button event straight to the button, so the test needs no real pointer.
// Press and release are both sent, since a release is what would complete a click and switch the
// slot.
TEST_F(EditorStateMenuTest, ARightClickOnASlotButtonOpensItsMenu)
{
    for (const int slot : {0, 1})
    {
        SCOPED_TRACE(slot);
        auto& button = slot == 0 ? access.slotA() : access.slotB();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> inside{10.0f, 10.0f};
        const juce::MouseEvent press(
            source, inside, juce::ModifierKeys::rightButtonModifier,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, &button, &button, now, inside, now, 1, false);
        button.mouseDown(press);
        button.mouseUp(press);
        auto* box = dynamic_cast<juce::CallOutBox*>(access.stateCallout());
        ASSERT_NE(box, nullptr);
        // The first child of the menu is its first row, whose text tells which slot the menu was
        // opened for.
        auto* title = dynamic_cast<BarButton*>(box->getChildComponent(0)->getChildComponent(0));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        // A right-click never clicks the button: no slot switch.
        EXPECT_TRUE(processor->isSlotAActive());
        closeMenu(access);
    }
}

TEST_F(EditorStateMenuTest, AnOpenDialogStaysInFrontOfTheMenu)
{
    editor->presetBar().showSavePresetDialog();
    ASSERT_GT(access.modalCount(), 0);
    openMenu(*editor, access, 0);
    ASSERT_NE(access.stateCallout(), nullptr);
    // Child components are ordered back to front, so the last one is drawn on top.
    auto* front = editor->getChildComponent(editor->getNumChildComponents() - 1);
    EXPECT_NE(front, access.stateCallout());
    EXPECT_EQ(front, access.topModal());
    closeMenu(access);
    EXPECT_TRUE(access.cancelTopDialog());
}

TEST_F(EditorStateMenuTest, ShorterMenusGiveTheLastRowsWhatIsLeft)
{
    const auto view = openMenu(*editor, access, 0);
    ASSERT_NE(view.menu, nullptr);
    // Resizing lays the rows out again. Of 70 pixels the first two rows take 32 each, the third
    // the remaining 6, and the fourth gets 0 rather than a negative height.
    view.menu->setSize(160, 70);
    EXPECT_EQ(view.rows[0]->getHeight(), 32);
    EXPECT_EQ(view.rows[1]->getHeight(), 32);
    EXPECT_EQ(view.rows[2]->getHeight(), 6);
    EXPECT_EQ(view.rows[3]->getHeight(), 0);
    closeMenu(access);
}

// Each bad blob fails in its own way, and the last row shows that a proper one is accepted. For a
// refused blob the paste is also called directly, past the disabled row, and must leave slot B's
// blob and preset name as they were.
TEST_F(EditorStateMenuTest, PasteIsOfferedOnlyForAValidClipboardBlob)
{
    juce::XmlElement foreign("SomethingElse");
    foreign.setAttribute("x", 1);
    juce::XmlElement huge("VYRParamsV1");
    // The root tag is the right one, so only the size can get this blob refused.
    huge.setAttribute("ballast", juce::String::repeatedString("x", 1100000));

    struct Row
    {
        const char* name;
        juce::MemoryBlock blob;
        bool pasteable;
    };
    // The plain text case has the right tag in its 14 characters but lacks the binary header.
    const std::vector<Row> rows{
        {"empty", {}, false},
        {"too large", binaryXml(huge), false},
        {"not binary XML", juce::MemoryBlock("<VYRParamsV1/>", 14), false},
        {"wrong root", binaryXml(foreign), false},
        {"a slot blob", blobWith(*processor, "vyrDriveDb", 3.0f), true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        putOnClipboard(row.blob);
        const auto view = openMenu(*editor, access, 0);
        ASSERT_NE(view.row("Paste state"), nullptr);
        EXPECT_EQ(view.row("Paste state")->isEnabled(), row.pasteable);
        closeMenu(access);

        if (!row.pasteable)
        {
            // Both blobs are read from the processor, so a paste that wrote part of its data
            // before failing would show as a difference.
            juce::MemoryBlock before;
            processor->getSlotStateBlob(1, before);
            const auto nameBefore = processor->getSlotPresetName(1);
            EXPECT_FALSE(editor->slotView().pasteClipboardToSlot(1));
            juce::MemoryBlock after;
            processor->getSlotStateBlob(1, after);
            EXPECT_EQ(after, before);
            EXPECT_EQ(processor->getSlotPresetName(1), nameBefore);
        }
    }
}

// With A active at 21 dB and B stored at 4 dB, the two copies must give different values. A copy
// that took the live values for both slots would return 21 for B.
TEST_F(EditorStateMenuTest, CopyTakesTheLiveActiveSlotAndTheStoredInactiveOne)
{
    set("vyrDriveDb", 21.0f);
    ASSERT_TRUE(processor->setSlotStateBlob(1, blobWith(*processor, "vyrDriveDb", 4.0f)));

    ASSERT_TRUE(editor->slotView().copySlotToClipboard(0));
    auto copied = stateClipboard().read();
    EXPECT_FLOAT_EQ(storedValue(copied.stateBlob, "vyrDriveDb"), 21.0f);
    EXPECT_EQ(copied.baseline.size(), 13u);

    ASSERT_TRUE(editor->slotView().copySlotToClipboard(1));
    copied = stateClipboard().read();
    EXPECT_FLOAT_EQ(storedValue(copied.stateBlob, "vyrDriveDb"), 4.0f);

    // The slot's key, modified flag and baseline travel with it; a blank key
    // is stored as the default.
    juce::Array<float> baseline;
    // Only index 3 is non-zero, so a baseline that was shifted or reordered on its way to the
    // clipboard would not show 0.75 there.
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        baseline.add(i == 3 ? 0.75f : 0.0f);
    processor->setSlotMetadata(0, "   ", true, true, baseline);
    // Has the view take in the new metadata now, without running the message loop.
    editor->slotView().followProcessor();
    ASSERT_TRUE(editor->slotView().copySlotToClipboard(0));
    copied = stateClipboard().read();
    EXPECT_EQ(copied.presetName, "Factory/Default");
    EXPECT_TRUE(copied.slotDirty);
    EXPECT_TRUE(copied.slotHasBaseline);
    EXPECT_FLOAT_EQ(copied.baseline[3], 0.75f);
}

TEST_F(EditorStateMenuTest, AClipboardCopyCarriesTheCopiedSlotsOwnFlags)
{
    // Each case changes the copied slot's flags in the processor a moment
    // before the copy, before the window has caught up with them.
    struct Row
    {
        const char* name;
        // Prepares the processor and returns the slot to copy.
        std::function<int(VyrAudioProcessor&, SlotView&)> arrange;
        bool dirty;
    };
    const Row rows[] = {
        {"the active slot, edited a moment ago",
         [](VyrAudioProcessor& p, SlotView&)
         {
             set(p, "vyrDriveDb", 30.0f);
             return 0;
         },
         true},
        {"the slot a switch just left, edited before it",
         [](VyrAudioProcessor& p, SlotView& view)
         {
             set(p, "vyrDriveDb", 30.0f);
             // Leaves A for B with no message run in between, so the copy of slot 0 is now one of
             // an inactive slot that was edited while active.
             view.switchSlot();
             return 0;
         },
         true},
        {"the other slot, modified and then reset, beside an edited active slot",
         [](VyrAudioProcessor& p, SlotView& view)
         {
             // Slot 1 starts out modified and is then reset, while slot 0 is edited. Taking the
             // active slot's flag, or the one from before the reset, would give true where false
             // is expected.
             p.setSlotMetadata(1, "User/B", true, true, juce::Array<float>{0.25f, 0.25f, 0.25f});
             view.followProcessor();
             set(p, "vyrDriveDb", 30.0f);
             EXPECT_TRUE(p.resetSlotToDefault(1));
             return 1;
         },
         false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new processor and editor for each case, so edits and flags from one do not reach the
        // next.
        auto source = makePreparedProcessor();
        auto sourceEditor = std::make_unique<VyrAudioProcessorEditor>(*source);
        const int slot = row.arrange(*source, sourceEditor->slotView());
        ASSERT_TRUE(sourceEditor->slotView().copySlotToClipboard(slot));
        const auto copied = stateClipboard().read();
        EXPECT_EQ(copied.slotDirty, row.dirty);
        EXPECT_TRUE(copied.slotHasBaseline);
        ASSERT_EQ(copied.baseline.size(), 13u);

        // Pasted into another instance, the slot is flagged as the copied one was.
        auto target = makePreparedProcessor();
        auto targetEditor = std::make_unique<VyrAudioProcessorEditor>(*target);
        ASSERT_TRUE(targetEditor->slotView().pasteClipboardToSlot(1));
        EXPECT_EQ(target->isSlotDirty(1), row.dirty);
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        {
            // The source's baseline is compared at both stages, on the clipboard and in the
            // target, so a mismatch shows which step lost it.
            EXPECT_FLOAT_EQ(copied.baseline[(size_t)i], source->getSlotBaselineValue(slot, i)) << i;
            EXPECT_FLOAT_EQ(target->getSlotBaselineValue(1, i),
                            source->getSlotBaselineValue(slot, i))
                << i;
        }

        // Editors refer to their processors and must go first. Messages they left behind run
        // before the processors release their resources.
        targetEditor.reset();
        sourceEditor.reset();
        pumpMessages(0);
        target->releaseResources();
        source->releaseResources();
    }
}

TEST_F(EditorStateMenuTest, PasteKeepsTheBypassInBothSlots)
{
    set("bypassOn", 1.0f);
    set("vyrDriveDb", 12.0f);
    // The drive is 12 live and 30 in the blob, so the checks can tell a stored paste from one that
    // reached the live values.
    putOnClipboard(blobWith(*processor, "vyrDriveDb", 30.0f), "User/Pasted");

    // Inactive slot: stored, the live values stay.
    ASSERT_TRUE(editor->slotView().pasteClipboardToSlot(1));
    EXPECT_FLOAT_EQ(get("vyrDriveDb"), 12.0f);
    EXPECT_FLOAT_EQ(storedValue(1, "vyrDriveDb"), 30.0f);
    EXPECT_EQ(processor->getSlotPresetName(1), "User/Pasted");
    // The flag comes from the clipboard contents, not from comparing values.
    EXPECT_TRUE(processor->isSlotDirty(1));
    EXPECT_EQ(get("bypassOn"), 1.0f);
    // This is the editor's own record of the key, which must agree with the processor's without
    // any message having run.
    EXPECT_EQ(access.slotPresetKey(1), "User/Pasted");

    // Active slot: the live values change at once.
    ASSERT_TRUE(editor->slotView().pasteClipboardToSlot(0));
    EXPECT_FLOAT_EQ(get("vyrDriveDb"), 30.0f);
    EXPECT_EQ(get("bypassOn"), 1.0f);
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Pasted");
    EXPECT_TRUE(access.presetDisplay().getButtonText().contains("Pasted"));
}

// The steps build on each other: A's 7 dB is copied to B, B's state goes to the clipboard, A is
// set to 1 dB so the paste is visible, and then A is reset. Changing the order changes the
// expected values.
TEST_F(EditorStateMenuTest, MenuItemsActThenCloseAndFlashOnlyOnSuccess)
{
    auto& overlay = access.buttonFlash();
    // Runs one row from opening to the end of the fade. A failed ASSERT in here leaves just the
    // lambda, and the test goes on with its next step.
    const auto clickRow = [this](int slot, const char* text)
    {
        const auto view = openMenu(*editor, access, slot);
        auto* row = view.row(text);
        EXPECT_NE(row, nullptr) << text;
        if (row != nullptr)
            row->onClick();
        // The menu is closed at once; the box, hidden and deaf to clicks,
        // goes after its fade.
        EXPECT_EQ(access.stateCallout(), nullptr);
        // view.box is still alive here because no message has run since the click. The pointer has
        // to be made before goneSoon pumps the loop.
        juce::Component::SafePointer<juce::Component> box(view.box);
        ASSERT_NE(box.getComponent(), nullptr);
        EXPECT_FALSE(box->isVisible());
        // Both start as true, so the check below passes only if the call sets the two of them to
        // false.
        bool clicksSelf = true, clicksChildren = true;
        box->getInterceptsMouseClicks(clicksSelf, clicksChildren);
        EXPECT_FALSE(clicksSelf || clicksChildren);
        EXPECT_TRUE(goneSoon(box));
    };

    set("vyrDriveDb", 7.0f);
    clickRow(0, "Copy A to B");
    EXPECT_FLOAT_EQ(storedValue(1, "vyrDriveDb"), 7.0f);
    // The flash covers the slot that was written to, here B, although the menu belonged to A.
    EXPECT_EQ(overlay.getBounds(), access.slotB().getBounds());
    EXPECT_EQ(overlay.getRepeatsLeft(), 2);

    clickRow(1, "Copy state");
    EXPECT_FLOAT_EQ(storedValue(stateClipboard().read().stateBlob, "vyrDriveDb"), 7.0f);
    // A copy to the clipboard writes to no slot, so the flash covers the one copied from.
    EXPECT_EQ(overlay.getBounds(), access.slotB().getBounds());

    set("vyrDriveDb", 1.0f);
    clickRow(0, "Paste state");
    EXPECT_FLOAT_EQ(get("vyrDriveDb"), 7.0f);
    EXPECT_EQ(overlay.getBounds(), access.slotA().getBounds());
    EXPECT_FLOAT_EQ(overlay.getTargetAlpha(), 0.35f);
    EXPECT_EQ(overlay.getRepeatsLeft(), 1);

    clickRow(0, "Reset to default");
    // getDefaultValue() is normalised to 0 to 1, while get() returns dB, hence the conversion.
    EXPECT_FLOAT_EQ(
        get("vyrDriveDb"),
        parameter("vyrDriveDb").convertFrom0to1(parameter("vyrDriveDb").getDefaultValue()));
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default");
    EXPECT_FLOAT_EQ(overlay.getTargetAlpha(), 0.3f);

    // A paste that fails flashes nothing.
    putOnClipboard(juce::MemoryBlock("junk", 4));
    // The flash of the reset may still be showing. Hiding it first means that a visible overlay
    // afterwards can only come from the paste.
    overlay.setVisible(false);
    const auto view = openMenu(*editor, access, 0);
    // Calling onClick directly runs the row's action even though the row is disabled for such a
    // blob.
    view.row("Paste state")->onClick();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_TRUE(goneSoon(juce::Component::SafePointer<juce::Component>(view.box)));
}

// At most one of the two popups is open at a time, and opening the state menu for the other slot
// replaces the first box.
TEST_F(EditorStateMenuTest, OpeningTheMenuClosesThePresetBrowserAndTheOtherWay)
{
    editor->presetBar().showPresetMenu();
    ASSERT_NE(access.presetCallout(), nullptr);
    openMenu(*editor, access, 0);
    EXPECT_EQ(access.presetCallout(), nullptr);
    EXPECT_NE(access.stateCallout(), nullptr);

    juce::Component::SafePointer<juce::Component> first(access.stateCallout());
    openMenu(*editor, access, 1);
    EXPECT_NE(access.stateCallout(), first.getComponent());

    editor->presetBar().showPresetMenu();
    EXPECT_EQ(access.stateCallout(), nullptr);
    editor->presetBar().closePresetMenu();
    // The replaced box was still waiting for the loop to run, so it has to be let go here.
    EXPECT_TRUE(goneSoon(first));
}

TEST_F(EditorStateMenuTest, ClosingFromAnotherThreadClosesOnTheMessageThread)
{
    const auto view = openMenu(*editor, access, 0);
    ASSERT_NE(access.stateCallout(), nullptr);
    // The join makes sure that the call has returned before the next check, so a menu that is
    // still open proves the close was deferred and not just late.
    std::thread([this] { editor->slotView().closeStateMenu(); }).join();
    EXPECT_NE(access.stateCallout(), nullptr);
    pumpMessages(0);
    EXPECT_EQ(access.stateCallout(), nullptr);
    EXPECT_TRUE(goneSoon(juce::Component::SafePointer<juce::Component>(view.box)));
}

TEST_F(EditorStateMenuTest, ClosingTheEditorDismissesTheMenuAtOnce)
{
    const auto view = openMenu(*editor, access, 0);
    // The editor is the box's parent and is destroyed next, so the test needs a pointer that
    // notices the deletion.
    juce::Component::SafePointer<juce::Component> box(view.box);
    editor.reset();
    // Dismissed without the fade: gone as soon as the loop runs.
    pumpMessages(0);
    EXPECT_EQ(box.getComponent(), nullptr);
}

TEST_F(EditorStateMenuTest, TwoInstancesShareOneClipboard)
{
    auto second = makePreparedProcessor();
    auto secondEditor = std::make_unique<VyrAudioProcessorEditor>(*second);
    ControlsTestAccess secondAccess(*secondEditor);

    // Nothing copied yet: neither offers a paste.
    auto view = openMenu(*secondEditor, secondAccess, 0);
    EXPECT_FALSE(view.row("Paste state")->isEnabled());
    closeMenu(secondAccess);

    set("vyrDriveDb", 27.0f);
    processor->setSlotPresetName(0, "User/Shared");
    // The name was set on the processor alone. The view has to reread the slot before the copy for
    // the new key to travel with it.
    editor->slotView().refreshSlotState(0);
    ASSERT_TRUE(editor->slotView().copySlotToClipboard(0));

    view = openMenu(*secondEditor, secondAccess, 0);
    ASSERT_TRUE(view.row("Paste state")->isEnabled());
    // Slot 0 is active in the second instance, so the pasted 27 dB shows in its live value.
    view.row("Paste state")->onClick();
    EXPECT_FLOAT_EQ(get(*second, "vyrDriveDb"), 27.0f);
    EXPECT_EQ(second->getSlotPresetName(0), "User/Shared");
    EXPECT_TRUE(goneSoon(juce::Component::SafePointer<juce::Component>(view.box)));

    // The first editor reads the same clipboard.
    view = openMenu(*editor, access, 1);
    EXPECT_TRUE(view.row("Paste state")->isEnabled());
    closeMenu(access);

    // The editor goes before the processor it was built on.
    secondEditor.reset();
    second->releaseResources();
    pumpMessages(0);
}

// Needs no editor, just a tree shaped like a stored state: PARAM children with an id and a value.
// Numbers of several types and numeric text are read, while text that is not wholly a number, or a
// value a float cannot hold, counts as not found.
TEST(StateParameterValues, StoredValuesOfEveryKind)
{
    juce::ValueTree tree("VYRParamsV1");
    const auto add = [&tree](const char* id, const juce::var& value)
    {
        juce::ValueTree param("PARAM");
        param.setProperty("id", id, nullptr);
        param.setProperty("value", value, nullptr);
        tree.appendChild(param, nullptr);
    };
    add("int", 7);
    add("double", 2.5);
    add("int64", (juce::int64)9);
    add("bool", true);
    // Spaces around the number and an exponent are accepted: 1.25e1 is 12.5.
    add("text", " 1.25e1 ");
    add("blank", "   ");
    // Must be refused as a whole rather than read as 12.
    add("garbage", "12abc");
    // Finite as a double but beyond the largest float, about 3.4e38, so it would turn into
    // infinity.
    add("huge", 1.0e300);
    add("nan", "nan");

    struct Row
    {
        const char* id;
        bool found;
        float value;
    };
    const Row rows[] = {{"int", true, 7.0f},      {"double", true, 2.5f}, {"int64", true, 9.0f},
                        {"bool", true, 1.0f},     {"text", true, 12.5f},  {"blank", false, 0.0f},
                        {"garbage", false, 0.0f}, {"huge", false, 0.0f},  {"nan", false, 0.0f},
                        {"missing", false, 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        // None of the expected values is -1, so a read that reports success without writing its
        // result fails the comparison.
        float out = -1.0f;
        EXPECT_EQ(readStateParameterValue(tree, row.id, out), row.found);
        if (row.found)
            EXPECT_FLOAT_EQ(out, row.value);
    }
}

TEST_F(EditorStateMenuTest, ABaselineRebuiltFromTheSlotsStoredValues)
{
    // B without a baseline of its own: the editor derives it from B's blob.
    ASSERT_TRUE(processor->setSlotStateBlob(1, blobWith(*processor, "vyrDriveDb", 36.0f)));
    processor->setSlotMetadata(1, "User/B", false, false, {});
    ASSERT_TRUE(editor->slotView().rebuildSlotBaseline(1));
    // These read the editor's own copies, which the rebuild fills.
    EXPECT_TRUE(access.slotHasBaselineCopy(1));
    EXPECT_EQ(access.slotPresetKey(1), "User/B");
    // "vyrDriveDb" is the third slot-tracked parameter; 36 dB is its top.
    EXPECT_FLOAT_EQ(access.slotBaselineCopy(1, 2), 1.0f);
    // Slots are 0 and 1, so the nearest index on either side is refused.
    EXPECT_FALSE(editor->slotView().rebuildSlotBaseline(2));
    EXPECT_FALSE(editor->slotView().rebuildSlotBaseline(-1));
}
} // namespace

// The window follows the processor's slots and shortcut setting after changes
// that did not come from it: a host restoring its state block on any thread,
// a slot switch or a preset load made on the processor itself.

#include "editor/PresetEditorFixture.h"

#include "interface_kit/look/Palette.h"

#include <thread>

namespace
{
namespace palette = halvex::ui::palette;

int driveIndex()
{
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        if (juce::String(ParameterIds::slotTracked[i]) == ParameterIds::driveDb)
            return i;
    return -1;
}

// Three user presets told apart by their drive (1, 4 and 7 dB), and the
// editor in a window of its own, as a host shows it.
class EditorFollowsProcessor : public PresetEditorFixture
{
protected:
    void SetUp() override
    {
        processor->prepareToPlay(48000.0, 256);
        for (const auto& [name, drive] : {std::pair<const char*, float>{"User/Alpha", 1.0f},
                                          {"User/Beta", 4.0f},
                                          {"User/Gamma", 7.0f}})
        {
            set(ParameterIds::driveDb, drive);
            writePreset(name);
        }
        editor->presetBar().rescanPresetList();
        editor->addToDesktop(0);
        editor->setVisible(true);
        ASSERT_TRUE(editor->isShowing());
    }

    // A click as the button's own part receives it.
    void click(juce::Button& button)
    {
        if (&button == &access.shortcutsButton())
            editor->infoPanelView().buttonClicked(&button);
        else
            editor->slotView().buttonClicked(&button);
    }

    // A named Alpha; B active with Beta and the shortcuts off, which the host
    // saves; then A again with the shortcuts on, all through the window.
    juce::MemoryBlock saveWithBActiveAndShortcutsOff()
    {
        editor->presetBar().loadPreset("User/Alpha");
        click(access.slotBButton());
        editor->presetBar().loadPreset("User/Beta");
        click(access.shortcutsButton());
        EXPECT_FALSE(processor->areShortcutsEnabled());
        juce::MemoryBlock block;
        processor->getStateInformation(block);

        click(access.shortcutsButton());
        click(access.slotAButton());
        EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Alpha "; }));
        EXPECT_EQ(access.activeSlot(), 0);
        EXPECT_TRUE(processor->areShortcutsEnabled());
        EXPECT_FLOAT_EQ(drive(), 1.0f);
        EXPECT_EQ(displayText(), " Alpha ");
        return block;
    }

    // A named Alpha, B active with Beta, which the host saves; then A active
    // again through the window.
    juce::MemoryBlock saveWithBActive()
    {
        editor->presetBar().loadPreset("User/Alpha");
        click(access.slotBButton());
        editor->presetBar().loadPreset("User/Beta");
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        click(access.slotAButton());
        EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Alpha "; }));
        return block;
    }

    // The preset after a key in the bar's list, as a step forward finds it.
    juce::String keyAfter(const juce::String& key)
    {
        const auto& entries = editor->presetBar().presetEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].key == key)
                return entries[(i + 1) % entries.size()].key;
        ADD_FAILURE() << key << " is not listed";
        return {};
    }

    void restore(const juce::MemoryBlock& block)
    {
        processor->setStateInformation(block.getData(), (int)block.getSize());
    }

    bool showsRestoredB()
    {
        return access.activeSlot() == 1 && displayText() == " Beta " &&
               !access.shortcutsButton().getToggleState();
    }

    // Once the window has caught up with the restore.
    void expectShowsRestoredB()
    {
        EXPECT_TRUE(runMessageLoopUntil([this] { return showsRestoredB(); }));
        EXPECT_EQ(access.activeSlot(), 1);
        EXPECT_TRUE(access.slotBButton().active);
        EXPECT_FALSE(access.slotAButton().active);
        EXPECT_FALSE(access.shortcutsButton().getToggleState());
        EXPECT_EQ(access.shortcutsButton().customBackground, palette::panel);
        EXPECT_EQ(displayText(), " Beta ");
        EXPECT_EQ(access.slotPresetKey(0), "User/Alpha");
    }

    // The browser marks B's preset; the one picked now lands in B, and A
    // keeps its own name, settings and baseline.
    void expectPickLandsInB()
    {
        editor->presetBar().showPresetMenu();
        ASSERT_NE(browser(), nullptr);
        const auto rows = describeRows(browser()->items);
        EXPECT_TRUE(rows.contains("*Beta")) << rows.joinIntoString(" | ");
        EXPECT_TRUE(rows.contains("Alpha")) << rows.joinIntoString(" | ");
        editor->presetBar().presetMenuOnChosen("User/Gamma");
        EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Gamma "; }));

        EXPECT_EQ(processor->getSlotPresetName(1), "User/Gamma");
        EXPECT_EQ(processor->getSlotPresetName(0), "User/Alpha");
        EXPECT_EQ(displayText(), " Gamma ");
        EXPECT_FLOAT_EQ(drive(), 7.0f);

        click(access.slotAButton());
        EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Alpha "; }));
        EXPECT_FLOAT_EQ(drive(), 1.0f);
        EXPECT_EQ(displayText(), " Alpha ");
        EXPECT_FALSE(processor->isSlotDirty(0));
        EXPECT_NEAR(processor->getSlotBaselineValue(0, driveIndex()),
                    parameter(ParameterIds::driveDb).convertTo0to1(1.0f), 1.0e-6f);
    }
};

TEST_F(EditorFollowsProcessor, AHostRestoreWhileTheWindowIsOpenShowsTheRestoredSlots)
{
    const auto saved = saveWithBActiveAndShortcutsOff();
    restore(saved);
    expectShowsRestoredB();
    expectPickLandsInB();
}

TEST_F(EditorFollowsProcessor, ARestoreOnAnotherThreadIsShownByTheMessageThread)
{
    const auto saved = saveWithBActiveAndShortcutsOff();
    std::thread host([&] { restore(saved); });
    host.join();
    // Nothing of the window moved on the host's thread.
    EXPECT_EQ(access.activeSlot(), 0);
    EXPECT_TRUE(access.slotAButton().active);
    EXPECT_TRUE(access.shortcutsButton().getToggleState());

    expectShowsRestoredB();
    expectPickLandsInB();
}

TEST_F(EditorFollowsProcessor, SlotSwitchesAndPresetLoadsOnTheProcessorAreShown)
{
    editor->presetBar().loadPreset("User/Alpha");

    processor->switchToSlotB();
    EXPECT_TRUE(runMessageLoopUntil([this] { return access.activeSlot() == 1; }));
    EXPECT_TRUE(access.slotBButton().active);
    EXPECT_FALSE(access.slotAButton().active);
    EXPECT_EQ(displayText(), " Default ");

    ASSERT_TRUE(store().loadPresetFile(user().getChildFile("Beta.hvx")));
    EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Beta "; }));
    EXPECT_EQ(access.slotPresetKey(1), "User/Beta");
    EXPECT_EQ(access.slotPresetKey(0), "User/Alpha");
    EXPECT_EQ(displayText(), " Beta ");

    processor->setShortcutsEnabled(false);
    EXPECT_TRUE(runMessageLoopUntil([this] { return !access.shortcutsButton().getToggleState(); }));

    processor->switchToSlotA();
    EXPECT_TRUE(runMessageLoopUntil([this] { return displayText() == " Alpha "; }));
    EXPECT_EQ(access.activeSlot(), 0);
    EXPECT_TRUE(access.slotAButton().active);
    EXPECT_EQ(displayText(), " Alpha ");
    EXPECT_FLOAT_EQ(drive(), 1.0f);
}

// A pick that comes before any message has run still acts on the slot the
// processor has active.
TEST_F(EditorFollowsProcessor, APickRightAfterARestoreLandsInTheRestoredSlot)
{
    const auto saved = saveWithBActiveAndShortcutsOff();
    restore(saved);
    editor->presetBar().presetMenuOnChosen("User/Gamma");
    EXPECT_EQ(processor->getSlotPresetName(1), "User/Gamma");
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Alpha");
    EXPECT_EQ(access.activeSlot(), 1);
    EXPECT_EQ(displayText(), " Gamma ");
    EXPECT_FALSE(access.shortcutsButton().getToggleState());
}
// A restore that only moves the active slot, and a step forward before any
// message has run: the step starts from the restored slot's preset, not from
// the one the window showed.
TEST_F(EditorFollowsProcessor, ANextStepRightAfterARestoreStartsFromTheRestoredSlotsPreset)
{
    const struct
    {
        const char* how;
        void (*next)(VyrAudioProcessorEditor&);
    } steps[] = {{"the bar's next button",
                  [](VyrAudioProcessorEditor& e)
                  {
                      e.presetBar().buttonClicked(&e.presetBar().nextPresetButton());
                  }},
                 {"the next-preset command", [](VyrAudioProcessorEditor& e)
                  {
                      e.handleCommandMessage(VyrAudioProcessorEditor::cmdNextPreset);
                  }}};
    const auto afterBeta = keyAfter("User/Beta");
    ASSERT_NE(afterBeta, keyAfter("User/Alpha"));

    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.how);
        const auto saved = saveWithBActive();
        restore(saved);
        step.next(*editor);
        EXPECT_EQ(access.activeSlot(), 1);
        EXPECT_EQ(processor->getSlotPresetName(1), afterBeta);
        EXPECT_EQ(processor->getSlotPresetName(0), "User/Alpha");
        pumpMessages(60);
    }
}

// What a restore changed while the window was hidden shows as it shows
// again: a slot's preset name alone, or the active slot.
TEST_F(EditorFollowsProcessor, ARestoreWhileHiddenShowsWhenTheWindowShows)
{
    const struct
    {
        const char* what;
        bool movesActiveSlot;
        const char* shownAfter;
    } cases[] = {{"A's preset name", false, " Alpha "}, {"the active slot", true, " Beta "}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::MemoryBlock saved;
        if (c.movesActiveSlot)
            saved = saveWithBActive();
        else
        {
            click(access.slotAButton());
            editor->presetBar().loadPreset("User/Alpha");
            processor->getStateInformation(saved);
        }
        editor->presetBar().loadPreset("User/Gamma");
        ASSERT_TRUE(runMessageLoopUntil([this] { return displayText() == " Gamma "; }));

        // The processor's news reaches the window while it is hidden.
        editor->setVisible(false);
        restore(saved);
        ASSERT_TRUE(runMessageLoopUntil([this] { return editor->slotView().slotNamesPending(); }));
        editor->setVisible(true);
        ASSERT_TRUE(editor->isShowing());

        EXPECT_EQ(displayText(), c.shownAfter);
        const int active = c.movesActiveSlot ? 1 : 0;
        EXPECT_EQ(access.activeSlot(), active);
        EXPECT_EQ(access.slotAButton().active, active == 0);
        EXPECT_EQ(access.slotBButton().active, active == 1);
    }
}
} // namespace

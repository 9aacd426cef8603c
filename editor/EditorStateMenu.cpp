/*
 * Shows the menu for the A and B slots in a callout box and carries out its four items: copy to
 * the other slot, copy to the clipboard, paste from it, and reset to default. Opening closes an
 * earlier state box and the preset menu first; a click runs the item's action and then the
 * dismissal, which ends in closeStateMenu. An action that changes a slot goes to the processor
 * first, and only on success does refreshSlotState bring the window's copies of the preset key,
 * modified flag and baseline values in line.
 */
#include "editor/ComponentThreadAccess.h"
#include "editor/StateClipboard.h"
#include "editor/VyrAudioProcessorEditor.h"
#include "interface_kit/look/Fonts.h"
#include "processor/state/StateDocuments.h"

#include <cmath>

namespace
{
constexpr int stateMenuWidth = 160;
// Four rows of stateMenuRowHeight, 4 * 32 = 128. A fifth row would be laid out with no height
// until this grows.
constexpr int stateMenuHeight = 128;
constexpr int stateMenuRowHeight = 32;
// Used for the fade in, the fade out and the wait before a closed box is dismissed.
constexpr int stateMenuFadeMs = 250;
const juce::String defaultPresetKey{"Factory/Default"};

// A key of spaces alone counts as empty and gives the default key; other keys lose their outer
// spaces.
juce::String presetKeyOrDefault(const juce::String& key)
{
    const auto trimmed = key.trim();
    return trimmed.isEmpty() ? defaultPresetKey : trimmed;
}

// The A/B state menu: four rows of outline buttons; an item's action runs,
// then the menu is dismissed.
class HvxStateMenu : public juce::Component
{
public:
    using Action = std::function<void()>;

    HvxStateMenu(const juce::String& title, bool canPaste, Action onCopyToOther, Action onCopy,
                 Action onPaste, Action onReset, Action dismiss)
        : onDismiss(std::move(dismiss)),
          titleButton(title, juce::Font(halvex::ui::montserratFont(18.0f))),
          copyButton("Copy state", juce::Font(halvex::ui::montserratFont(18.0f))),
          pasteButton("Paste state", juce::Font(halvex::ui::montserratFont(18.0f))),
          resetButton("Reset to default", juce::Font(halvex::ui::montserratFont(18.0f)))
    {
        setOpaque(false);
        // The first row rounds the top corners and the last row the bottom ones, so the four
        // buttons form one rounded block.
        addItemButton(titleButton, std::move(onCopyToOther), true, true, false, false);
        addItemButton(copyButton, std::move(onCopy), false, false, false, false);
        addItemButton(pasteButton, std::move(onPaste), false, false, false, false);
        addItemButton(resetButton, std::move(onReset), false, false, true, true);
        pasteButton.setEnabled(canPaste);
    }

    void paint(juce::Graphics&) override {}

    void resized() override
    {
        auto area = getLocalBounds();
        for (auto* button : {&titleButton, &copyButton, &pasteButton, &resetButton})
            button->setBounds(area.removeFromTop(juce::jmin(area.getHeight(), stateMenuRowHeight)));
    }

    std::function<void()> onDismiss;

private:
    void addItemButton(BarButton& button, Action action, bool topLeft, bool topRight,
                       bool bottomLeft, bool bottomRight)
    {
        addAndMakeVisible(button);
        button.alwaysLightText = true;
        button.textJustification = juce::Justification::centredLeft;
        button.textInset = 16;
        button.outlineHoverFill = true;
        button.cornerRadius = 12.0f;
        // The two bottom flags change places here, since this call lists the corners clockwise.
        button.setRoundedCorners(topLeft, topRight, bottomRight, bottomLeft);
        // A safe pointer, because the action may take the menu down before itemClicked gets to the
        // dismissal.
        juce::Component::SafePointer<HvxStateMenu> menu(this);
        button.onClick = [menu, action]
        {
            itemClicked(menu, action);
        };
    }

    // The action first, then the dismissal, through a copy: closing may
    // delete the menu.
    static void itemClicked(juce::Component::SafePointer<HvxStateMenu> menu, const Action& action)
    {
        if (action)
            action();
        if (auto* alive = menu.getComponent())
        {
            auto dismiss = alive->onDismiss;
            if (dismiss)
                dismiss();
        }
    }

    BarButton titleButton, copyButton, pasteButton, resetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HvxStateMenu)
};
} // namespace

bool VyrAudioProcessorEditor::isPasteableBlob(const juce::MemoryBlock& blob) const
{
    // The clipboard is outside data: the same screened parse as host state.
    const auto tree = parseSlotBlob(blob);
    // A blob that parses but has another root type than the live parameter tree is refused too.
    return tree.isValid() && tree.getType() == processor.parameters.state.getType();
}

void VyrAudioProcessorEditor::showStateMenu(int slot, juce::Component* anchor)
{
    if (isClosing || anchor == nullptr)
        return;
    // An index out of range goes to the nearest slot: -1 becomes 0 and 5 becomes 1, so other is
    // the opposite valid slot.
    slot = juce::jlimit(0, 1, slot);
    const int other = 1 - slot;

    // Also a box that is not showing: left open, it would stay modal.
    if (stateCallout != nullptr)
        closeStateMenu();
    closePresetMenu();

    // Decided once, as the menu opens. The clipboard can change while it is up, so
    // pasteClipboardToSlot checks the blob again.
    const bool canPaste = isPasteableBlob(stateClipboard().readStateBlob());

    juce::Component::SafePointer<VyrAudioProcessorEditor> self(this);
    // Wraps an item's work so that it looks the window up when it runs and does nothing once the
    // window is gone; the box is not owned by the window and may outlast it.
    const auto withEditor = [self](auto body)
    {
        return [self, body]
        {
            if (auto* editor = self.getComponent())
                body(*editor);
        };
    };
    auto menu = std::make_unique<HvxStateMenu>(
        slot == 0 ? "Copy A to B" : "Copy B to A", canPaste,
        withEditor([slot, other](VyrAudioProcessorEditor& e)
                   { e.stateMenuCopyToOther(slot, other); }),
        withEditor([slot](VyrAudioProcessorEditor& e) { e.stateMenuCopy(slot); }),
        withEditor([slot](VyrAudioProcessorEditor& e) { e.stateMenuPaste(slot); }),
        withEditor([slot](VyrAudioProcessorEditor& e) { e.stateMenuReset(slot); }),
        withEditor([](VyrAudioProcessorEditor& e) { e.stateMenuDismiss(); }));
    menu->setSize(stateMenuWidth, stateMenuHeight);

    // The box becomes a child of this window, so the anchor's area is converted to the window's
    // coordinates, then moved 12 pixels up.
    auto area = getLocalArea(anchor, anchor->getLocalBounds());
    area.setY(area.getY() - 12);
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(menu), area, this);

    if (calloutLookAndFeel != nullptr && &box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel(calloutLookAndFeel.get());
    box.setArrowSize(0.0f);
    // The box took its size with the default border and arrow; without them
    // it is exactly the menu's size.
    box.updatePosition(area, getLocalBounds());
    box.addComponentListener(this);
    // The animator's fadeIn skips a component that is already visible at full alpha, so the box is
    // made transparent first.
    box.setAlpha(0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn(&box, stateMenuFadeMs);

    stateCallout = &box;
    restackLayers();
    raiseTopModal();
}

// On a thread that may not touch components, the call is posted to the message thread and
// stateCallout stays set until it runs there.
void VyrAudioProcessorEditor::closeStateMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A destructor running on another thread holds the message manager and
    // closes the menu at once.
    if (!mayTouchComponentsNow())
    {
        if (!isClosing)
        {
            juce::Component::SafePointer<VyrAudioProcessorEditor> self(this);
            juce::MessageManager::callAsync(
                [self]
                {
                    if (auto* editor = self.getComponent())
                        editor->closeStateMenu();
                });
        }
        return;
    }

    // The cast gives null when the box has already gone; then there is only the pointer to clear.
    if (auto* box = dynamic_cast<juce::CallOutBox*>(stateCallout.getComponent()))
    {
        auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
        // Without the jump to the final state, a half-finished fade in continues into the fade out
        // from its current alpha.
        desktopAnimator.cancelAnimation(box, false);
        // Removed before the box is hidden, so the window is not told of a change it makes itself.
        box->removeComponentListener(this);
        box->setInterceptsMouseClicks(false, false);
        if (isClosing)
        {
            box->setLookAndFeel(nullptr);
            box->dismiss();
        }
        else
        {
            // The animator fades a snapshot in place of the box. It has to be taken while the box
            // still shows, so this comes before setVisible.
            if (box->isShowing())
                desktopAnimator.animateComponent(box, box->getBounds(), 0.0f, stateMenuFadeMs, true,
                                                 1.0, 1.0);
            box->setVisible(false);
            juce::Component::SafePointer<juce::Component> safeBox(box);
            juce::Timer::callAfterDelay(stateMenuFadeMs,
                                        [safeBox] { dismissStateCalloutLater(safeBox); });
        }
    }
    // Cleared at once, though the hidden box lives on until the delayed call: a new menu can open
    // meanwhile without closing this one twice.
    stateCallout = nullptr;
}

void VyrAudioProcessorEditor::dismissStateCalloutLater(
    juce::Component::SafePointer<juce::Component> box)
{
    if (auto* callout = dynamic_cast<juce::CallOutBox*>(box.getComponent()))
    {
        // The box does not own its look-and-feel, so it lets go of it before it is dismissed.
        callout->setLookAndFeel(nullptr);
        callout->dismiss();
    }
}

void VyrAudioProcessorEditor::stateMenuCopyToOther(int slot, int other)
{
    if (processor.copySlot(slot, other))
    {
        // Only the target slot has changed, so only that one is read again and flashed.
        refreshSlotState(other);
        flashSlotButton(other);
    }
}

void VyrAudioProcessorEditor::stateMenuCopy(int slot)
{
    // The slot itself stays as it was; the flash just confirms the copy, and nothing needs
    // refreshing.
    if (copySlotToClipboard(slot))
        flashSlotButton(slot);
}

void VyrAudioProcessorEditor::stateMenuPaste(int slot)
{
    if (pasteClipboardToSlot(slot))
        flashButton(slot == 0 ? &slotAButton : &slotBButton, 0.35f);
}

void VyrAudioProcessorEditor::stateMenuReset(int slot)
{
    slot = juce::jlimit(0, 1, slot);
    if (processor.resetSlotToDefault(slot))
    {
        refreshSlotState(slot);
        flashButton(slot == 0 ? &slotAButton : &slotBButton, 0.3f);
    }
}

void VyrAudioProcessorEditor::stateMenuDismiss()
{
    closeStateMenu();
}

// The state comes from the processor, but the key, modified flag and baseline come from the
// window's own copies. The baseline array is filled in either case; slotHasBaseline tells whether
// it counts.
bool VyrAudioProcessorEditor::copySlotToClipboard(int slot)
{
    slot = juce::jlimit(0, 1, slot);
    StateClipboard::Contents contents;
    if (!processor.getSlotStateBlob(slot, contents.stateBlob))
        return false;
    contents.presetName = presetKeyOrDefault(slotPresetKeys[slot]);
    contents.slotDirty = slotModified[slot];
    contents.slotHasBaseline = slotHasBaselineCopy[slot];
    contents.baseline.assign(std::begin(slotBaselineCopy[slot]), std::end(slotBaselineCopy[slot]));
    stateClipboard().write(std::move(contents));
    return true;
}

bool VyrAudioProcessorEditor::pasteClipboardToSlot(int slot)
{
    slot = juce::jlimit(0, 1, slot);
    const auto contents = stateClipboard().read();
    if (!isPasteableBlob(contents.stateBlob))
        return false;
    // A refused blob ends the paste before the metadata is written, so the slot never gets the
    // name and baseline of a state it did not load.
    if (!processor.setSlotStateBlob(slot, contents.stateBlob))
        return false;
    processor.setSlotMetadata(
        slot, presetKeyOrDefault(contents.presetName), contents.slotDirty, contents.slotHasBaseline,
        juce::Array<float>(contents.baseline.data(), (int)contents.baseline.size()));
    // Reads the state and metadata just set back from the processor into the window's copies.
    refreshSlotState(slot);
    return true;
}

void VyrAudioProcessorEditor::refreshSlotState(int slot)
{
    if (slot < 0 || slot > 1)
        return;
    // When the slot's state tree cannot be had, the key and flags are still taken over, and the
    // old baseline values stay unless the processor has its own.
    if (!rebuildSlotBaseline(slot))
    {
        syncSlotPresetKey(slot);
        slotModified[slot] = processor.isSlotDirty(slot);
        slotHasBaselineCopy[slot] = processor.slotHasBaselineValues(slot);
        if (slotHasBaselineCopy[slot])
            copySlotBaselineFromProcessor(slot);
    }
    updatePresetDisplay();
    repaint();
}

// Takes the processor's baseline values if it has them, and otherwise derives them from the slot's
// stored state. On false, nothing has been changed.
bool VyrAudioProcessorEditor::rebuildSlotBaseline(int slot)
{
    if (slot < 0 || slot > 1)
        return false;
    juce::ValueTree tree;
    if (!processor.getSlotStateTree(slot, tree))
        return false;

    juce::String keyA, keyB;
    processor.getSlotPresetNames(keyA, keyB);
    slotPresetKeys[slot] = presetKeyOrDefault(slot == 0 ? keyA : keyB);

    if (processor.slotHasBaselineValues(slot))
        copySlotBaselineFromProcessor(slot);
    else
    {
        slotHasBaselineCopy[slot] = false;
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        {
            auto* parameter = trackedParameters[(size_t)i];
            float value = 0.0f;
            if (parameter != nullptr)
            {
                float stored = 0.0f;
                // A parameter the stored state lacks, or holds unreadably, falls back to its live
                // value.
                if (readStateParameterValue(tree, parameter->getParameterID(), stored))
                {
                    // Baselines are kept normalised: on a linear range of 0 to 10, a stored 2.5
                    // becomes 0.25. Results that are not finite, negative or tiny become exactly
                    // 0, and those above 1 become 1.
                    value = parameter->convertTo0to1(stored);
                    if (!std::isfinite(value) || value < 0.0f || std::abs(value) < 1.0e-12f)
                        value = 0.0f;
                    else if (value > 1.0f)
                        value = 1.0f;
                }
                else
                    value = parameter->getValue();
            }
            slotBaselineCopy[slot][i] = value;
        }
    }
    // Set even when the processor had no baseline, since the values derived above now serve as
    // one.
    slotHasBaselineCopy[slot] = true;
    slotModified[slot] = processor.isSlotDirty(slot);
    return true;
}

// Writes out only on success, so a caller's value survives a missing or malformed entry.
bool readStateParameterValue(const juce::ValueTree& tree, const juce::Identifier& parameterId,
                             float& out)
{
    const auto child = tree.getChildWithProperty("id", parameterId.toString());
    if (!child.hasType("PARAM") || !child.hasProperty("value"))
        return false;

    // Outside data: text must be a plain decimal number, nothing around it.
    const auto& stored = child.getProperty("value");
    double value = 0.0;
    if (stored.isInt() || stored.isDouble())
        value = (double)stored;
    else if (!parseStrictNumber(stored.toString().trim(), value))
        return false;

    // Checked after narrowing: 1e300 is finite as a double but not as a float.
    const auto asFloat = (float)value;
    if (!std::isfinite(asFloat))
        return false;
    out = asFloat;
    return true;
}

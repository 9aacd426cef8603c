// The A/B state menu over a slot button, and the process-wide clipboard it
// copies a slot into and pastes one from.

#include "editor/ComponentThreadAccess.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/slots/SlotView.h"
#include "editor/slots/StateClipboard.h"
#include "editor/slots/StateMenu.h"
#include "processor/presets/DefaultPresetKey.h"
#include "processor/state/StateDocuments.h"

#include <cmath>

namespace
{
// Also the wait before a fading menu is dismissed, so both end together.
constexpr int stateMenuFadeMs = 250;

// Outer spaces are dropped and a blank key becomes the factory default, so callers do not pass on
// an empty key.
juce::String presetKeyOrDefault(const juce::String& key)
{
    const auto trimmed = key.trim();
    return trimmed.isEmpty() ? juce::String(PresetKeys::factoryDefault) : trimmed;
}
} // namespace

bool SlotView::isPasteableBlob(const juce::MemoryBlock& blob) const
{
    // The clipboard is outside data: the same screened parse as host state.
    const auto tree = parseSlotBlob(blob);
    // A tree that parses but has another root type than the processor's parameter state is refused
    // as well.
    return tree.isValid() && tree.getType() == processor.parameters.state.getType();
}

// Opens the menu for one slot after closing any earlier state menu and the preset browser;
// showPresetMenu closes this menu in turn, so the two are not left open together. The slot is
// clamped to 0 or 1, which makes 1 - slot the other one.
void SlotView::showStateMenu(int slot, juce::Component* anchor)
{
    if (host.isClosing() || anchor == nullptr)
        return;
    slot = juce::jlimit(0, 1, slot);
    const int other = 1 - slot;

    // Also a box that is not showing: left open, it would stay modal.
    if (callout != nullptr)
        closeStateMenu();
    host.closePresetMenu();

    // Decides only whether paste is offered. The clipboard can change while the menu is open, so
    // pasteClipboardToSlot checks the contents again.
    const bool canPaste = isPasteableBlob(stateClipboard().readStateBlob());

    // Turns a body taking the view into a callback bound to the window's lifetime. The slot
    // numbers are captured by value, as this method has returned when an entry is clicked.
    const auto withView = [this](auto body)
    {
        return whileAlive(window, [this, body] { body(*this); });
    };
    auto menu = std::make_unique<HvxStateMenu>(
        slot == 0 ? "Copy A to B" : "Copy B to A", canPaste,
        withView([slot, other](SlotView& v) { v.stateMenuCopyToOther(slot, other); }),
        withView([slot](SlotView& v) { v.stateMenuCopy(slot); }),
        withView([slot](SlotView& v) { v.stateMenuPaste(slot); }),
        withView([slot](SlotView& v) { v.stateMenuReset(slot); }),
        withView([](SlotView& v) { v.stateMenuDismiss(); }));
    menu->setSize(HvxStateMenu::menuWidth, HvxStateMenu::menuHeight);

    auto area = window.getLocalArea(anchor, anchor->getLocalBounds());
    area.setY(area.getY() - 12);
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(menu), area, &window);

    if (calloutLookAndFeel != nullptr && &box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel(calloutLookAndFeel.get());
    box.setArrowSize(0.0f);
    // The box took its size with the default border and arrow; without them
    // it is exactly the menu's size.
    box.updatePosition(area, window.getLocalBounds());
    // The view listens in order to forget the box when it is deleted, the host's listener to
    // release the bar's hover lock. closeStateMenu has to remove both.
    box.addComponentListener(this);
    box.addComponentListener(&host.calloutListener());
    box.setAlpha(0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn(&box, stateMenuFadeMs);

    callout = &box;
    host.restackLayers();
    host.raiseTopModal();
}

// Closes in one of two ways: a closing window dismisses the box at once, otherwise the menu fades
// out and is dismissed after the fade.
void SlotView::closeStateMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A destructor running on another thread holds the message manager and
    // closes the menu at once.
    if (!mayTouchComponentsNow())
    {
        if (!host.isClosing())
        {
            callAsyncWhileAlive(window, [this] { closeStateMenu(); });
        }
        return;
    }

    if (auto* box = dynamic_cast<juce::CallOutBox*>(callout.getComponent()))
    {
        auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
        desktopAnimator.cancelAnimation(box, false);
        box->removeComponentListener(this);
        box->removeComponentListener(&host.calloutListener());
        // A menu on its way out takes no more clicks.
        box->setInterceptsMouseClicks(false, false);
        if (host.isClosing())
        {
            box->setLookAndFeel(nullptr);
            box->dismiss();
        }
        else
        {
            // The animation runs on a snapshot of the box, so the box itself can be hidden right
            // away. The snapshot has to be taken before that, while the box is still showing.
            if (box->isShowing())
                desktopAnimator.animateComponent(box, box->getBounds(), 0.0f, stateMenuFadeMs, true,
                                                 1.0, 1.0);
            box->setVisible(false);
            // The box may be deleted during the wait, which empties this pointer. The lambda does
            // not capture the view, so it can run after the view has gone.
            juce::Component::SafePointer<juce::Component> safeBox(box);
            juce::Timer::callAfterDelay(stateMenuFadeMs,
                                        [safeBox] { dismissStateCalloutLater(safeBox); });
        }
    }
    // Forgotten at once, so a new menu can open while the old one is still fading.
    callout = nullptr;
}

void SlotView::dismissStateCalloutLater(juce::Component::SafePointer<juce::Component> safeBox)
{
    if (auto* box = dynamic_cast<juce::CallOutBox*>(safeBox.getComponent()))
    {
        box->setLookAndFeel(nullptr);
        box->dismiss();
    }
}

void SlotView::componentBeingDeleted(juce::Component& component)
{
    if (host.isClosing())
        return;
    if (callout.getComponent() == &component)
        callout = nullptr;
}

// The other slot is refreshed and flashed only if the processor reports that the copy was made.
void SlotView::stateMenuCopyToOther(int slot, int other)
{
    if (processor.copySlot(slot, other))
    {
        refreshSlotState(other);
        flashSlotButton(other);
    }
}

void SlotView::stateMenuCopy(int slot)
{
    if (copySlotToClipboard(slot))
        flashSlotButton(slot);
}

void SlotView::stateMenuPaste(int slot)
{
    if (pasteClipboardToSlot(slot))
        buttonFlash.flashButton(&slotButtons[slot == 0 ? 0 : 1], 0.35f);
}

void SlotView::stateMenuReset(int slot)
{
    slot = juce::jlimit(0, 1, slot);
    if (processor.resetSlotToDefault(slot))
    {
        refreshSlotState(slot);
        buttonFlash.flashButton(&slotButtons[slot], 0.3f);
    }
}

void SlotView::stateMenuDismiss()
{
    closeStateMenu();
}

// Returns false and leaves the clipboard as it was if the processor cannot supply the slot.
bool SlotView::copySlotToClipboard(int slot)
{
    // Taken from the processor in one piece: the window's copy of the slot
    // may lag behind the settings copied now.
    SlotCopy copy;
    if (!processor.readSlotCopy(juce::jlimit(0, 1, slot), copy))
        return false;
    StateClipboard::Contents contents;
    contents.stateBlob = std::move(copy.blob);
    contents.presetName = presetKeyOrDefault(copy.presetKey);
    // A slot never tracked yet is clean against its own settings, as the
    // window shows it.
    contents.slotHasBaseline = true;
    // The dirty flag counts only together with a baseline. A slot without one is stored as clean,
    // with its current values as the baseline.
    contents.slotDirty = copy.hasBaseline && copy.dirty;
    const auto& baseline = copy.hasBaseline ? copy.baseline : copy.values;
    contents.baseline.assign(baseline.begin(), baseline.end());
    stateClipboard().write(std::move(contents));
    return true;
}

// The blob is set before the metadata, so a refused blob does not leave the slot with a new name
// or dirty flag over its old settings.
bool SlotView::pasteClipboardToSlot(int slot)
{
    slot = juce::jlimit(0, 1, slot);
    const auto contents = stateClipboard().read();
    if (!isPasteableBlob(contents.stateBlob))
        return false;
    if (!processor.setSlotStateBlob(slot, contents.stateBlob))
        return false;
    processor.setSlotMetadata(
        slot, presetKeyOrDefault(contents.presetName), contents.slotDirty, contents.slotHasBaseline,
        juce::Array<float>(contents.baseline.data(), (int)contents.baseline.size()));
    refreshSlotState(slot);
    return true;
}

// Brings the view's copy of one slot up to date. If the processor has no state tree for it, only
// the key, the flags and any baseline the processor holds are taken over.
void SlotView::refreshSlotState(int slot)
{
    if (slot < 0 || slot > 1)
        return;
    if (!rebuildSlotBaseline(slot))
    {
        syncSlotPresetKey(slot);
        slotModified[slot] = processor.isSlotDirty(slot);
        slotHasBaselineCopy[slot] = processor.slotHasBaselineValues(slot);
        if (slotHasBaselineCopy[slot])
            copySlotBaselineFromProcessor(slot);
    }
    host.updatePresetDisplay();
    window.repaint();
}
// Returns false before changing anything if the slot has no state tree. Otherwise the baseline
// comes from the processor or, failing that, from the values stored in the tree.
bool SlotView::rebuildSlotBaseline(int slot)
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
                // A parameter missing from the tree falls back to its live value, and a null entry
                // in trackedParameters gives 0.
                if (readStateParameterValue(tree, parameter->getParameterID(), stored))
                {
                    // Baselines are kept normalised: on a linear range of 0 to 200 a stored 50
                    // becomes 0.25. Values that are not finite, negative or below 1e-12 in size
                    // become 0, and those above 1 become 1.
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
    // Set in both cases, as a baseline built from the slot's own settings counts as one too.
    slotHasBaselineCopy[slot] = true;
    slotModified[slot] = processor.isSlotDirty(slot);
    return true;
}

bool readStateParameterValue(const juce::ValueTree& tree, const juce::Identifier& parameterId,
                             float& out)
{
    // With no matching child the returned tree is invalid and fails the type check below, so a
    // missing parameter gives false.
    const auto child = tree.getChildWithProperty("id", parameterId.toString());
    if (!child.hasType("PARAM") || !child.hasProperty("value"))
        return false;

    // Outside data: text must be a plain decimal number, nothing around it.
    const auto& stored = child.getProperty("value");
    double value = 0.0;
    // Numbers are taken directly; any other type is read through its text form.
    if (stored.isInt() || stored.isDouble())
        value = (double)stored;
    else if (!parseStrictNumber(stored.toString().trim(), value))
        return false;

    // Checked after narrowing, because a finite double such as 1e39 is too large for a float and
    // becomes infinite. On every failure out keeps its old value.
    const auto asFloat = (float)value;
    if (!std::isfinite(asFloat))
        return false;
    out = asFloat;
    return true;
}

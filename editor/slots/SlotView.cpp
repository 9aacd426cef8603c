// The two slots as the window shows them, and the one resync that keeps them
// in step with the processor.

#include "editor/slots/SlotView.h"

#include "editor/BarFont.h"
#include "editor/layers/ButtonFlash.h"
#include "interface_kit/look/Fonts.h"
#include "processor/presets/DefaultPresetKey.h"

// Both keys start as the factory default, so a slot has a key until the processor supplies one.
// The change listener is added last, once the buttons and the active slot are in place. The
// destructor doesn't remove it or the button listeners: stopFollowingProcessor and detachCallbacks
// have to run before this object goes.
SlotView::SlotView(VyrAudioProcessor& p, juce::Component& windowToUse, Host& hostToUse,
                   ButtonFlash& flash, std::shared_ptr<TransparentCalloutLookAndFeel> lookAndFeel)
    : processor(p), window(windowToUse), host(hostToUse), buttonFlash(flash),
      calloutLookAndFeel(std::move(lookAndFeel)), slotPresetKeys{PresetKeys::factoryDefault,
                                                                 PresetKeys::factoryDefault},
      slotButtons{{"A", barFont(18.0f)}, {"B", barFont(18.0f)}}
{
    for (size_t i = 0; i < trackedParameters.size(); ++i)
        trackedParameters[i] = processor.parameters.getParameter(ParameterIds::slotTracked[i]);

    for (auto& button : slotButtons)
    {
        button.addListener(this);
        button.outlineHoverFill = true;
    }
    const bool slotA = processor.isSlotAActive();
    slotAButton().setActive(slotA);
    slotBButton().setActive(!slotA);
    active = slotA ? 0 : 1;
    // The corners run clockwise from the top left, so A is rounded on its left side and B on its
    // right.
    slotAButton().setRoundedCorners(true, false, false, true);
    slotBButton().setRoundedCorners(false, true, true, false);

    slotAButton().onRightClick = [this](const juce::MouseEvent&)
    {
        showStateMenu(0, &slotAButton());
    };
    slotBButton().onRightClick = [this](const juce::MouseEvent&)
    {
        showStateMenu(1, &slotBButton());
    };
    processor.addChangeListener(this);
}

SlotView::~SlotView()
{
    // An AsyncUpdater must not be destroyed with an update still queued.
    cancelPendingUpdate();
}

void SlotView::stopFollowingProcessor()
{
    processor.removeChangeListener(this);
}

void SlotView::detachCallbacks()
{
    // The right-click lambdas capture this, so they are dropped along with the listener.
    for (auto& button : slotButtons)
    {
        button.onRightClick = nullptr;
        button.removeListener(this);
    }
}

// Clears both copies first, so a slot whose rebuild gives nothing reads as having no baseline. The
// active slot then gets one through syncSlotBaseline; the other may stay without until it is
// selected.
void SlotView::buildBaselines()
{
    for (int slot = 0; slot < 2; ++slot)
    {
        slotHasBaselineCopy[slot] = false;
        slotModified[slot] = false;
        std::fill(std::begin(slotBaselineCopy[slot]), std::end(slotBaselineCopy[slot]), 0.0f);
    }
    rebuildSlotBaseline(0);
    rebuildSlotBaseline(1);
    if (!slotHasBaselineCopy[active])
    {
        syncSlotPresetKey(active);
        syncSlotBaseline(active);
    }
}

void SlotView::buttonClicked(juce::Button* button)
{
    if (host.isClosing() || button == nullptr)
        return;
    buttonFlash.flashButton(button, 0.4f);
    if (button == &slotAButton())
        processor.switchToSlotA();
    else
        processor.switchToSlotB();
    // The slot is read back from the processor, so the buttons show where it is now and not what
    // was clicked.
    selectSlot(processor.getActiveSlot());
}

void SlotView::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (host.isClosing())
        return;
    // Without a message manager there is no message thread to run the update on, and asking this
    // way doesn't create one.
    if (source == &processor && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        // Set before the trigger, so the handler finds the flag when it runs.
        namesPending.store(true);
        triggerAsyncUpdate();
    }
}

void SlotView::handleAsyncUpdate()
{
    // Returning before the flag is cleared keeps the change pending while the window is hidden;
    // followPendingChange picks it up later.
    if (host.isClosing() || !window.isShowing())
        return;
    // The exchange lets one taker handle a change: if followPendingChange came first, the queued
    // update does nothing.
    if (!namesPending.exchange(false))
        return;
    followProcessor();
}

void SlotView::followPendingChange()
{
    if (namesPending.exchange(false))
        followProcessor();
}

void SlotView::refreshModifiedFlag()
{
    // Active may be stale after a switch made elsewhere, and the flag below would then be read for
    // the wrong slot.
    catchUpWithProcessor();

    if (active == 0 || active == 1)
    {
        const bool dirty = processor.isSlotDirty(active);
        // The display is updated on a change of the flag, not on every call.
        if (dirty != slotModified[active])
        {
            slotModified[active] = dirty;
            host.updatePresetDisplay();
        }
    }
}

void SlotView::followProcessor()
{
    // Message thread only: a restore on another thread reaches it through the
    // processor's change message.
    if (host.isClosing())
        return;

    // Any value but 1 counts as slot A, so active stays a valid index into the two-element arrays.
    active = processor.getActiveSlot() == 1 ? 1 : 0;
    slotAButton().setActive(active == 0);
    slotBButton().setActive(active == 1);

    juce::String keys[2];
    processor.getSlotPresetNames(keys[0], keys[1]);
    for (int slot = 0; slot < 2; ++slot)
    {
        // An empty name from the processor leaves the last known key standing.
        if (keys[slot].isNotEmpty())
            slotPresetKeys[slot] = keys[slot];
        // The copy the clipboard hands on must be the slot's baseline now.
        if (processor.slotHasBaselineValues(slot))
            copySlotBaselineFromProcessor(slot);
        // Read here as well because a slot without baseline values skips the copy above, which
        // would have set the flag.
        slotModified[slot] = processor.isSlotDirty(slot);
    }

    if (host.shortcutsShownOn() != processor.areShortcutsEnabled())
        host.updateShortcutsButton();
    // Each part repaints itself only when its look changed.
    host.updatePresetDisplay();
}

void SlotView::catchUpWithProcessor()
{
    if (processor.getActiveSlot() != active ||
        processor.areShortcutsEnabled() != host.shortcutsShownOn())
        followProcessor();
}

void SlotView::selectSlot(int slot)
{
    slotAButton().setActive(slot == 0);
    slotBButton().setActive(slot == 1);
    active = slot;
    // The key comes before the baseline, since syncSlotBaseline replaces an empty key with the
    // factory default.
    syncSlotPresetKey(slot);
    syncSlotBaseline(slot);
    host.updatePresetDisplay();
}

void SlotView::switchSlot()
{
    if (processor.isSlotAActive())
        processor.switchToSlotB();
    else
        processor.switchToSlotA();
    selectSlot(processor.getActiveSlot());
}

// Tries the slot's own name first, then the presetName property of the current state. If both are
// blank after trimming, the old key stays.
void SlotView::syncSlotPresetKey(int slot)
{
    if (slot != 0 && slot != 1)
        return;

    juce::String keys[2];
    processor.getSlotPresetNames(keys[0], keys[1]);
    const auto key = keys[slot].trim();
    if (key.isNotEmpty())
    {
        slotPresetKeys[slot] = key;
        return;
    }

    const auto stateKey = processor.parameters.state.getProperty("presetName").toString().trim();
    if (stateKey.isNotEmpty())
        slotPresetKeys[slot] = stateKey;
}

void SlotView::copySlotBaselineFromProcessor(int slot)
{
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        slotBaselineCopy[slot][i] = processor.getSlotBaselineValue(slot, i);
    slotModified[slot] = processor.isSlotDirty(slot);
    slotHasBaselineCopy[slot] = processor.slotHasBaselineValues(slot);
}

void SlotView::syncSlotBaseline(int slot)
{
    if (slot != 0 && slot != 1)
        return;

    // An existing copy is kept, so selecting a slot again doesn't move its baseline. rebaseSlot is
    // the way to force a new one.
    if (!slotHasBaselineCopy[slot])
    {
        if (slotPresetKeys[slot].trim().isEmpty())
            slotPresetKeys[slot] = PresetKeys::factoryDefault;
        // The processor takes a new baseline just when it holds none; otherwise the one it has is
        // copied.
        if (!processor.slotHasBaselineValues(slot))
            processor.rebaselineSlot(slot);
        copySlotBaselineFromProcessor(slot);
    }
    host.updatePresetDisplay();
}

void SlotView::rebaseSlot(int slot)
{
    if (slot != 0 && slot != 1)
        return;
    slotHasBaselineCopy[slot] = false;
    processor.rebaselineSlot(slot);
    copySlotBaselineFromProcessor(slot);
    host.updatePresetDisplay();
}

void SlotView::namePreset(int slot, const juce::String& key)
{
    if (slot != 0 && slot != 1)
        return;
    slotPresetKeys[slot] = key;
    processor.setSlotPresetName(slot, key);
}

void SlotView::flashSlotButton(int slot)
{
    // An index outside 0 and 1 means the inactive slot: with A active, -1 becomes 1 and B flashes.
    if (slot < 0 || slot > 1)
        slot = processor.isSlotAActive() ? 1 : 0;
    buttonFlash.flashTwice(slotButtons[slot], 0.4f);
}

void SlotView::copyActiveSlotToOtherSlot()
{
    const int source = processor.isSlotAActive() ? 0 : 1;
    const int destination = 1 - source;
    bool copied = false;
    // An exception from the copy is treated like a refused one, so it doesn't escape into the
    // caller.
    try
    {
        copied = processor.copySlot(source, destination);
    }
    catch (...)
    {
        copied = false;
    }
    // A failed copy must not look like one that worked: it flashes nothing.
    if (!copied)
        return;
    // The window's record of the destination is refreshed before its button flashes.
    refreshSlotState(destination);
    flashSlotButton(destination);
}

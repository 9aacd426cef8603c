#include "editor/LimiterIndex.h"
#include "editor/VyrAudioProcessorEditor.h"

namespace
{
constexpr juce::uint32 slowTickMs = 16;
} // namespace

void VyrAudioProcessorEditor::timerCallback()
{
    if (isClosing)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    tickAnimations(now);
    refreshParameterControls();

    if (now - lastSlowTick < slowTickMs)
        return;
    lastSlowTick = now;

    hostPlaying = processor.isPlayHeadActive();

    int inputs = 0, outputs = 0;
    readMainBusChannels(inputs, outputs);
    if (inputs != mainBusInputChannels || outputs != mainBusOutputChannels)
    {
        mainBusInputChannels = inputs;
        mainBusOutputChannels = outputs;
        updateChannelModeButton();
    }

    inputMeter.tick();
    outputMeter.tick();
}

void VyrAudioProcessorEditor::tickAnimations(juce::uint32 now)
{
    infoHitbox.tick(now);
    bypassDimOverlay.tick(now);
    presetFlashOverlay.tick(now);
    buttonFlashOverlay.tick(now);
    inputSlider.tick(now);
    outputSlider.tick(now);
    for (auto& overlay : knobOverlays)
        overlay.tick(now);
    // The delay control's tick runs its hover fade, closes an idle wheel
    // gesture through its gesture-end callback and polls its value.
    delayControl.tick(now);
}

int VyrAudioProcessorEditor::readLimiterIndex() const
{
    if (limiterChoiceParameter != nullptr)
        return limiterIndexFromValue(limiterChoiceParameter->getIndex());
    if (limiterParameter != nullptr)
        return limiterIndexFromValue(
            limiterParameter->convertFrom0to1(limiterParameter->getValue()));
    return 0;
}

void VyrAudioProcessorEditor::readMainBusChannels(int& inputs, int& outputs) const
{
    // The main buses' channel counts, as the bus layout gives them, read
    // without building a whole layout on every tick.
    inputs = processor.getChannelCountOfBus(true, 0);
    outputs = processor.getChannelCountOfBus(false, 0);
}

void VyrAudioProcessorEditor::refreshParameterControls()
{
    const bool bypass = isParameterOn(bypassParameter);
    if (bypass != cachedBypass)
    {
        cachedBypass = bypass;
        ledImage.setVisible(!bypass);
        if (bypass != bypassDimShown)
        {
            bypassDimShown = bypass;
            if (bypass)
                bypassDimOverlay.showPersistent(0.72f);
            else
                bypassDimOverlay.fadeOut();
        }
        restackLayers();
    }

    const bool filterPost = isParameterOn(filterPlacementParameter);
    const bool polarityInverted = isParameterOn(polarityParameter);
    if (filterPost != cachedFilterPost || polarityInverted != cachedPolarityInverted)
    {
        cachedFilterPost = filterPost;
        cachedPolarityInverted = polarityInverted;
        updateFilterAndPolarityButtons();
    }

    const int limiterIndex = readLimiterIndex();
    if (limiterIndex != cachedLimiterIndex)
    {
        cachedLimiterIndex = limiterIndex;
        updateLimiterButton();
    }

    const bool channelMode = isParameterOn(channelModeParameter);
    if (channelMode != cachedChannelMode)
    {
        cachedChannelMode = channelMode;
        updateChannelModeButton();
    }

    catchUpWithProcessor();

    if (activeSlot == 0 || activeSlot == 1)
    {
        const bool dirty = processor.isSlotDirty(activeSlot);
        if (dirty != slotModified[activeSlot])
        {
            slotModified[activeSlot] = dirty;
            updatePresetDisplay();
        }
    }
}

void VyrAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (isClosing)
        return;
    if (source == &processor && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        slotNamesPending.store(true);
        triggerAsyncUpdate();
    }
}

void VyrAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing || !isShowing())
        return;
    if (!slotNamesPending.exchange(false))
        return;
    followProcessor();
}

void VyrAudioProcessorEditor::followProcessor()
{
    if (isClosing)
        return;
    // A host may restore its state on any thread; components move only here.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        slotNamesPending.store(true);
        triggerAsyncUpdate();
        return;
    }

    activeSlot = processor.getActiveSlot() == 1 ? 1 : 0;
    slotAButton.setActive(activeSlot == 0);
    slotBButton.setActive(activeSlot == 1);

    juce::String keys[2];
    processor.getSlotPresetNames(keys[0], keys[1]);
    for (int slot = 0; slot < 2; ++slot)
    {
        if (keys[slot].isNotEmpty())
            slotPresetKeys[slot] = keys[slot];
        // The copy the clipboard hands on must be the slot's baseline now.
        if (processor.slotHasBaselineValues(slot))
            copySlotBaselineFromProcessor(slot);
        slotModified[slot] = processor.isSlotDirty(slot);
    }

    if (shortcutsButton.getToggleState() != processor.areShortcutsEnabled())
        updateShortcutsButton();
    // Each part repaints itself only when its look changed.
    updatePresetDisplay();
}

void VyrAudioProcessorEditor::catchUpWithProcessor()
{
    if (processor.getActiveSlot() != activeSlot ||
        processor.areShortcutsEnabled() != shortcutsButton.getToggleState())
        followProcessor();
}

void VyrAudioProcessorEditor::visibilityChanged()
{
    if (isClosing)
        return;
    if (isShowing())
    {
        // A change that came while the window was hidden is shown now.
        if (slotNamesPending.exchange(false))
            followProcessor();
        updateChannelModeButton();
        startTimer(16);
        lastSlowTick = juce::Time::getMillisecondCounter();
        timerCallback();
    }
    else
    {
        stopTimer();
    }
}

void VyrAudioProcessorEditor::parentHierarchyChanged()
{
    visibilityChanged();
}

void VyrAudioProcessorEditor::syncSlotPresetKey(int slot)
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

void VyrAudioProcessorEditor::copySlotBaselineFromProcessor(int slot)
{
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        slotBaselineCopy[slot][i] = processor.getSlotBaselineValue(slot, i);
    slotModified[slot] = processor.isSlotDirty(slot);
    slotHasBaselineCopy[slot] = processor.slotHasBaselineValues(slot);
}

void VyrAudioProcessorEditor::syncSlotBaseline(int slot)
{
    if (slot != 0 && slot != 1)
        return;

    if (!slotHasBaselineCopy[slot])
    {
        if (slotPresetKeys[slot].trim().isEmpty())
            slotPresetKeys[slot] = "Factory/Default";
        if (!processor.slotHasBaselineValues(slot))
            processor.rebaselineSlot(slot);
        copySlotBaselineFromProcessor(slot);
    }
    updatePresetDisplay();
}

void VyrAudioProcessorEditor::rebaseSlot(int slot)
{
    if (slot != 0 && slot != 1)
        return;
    slotHasBaselineCopy[slot] = false;
    processor.rebaselineSlot(slot);
    copySlotBaselineFromProcessor(slot);
    updatePresetDisplay();
}

void VyrAudioProcessorEditor::updatePresetDisplay()
{
    const int slot = activeSlot == 1 ? 1 : 0;
    auto key = slotPresetKeys[slot].trim();
    if (key.isEmpty())
        key = "Factory/Default";

    juce::String folder, name;
    if (!splitPresetKey(key, folder, name))
        name = key;
    if (name.isEmpty())
        name = "Default";
    if (slotModified[slot])
        name << " *";

    presetDisplayButton.setButtonText(" " + name + " ");
}

void VyrAudioProcessorEditor::updateShortcutsButton()
{
    const bool on = processor.areShortcutsEnabled();
    shortcutsButton.setToggleState(on, juce::dontSendNotification);
    applyButtonStyle(shortcutsButton, toggleButtonStyle(on));
}

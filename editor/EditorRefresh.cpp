// The window's timer: every frame the fades and the controls that show a
// parameter, every slow tick the meters and the bus layout; and the parts'
// calls on one another, passed through the window.

#include "editor/VyrAudioProcessorEditor.h"

void VyrAudioProcessorEditor::timerCallback()
{
    tick(juce::Time::getMillisecondCounter());
}

void VyrAudioProcessorEditor::tick(juce::uint32 now)
{
    if (closing)
        return;

    tickAnimations(now);
    refreshParameterControls();

    if (now - lastSlowTick < slowTickMs)
        return;
    lastSlowTick = now;

    face.slowTick(now);
    advanced.followBusLayout();
}

void VyrAudioProcessorEditor::tickAnimations(juce::uint32 now)
{
    info.infoHitbox().tick(now);
    face.tick(now);
    presets.presetFlashOverlay().tick(now);
    flash.overlay().tick(now);
    advanced.tick(now);
}

void VyrAudioProcessorEditor::refreshParameterControls()
{
    if (face.refreshBypass())
        restackLayers();
    advanced.refreshParameterControls();
    slots.refreshModifiedFlag();
}

void VyrAudioProcessorEditor::visibilityChanged()
{
    if (closing)
        return;
    if (isShowing())
    {
        // A change that came while the window was hidden is shown now.
        slots.followPendingChange();
        advanced.updateChannelModeButton();
        startTimer(timerIntervalMs);
        lastSlowTick = juce::Time::getMillisecondCounter();
        timerCallback();
    }
    else
    {
        stopTimer();
        // Hidden, the window stops the timer that ends an idle wheel gesture,
        // and the host would keep the parameter touched until it shows again.
        endOpenGestures();
    }
}

void VyrAudioProcessorEditor::parentHierarchyChanged()
{
    if (!closing)
        parentWatch.followParents();
    visibilityChanged();
}

void VyrAudioProcessorEditor::endOpenGestures()
{
    advanced.endOpenGesture();
    face.endSliderDrags();
    advanced.endSliderDrags();
}

void VyrAudioProcessorEditor::updatePresetDisplay()
{
    presets.updatePresetDisplay();
}

bool VyrAudioProcessorEditor::shortcutsShownOn() const
{
    return info.shortcutsShownOn();
}

void VyrAudioProcessorEditor::updateShortcutsButton()
{
    info.updateShortcutsButton();
}

void VyrAudioProcessorEditor::closePresetMenu()
{
    presets.closePresetMenu();
}

juce::ComponentListener& VyrAudioProcessorEditor::calloutListener()
{
    return presets.calloutListener();
}

void VyrAudioProcessorEditor::raiseTopModal()
{
    modals.raiseTopModal();
}

int VyrAudioProcessorEditor::activeSlot() const
{
    return slots.activeSlot();
}

juce::String VyrAudioProcessorEditor::presetKey(int slot) const
{
    return slots.presetKey(slot);
}

bool VyrAudioProcessorEditor::isModified(int slot) const
{
    return slots.isModified(slot);
}

void VyrAudioProcessorEditor::catchUpWithProcessor()
{
    slots.catchUpWithProcessor();
}

void VyrAudioProcessorEditor::followProcessor()
{
    slots.followProcessor();
}

void VyrAudioProcessorEditor::namePreset(int slot, const juce::String& key)
{
    slots.namePreset(slot, key);
}

void VyrAudioProcessorEditor::rebaseSlot(int slot)
{
    slots.rebaseSlot(slot);
}

void VyrAudioProcessorEditor::closeStateMenu()
{
    slots.closeStateMenu();
}

void VyrAudioProcessorEditor::showLoadedParameters()
{
    refreshParameterControls();
    advanced.updateLimiterButton();
    advanced.updateFilterAndPolarityButtons();
    advanced.updateChannelModeButton();
}

juce::Component* VyrAudioProcessorEditor::topModal() const
{
    return modals.topModal();
}

int VyrAudioProcessorEditor::modalCount() const
{
    return modals.modalCount();
}

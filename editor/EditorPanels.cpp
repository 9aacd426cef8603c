#include "editor/VyrAudioProcessorEditor.h"

// Minimal until the panels land: they show and hide without fades.
void VyrAudioProcessorEditor::toggleInfoPanel()
{
    infoPanel.setVisible(!infoPanel.isVisible());
    restackLayers();
}

void VyrAudioProcessorEditor::setAdvancedPanelOpen(bool open)
{
    advancedToggleButton.setButtonText(open ? "-" : "+");
    if (open)
        refreshParameterControls();
    advancedPanel.setVisible(open);
    restackLayers();
}

void VyrAudioProcessorEditor::setGlobalMouseCloserActive(bool active)
{
    globalMouseCloserActive = active;
}

void VyrAudioProcessorEditor::mouseDown(const juce::MouseEvent&) {}

void VyrAudioProcessorEditor::HalvexGlobalMouseCloser::mouseDown(const juce::MouseEvent&) {}

#include "editor/VyrAudioProcessorEditor.h"

void VyrAudioProcessorEditor::appendModal(std::unique_ptr<juce::Component> host)
{
    modalStack.push_back(std::move(host));
}

void VyrAudioProcessorEditor::modalStackChanged()
{
    modalCount = (int)modalStack.size();
    topModal = modalStack.empty() ? nullptr : modalStack.back().get();
    if (modalCount > 0)
        bypassDimOverlay.setVisible(false);
    else if (!isClosing)
        applyBypassDimming();
}

// Minimal until the modal stack lands: removes at once, without a fade.
void VyrAudioProcessorEditor::closeModal(juce::Component* host)
{
    removeModal(host);
}

void VyrAudioProcessorEditor::removeModal(juce::Component* host)
{
    for (auto it = modalStack.begin(); it != modalStack.end(); ++it)
        if (it->get() == host)
        {
            host->setLookAndFeel(nullptr);
            removeChildComponent(host);
            modalStack.erase(it);
            modalStackChanged();
            return;
        }
}

void VyrAudioProcessorEditor::applyBypassDimming()
{
    if (isClosing)
        return;

    bypassDimOverlay.fillColour = halvex::ui::palette::black;
    bypassDimOverlay.repaint();
    bypassDimOverlay.setInterceptsMouseClicks(false, false);

    bypassButton.setInterceptsMouseClicks(true, true);
    for (auto* button : {&previousPresetButton, &nextPresetButton, &presetDisplayButton,
                         &slotAButton, &slotBButton, &advancedToggleButton})
        button->setInterceptsMouseClicks(true, true);

    const bool bypassed = isParameterOn(bypassParameter);
    bypassButton.setToggleState(bypassed, juce::dontSendNotification);
    ledImage.setVisible(!bypassed);
    bypassDimShown = bypassed;
    if (bypassed)
        bypassDimOverlay.showPersistent(0.72f);
    else
        bypassDimOverlay.fadeOut();

    restackLayers();
    repaint();
}

// Where every part sits in the window, and the fixed front-to-back order of
// the window's layers.

#include "editor/VyrAudioProcessorEditor.h"

namespace
{
// A box inside a parent shows when the parent does; one on the desktop needs a window that is not
// minimised. A null pointer fails the cast and gives false.
bool isShowingCallOut(juce::Component* component)
{
    auto* box = dynamic_cast<juce::CallOutBox*>(component);
    if (box == nullptr || !box->isVisible())
        return false;
    if (auto* parent = box->getParentComponent())
        return parent->isShowing();
    auto* peer = box->getPeer();
    return box->isOnDesktop() && peer != nullptr && !peer->isMinimised();
}
} // namespace

void VyrAudioProcessorEditor::resized()
{
    auto& previous = presets.previousPresetButton();
    auto& display = presets.presetDisplayButton();
    auto& next = presets.nextPresetButton();
    previous.setBounds(134, 15, 34, 34);
    display.setBounds(168, 15, 176, 34);
    next.setBounds(display.getRight(), 15, 34, 34);
    slots.slotAButton().setBounds(next.getRight() + 8, 15, 34, 34);
    slots.slotBButton().setBounds(slots.slotAButton().getRight(), 15, 34, 34);
    advanced.advancedToggleButton().setBounds(slots.slotBButton().getRight() + 8, 15, 34, 34);

    face.layOut(getLocalBounds(), presetBarHeight);
    info.layOut();
    advanced.layOut();
    restackLayers();
}

void VyrAudioProcessorEditor::paint(juce::Graphics& g)
{
    backdrop.paint(g, getLocalBounds());
}

void VyrAudioProcessorEditor::raisePanels()
{
    if (advanced.panel().isVisible())
        advanced.panel().toFront(false);
    if (info.panel().isVisible())
        info.panel().toFront(false);
    modals.raiseTopModal();
}

void VyrAudioProcessorEditor::restackLayers()
{
    if (!modals.hosts().empty())
        face.bypassDimOverlay().setVisible(false);
    if (closing)
        return;

    raisePanels();
    face.bypassDimOverlay().toFront(false);
    info.panel().toFront(false);
    advanced.panel().toFront(false);
    for (auto* button : barButtons())
        button->toFront(false);
    presets.presetFlashOverlay().toFront(false);
    flash.overlay().toFront(false);

    for (auto* callout : {presets.presetCallout(), slots.stateCallout()})
        if (isShowingCallOut(callout))
            callout->toFront(true);

    if (auto* top = topModal())
    {
        top->setBounds(getLocalBounds());
        modals.raiseTopModal();
    }
}

/*
 * Turns button clicks and numbered commands into actions on the processor, then brings the buttons
 * concerned in line with the state read back from it. The two routes share their work: preset
 * steps sent as commands go through buttonClicked, and slot switches from either route end in
 * selectSlot. Colours come from small style functions that hold no state, and applyButtonStyle
 * puts them on a button. A single overlay serves the flashes of different buttons, so it is moved
 * and reshaped before each flash. Entry points return early once isClosing is set.
 */
#include "editor/LimiterIndex.h"
#include "editor/VyrAudioProcessorEditor.h"
#include "editor/WebLinks.h"

#include "interface_kit/look/Palette.h"

namespace palette = halvex::ui::palette;

namespace
{
const char* const limiterTexts[] = {"OFF", "SAFE", "AGGRO"};
} // namespace

VyrAudioProcessorEditor::ButtonStyle VyrAudioProcessorEditor::toggleButtonStyle(bool on)
{
    return {on ? palette::accent : palette::panel, palette::white};
}

VyrAudioProcessorEditor::ButtonStyle VyrAudioProcessorEditor::onOffButtonStyle(bool on)
{
    return {on ? palette::light : palette::panel, palette::white};
}

VyrAudioProcessorEditor::ButtonStyle VyrAudioProcessorEditor::limiterButtonStyle(int index)
{
    // Clamped first, so 5 is styled as 2 and -1 as 0. Indexes 1 and 2 share their first colour and
    // differ only in the second; 0 lands in the default case.
    switch (juce::jlimit(0, 2, index))
    {
    case 1:
        return {palette::light, palette::white};
    case 2:
        return {palette::light, palette::panel};
    default:
        return {palette::panel, palette::white};
    }
}

// Sets the colours together with the flag that marks them as custom, then asks for the repaint,
// since assigning the fields does not request one.
void VyrAudioProcessorEditor::applyButtonStyle(BarButton& button, const ButtonStyle& style)
{
    button.customBackground = style.background;
    button.customText = style.text;
    button.useCustomColours = true;
    button.repaint();
}

// An unknown identifier reads as index 0. Choice parameters hand over their index directly, and
// both paths end in limiterIndexFromValue.
int VyrAudioProcessorEditor::getChoiceIndex(juce::AudioProcessorValueTreeState& tree,
                                            const juce::String& identifier)
{
    auto* parameter = tree.getParameter(identifier);
    if (parameter == nullptr)
        return 0;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        return limiterIndexFromValue(choice->getIndex());
    // getValue() is normalised to 0..1, so it is first converted to the parameter's own range:
    // with a range of 0 to 2, 0.5 becomes 1.
    return limiterIndexFromValue(parameter->convertFrom0to1(parameter->getValue()));
}

void VyrAudioProcessorEditor::setChoiceIndex(juce::AudioProcessorValueTreeState& tree,
                                             const juce::String& identifier, int index)
{
    auto* parameter = tree.getParameter(identifier);
    if (parameter == nullptr)
        return;
    // The gesture calls bracket the change, so a host recording automation sees one complete edit.
    // They must stay paired around the set.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1((float)juce::jlimit(0, 2, index)));
    parameter->endChangeGesture();
}

// Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0. The result is the index asked for, not
// one read back from the parameter.
int VyrAudioProcessorEditor::cycleChoiceParameter(juce::AudioProcessorValueTreeState& tree,
                                                  const juce::String& identifier)
{
    const auto next = (getChoiceIndex(tree, identifier) + 1) % 3;
    setChoiceIndex(tree, identifier, next);
    return next;
}

void VyrAudioProcessorEditor::buttonClicked(juce::Button* button)
{
    if (isClosing || button == nullptr)
        return;

    // The preset display is a button that opens a menu, and it is left out of the flash, as is any
    // button that is not a BarButton.
    if (button != &presetDisplayButton && dynamic_cast<BarButton*>(button) != nullptr)
        flashButton(button, 0.4f);

    if (button == &slotAButton)
    {
        processor.switchToSlotA();
        // The slot is read back from the processor rather than assumed, so the buttons show what
        // it reports after the switch.
        selectSlot(processor.getActiveSlot());
    }
    else if (button == &slotBButton)
    {
        processor.switchToSlotB();
        selectSlot(processor.getActiveSlot());
    }
    else if (button == &previousPresetButton)
        stepPreset(-1);
    else if (button == &nextPresetButton)
        stepPreset(+1);
    else if (button == &presetDisplayButton)
        togglePresetMenu();
    else if (button == &manualButton)
        WebLinks::open(WebLinks::manualsUrl());
    else if (button == &websiteButton)
        WebLinks::open(WebLinks::websiteUrl());
    else if (button == &shortcutsButton)
    {
        processor.setShortcutsEnabled(!processor.areShortcutsEnabled());
        updateShortcutsButton();
    }
    else if (button == &limiterButton)
    {
        cycleChoiceParameter(processor.parameters, ParameterIds::limiterMode);
        updateLimiterButton();
    }
    else if (button == &channelModeButton)
        asyncUpdateChannelModeButton();
}

// Updates the editor's side only; callers switch the processor first and pass the slot it reports.
void VyrAudioProcessorEditor::selectSlot(int slot)
{
    slotAButton.setActive(slot == 0);
    slotBButton.setActive(slot == 1);
    activeSlot = slot;
    syncSlotPresetKey(slot);
    syncSlotBaseline(slot);
    updatePresetDisplay();
}

// Commands may arrive after the editor has begun to close, hence the check before anything is
// touched. Unknown numbers are ignored.
void VyrAudioProcessorEditor::handleCommandMessage(int commandId)
{
    if (isClosing)
        return;

    switch (commandId)
    {
    case cmdToggleAdvancedPanel:
    {
        // The button did not toggle itself here, so its state is flipped by hand. It is set
        // without notification, and the panel is then opened or closed by the direct call.
        const bool open = !advancedToggleButton.getToggleState();
        advancedToggleButton.setToggleState(open, juce::dontSendNotification);
        setAdvancedPanelOpen(open);
        break;
    }
    case cmdSwitchSlot:
        if (processor.isSlotAActive())
            processor.switchToSlotB();
        else
            processor.switchToSlotA();
        selectSlot(processor.getActiveSlot());
        break;
    case cmdToggleBypass:
        if (bypassParameter != nullptr)
        {
            bypassParameter->beginChangeGesture();
            // Anything below 0.5 counts as off and goes to 1.0; 0.5 and above goes to 0.0.
            bypassParameter->setValueNotifyingHost(bypassParameter->getValue() < 0.5f ? 1.0f
                                                                                      : 0.0f);
            bypassParameter->endChangeGesture();
        }
        break;
    case cmdCopySlotToOther:
        copyActiveSlotToOtherSlot();
        break;
    case cmdTogglePresetMenu:
        // An open menu is closed and its reopening blocked. With no menu open, the command shows
        // one only if no such block is in force.
        if (presetCallout != nullptr)
        {
            closePresetMenu();
            blockPresetMenuReopen();
        }
        else if (!isPresetMenuReopenBlocked())
            showPresetMenu();
        break;
    case cmdNextPreset:
        // Sent through the click handler, so a preset step by command flashes the button just as a
        // click does.
        buttonClicked(&nextPresetButton);
        break;
    case cmdPreviousPreset:
        buttonClicked(&previousPresetButton);
        break;
    default:
        break;
    }
}

void VyrAudioProcessorEditor::copyActiveSlotToOtherSlot()
{
    const int source = processor.isSlotAActive() ? 0 : 1;
    // Swaps 0 and 1: with A active the copy goes from 0 to 1, with B active from 1 to 0.
    const int destination = 1 - source;
    bool copied = false;
    // An exception from the copy is treated like a returned false and does not reach the message
    // loop.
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
    refreshSlotState(destination);
    flashSlotButton(destination);
}

void VyrAudioProcessorEditor::updateChannelModeButton()
{
    if (isClosing)
        return;

    int inputs = 0, outputs = 0;
    readMainBusChannels(inputs, outputs);
    // Both sides must have exactly two channels: one input with two outputs already takes the MONO
    // branch below.
    const bool stereo = inputs == 2 && outputs == 2;

    // Without a parameter the button's own toggle state decides. The state is then set silently,
    // so this refresh does not set off another click.
    const bool on = channelModeParameter != nullptr ? channelModeParameter->getValue() > 0.5f
                                                    : channelModeButton.getToggleState();
    channelModeButton.setToggleState(on, juce::dontSendNotification);

    channelModeButton.hoverOutline = false;
    channelModeButton.useCustomColours = true;
    if (stereo)
    {
        channelModeButton.setInterceptsMouseClicks(true, true);
        channelModeButton.setToggleable(true);
        channelModeButton.autoContrastText = true;
        channelModeButton.setButtonText(on ? "DUAL MONO" : "STEREO");
        channelModeButton.customBackground = on ? palette::light : palette::panel;
        channelModeButton.customText = on ? palette::black : palette::white;
    }
    else
    {
        // In this branch the button is a plain label: it neither toggles nor takes the mouse, and
        // a hover fade already under way is stopped explicitly.
        channelModeButton.setToggleable(false);
        channelModeButton.setInterceptsMouseClicks(false, false);
        channelModeButton.stopHoverFade();
        channelModeButton.autoContrastText = false;
        channelModeButton.setButtonText("MONO");
        // 0x8c is 140 of 255, so the background is drawn at about 55 percent opacity.
        channelModeButton.customBackground = palette::panel.withAlpha((juce::uint8)0x8c);
        channelModeButton.customText = palette::grey;
    }
    channelModeButton.repaint();
}

// Puts the refresh off until the message loop runs again, after the current click has been
// handled. The safe pointer turns null if the editor is deleted in the meantime, and the callback
// then does nothing.
void VyrAudioProcessorEditor::asyncUpdateChannelModeButton()
{
    juce::Component::SafePointer<VyrAudioProcessorEditor> editor(this);
    juce::MessageManager::callAsync(
        [editor]
        {
            if (auto* alive = editor.getComponent())
                alive->updateChannelModeButton();
        });
}

void VyrAudioProcessorEditor::updateFilterAndPolarityButtons()
{
    const bool filterOn = isParameterOn(filterPlacementParameter);
    const bool polarityOn = isParameterOn(polarityParameter);
    filterPlacementButton.setButtonText(filterOn ? "FILTERS: POST" : "FILTERS: PRE");
    applyButtonStyle(filterPlacementButton, onOffButtonStyle(filterOn));
    polarityButton.setButtonText(polarityOn ? "PH 180" : "PH 0");
    applyButtonStyle(polarityButton, onOffButtonStyle(polarityOn));
}

void VyrAudioProcessorEditor::updateLimiterButton()
{
    // The index picks directly from the three limiter texts, so it has to be 0, 1 or 2.
    const int index = readLimiterIndex();
    limiterButton.setButtonText(limiterTexts[index]);
    applyButtonStyle(limiterButton, limiterButtonStyle(index));
}

// Fits the shared overlay to one button. It copies a BarButton's corner radius and rounded corners
// so the flash keeps to the button's shape; other buttons get a radius of 12 on all four corners.
void VyrAudioProcessorEditor::placeButtonFlash(juce::Button& button)
{
    buttonFlashOverlay.fillColour = palette::white;
    if (auto* bar = dynamic_cast<BarButton*>(&button))
    {
        buttonFlashOverlay.cornerRadius = bar->cornerRadius;
        buttonFlashOverlay.roundTopLeft = bar->roundTopLeft;
        buttonFlashOverlay.roundTopRight = bar->roundTopRight;
        buttonFlashOverlay.roundBottomRight = bar->roundBottomRight;
        buttonFlashOverlay.roundBottomLeft = bar->roundBottomLeft;
    }
    else
    {
        buttonFlashOverlay.cornerRadius = 12.0f;
        buttonFlashOverlay.roundTopLeft = buttonFlashOverlay.roundTopRight = true;
        buttonFlashOverlay.roundBottomRight = buttonFlashOverlay.roundBottomLeft = true;
    }

    // The overlay has to be a sibling of the button, because getBounds() is relative to the
    // button's parent and would land elsewhere under another one.
    auto* parent = button.getParentComponent();
    if (parent == nullptr)
        parent = this;
    if (buttonFlashOverlay.getParentComponent() != parent)
    {
        if (auto* previous = buttonFlashOverlay.getParentComponent())
            previous->removeChildComponent(&buttonFlashOverlay);
        parent->addAndMakeVisible(buttonFlashOverlay);
    }
    buttonFlashOverlay.setBounds(button.getBounds());
    // False keeps the overlay from taking the keyboard focus as it comes to the front.
    buttonFlashOverlay.toFront(false);
}

void VyrAudioProcessorEditor::flashButton(juce::Button* button, float alpha)
{
    if (button == nullptr)
        return;
    placeButtonFlash(*button);
    buttonFlashOverlay.flash(60, 260, juce::jlimit(0.0f, 1.0f, alpha), 1);
    // Comes last because placing the flash has just moved the overlay in front of its siblings.
    raiseTopModal();
}

void VyrAudioProcessorEditor::flashSlotButton(int slot)
{
    // A slot other than 0 or 1 stands for the inactive one: with A active, -1 becomes 1.
    if (slot < 0 || slot > 1)
        slot = processor.isSlotAActive() ? 1 : 0;
    placeButtonFlash(slot == 0 ? slotAButton : slotBButton);
    buttonFlashOverlay.flash(60, 260, 0.4f, 2);
    raiseTopModal();
}

// Three conditions must hold together: the editor is not closing, modalCount is zero, and the
// setting that the shortcuts button flips is on.
bool VyrAudioProcessorEditor::acceptsShortcutKeys() const
{
    // A key typed at a dialog must not act on the plug-in behind it.
    return !isClosing && modalCount == 0 && processor.areShortcutsEnabled();
}

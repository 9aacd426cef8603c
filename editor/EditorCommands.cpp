#include "editor/LimiterIndex.h"
#include "editor/VyrAudioProcessorEditor.h"

#include "interface_kit/look/Palette.h"

namespace palette = halvex::ui::palette;

// Minimal until the commands land.
void VyrAudioProcessorEditor::buttonClicked(juce::Button*) {}

void VyrAudioProcessorEditor::handleCommandMessage(int) {}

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
    if (index <= 0)
        return {palette::panel, palette::white};
    if (index == 1)
        return {palette::light, palette::white};
    return {palette::light, palette::panel};
}

void VyrAudioProcessorEditor::applyButtonStyle(BarButton& button, const ButtonStyle& style)
{
    button.customBackground = style.background;
    button.customText = style.text;
    button.useCustomColours = true;
    button.repaint();
}

void VyrAudioProcessorEditor::updateChannelModeButton()
{
    int inputs = 0, outputs = 0;
    readMainBusChannels(inputs, outputs);
    const bool stereo = inputs == 2 && outputs == 2;

    const bool on = channelModeParameter != nullptr ? channelModeParameter->getValue() > 0.5f
                                                    : channelModeButton.getToggleState();
    channelModeButton.setToggleState(on, juce::dontSendNotification);

    if (stereo)
    {
        channelModeButton.setInterceptsMouseClicks(true, true);
        channelModeButton.setToggleable(true);
        channelModeButton.hoverOutline = false;
        channelModeButton.autoContrastText = true;
        channelModeButton.setButtonText(on ? "DUAL MONO" : "STEREO");
        channelModeButton.customBackground = on ? palette::light : palette::panel;
        channelModeButton.customText = on ? palette::black : palette::white;
    }
    else
    {
        channelModeButton.setToggleable(false);
        channelModeButton.setInterceptsMouseClicks(false, false);
        channelModeButton.hoverOutline = false;
        channelModeButton.stopHoverFade();
        channelModeButton.autoContrastText = false;
        channelModeButton.setButtonText("MONO");
        channelModeButton.customBackground = palette::panel.withAlpha((juce::uint8)0x8c);
        channelModeButton.customText = palette::grey;
    }
    channelModeButton.useCustomColours = true;
    channelModeButton.repaint();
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
    static const char* const texts[] = {"OFF", "SAFE", "AGGRO"};
    const int index = readLimiterIndex();
    limiterButton.setButtonText(texts[index]);
    applyButtonStyle(limiterButton, limiterButtonStyle(index));
}

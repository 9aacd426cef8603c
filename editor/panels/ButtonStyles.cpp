/*
 * Maps button states to colour pairs, and reads, writes and steps a three-way choice parameter as
 * an index from 0 to 2. The style functions only compute colours; applyButtonStyle puts them on a
 * button. Stepping is built from the getter and the setter, so both share one idea of the index.
 */
#include "editor/panels/ButtonStyles.h"

#include "editor/LimiterIndex.h"
#include "interface_kit/look/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace palette = halvex::ui::palette;

ButtonStyle toggleButtonStyle(bool on)
{
    return {on ? palette::accent : palette::panel, palette::white};
}

ButtonStyle onOffButtonStyle(bool on)
{
    return {on ? palette::light : palette::panel, palette::white};
}

ButtonStyle limiterButtonStyle(int index)
{
    // Out-of-range input is clamped first: 5 draws as 2 and -1 as 0, which the default case
    // handles. Positions 1 and 2 share a background and differ only in text colour.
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

void applyButtonStyle(BarButton& button, const ButtonStyle& style)
{
    // The colours are copied into the button, so a later state change shows only after another
    // call.
    button.customBackground = style.background;
    button.customText = style.text;
    button.useCustomColours = true;
    button.repaint();
}

int getChoiceIndex(juce::AudioProcessorValueTreeState& tree, const juce::String& identifier)
{
    auto* parameter = tree.getParameter(identifier);
    // An unknown identifier gives a null parameter; the cast of null is null too, and the overload
    // then returns 0.
    return getChoiceIndex(dynamic_cast<juce::AudioParameterChoice*>(parameter), parameter);
}

int getChoiceIndex(const juce::AudioParameterChoice* choice,
                   const juce::RangedAudioParameter* parameter)
{
    if (choice != nullptr)
        return limiterIndexFromValue(choice->getIndex());
    if (parameter != nullptr)
        return limiterIndexFromValue(parameter->convertFrom0to1(parameter->getValue()));
    return 0;
}

void setChoiceIndex(juce::AudioProcessorValueTreeState& tree, const juce::String& identifier,
                    int index)
{
    auto* parameter = tree.getParameter(identifier);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    // The setter takes a normalised value. With a range of 0 to 2, index 1 is sent as 0.5. The
    // begin and end calls around it let the host record the change as one gesture.
    parameter->setValueNotifyingHost(parameter->convertTo0to1((float)juce::jlimit(0, 2, index)));
    parameter->endChangeGesture();
}

int cycleChoiceParameter(juce::AudioProcessorValueTreeState& tree, const juce::String& identifier)
{
    // Steps 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0. The caller gets this computed index,
    // not one read back from the parameter.
    const auto next = (getChoiceIndex(tree, identifier) + 1) % 3;
    setChoiceIndex(tree, identifier, next);
    return next;
}

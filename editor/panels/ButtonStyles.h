#pragma once

#include "interface_kit/widgets/BarButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The colours of the panels' state buttons.
struct ButtonStyle
{
    juce::Colour background;
    juce::Colour text;
};

ButtonStyle toggleButtonStyle(bool on);
ButtonStyle onOffButtonStyle(bool on);
ButtonStyle limiterButtonStyle(int index);

void applyButtonStyle(BarButton& button, const ButtonStyle& style);

// A three-way choice parameter (the limiter's) as an index, set and stepped
// as one gesture each.
int getChoiceIndex(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
// The same from a parameter already looked up: its choice index when it is a
// choice parameter, else its value in its range; 0 without either.
int getChoiceIndex(const juce::AudioParameterChoice* choice,
                   const juce::RangedAudioParameter* parameter);
void setChoiceIndex(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                    int index);
int cycleChoiceParameter(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

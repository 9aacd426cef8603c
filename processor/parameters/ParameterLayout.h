#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The custom ranges of the parameter layout. The HPF and LPF ranges keep a
// dead zone at one end that means "off", a linear stretch up to their centre
// frequency and an exponential stretch above it.

inline constexpr float hpfCentreHz = 200.0f;
inline constexpr float lpfCentreHz = 2000.0f;
inline constexpr float filterDeadZone = 0.02f;

float hpfFrom0To1(float proportion, float centre, float deadZone);
float hpfTo0To1(float value, float centre, float deadZone);
float hpfSnap(float value);
float lpfFrom0To1(float proportion, float centre, float deadZone);
float lpfTo0To1(float value, float centre, float deadZone);
float lpfSnap(float value);

float frequencySkewFactor();
juce::NormalisableRange<float> makeFrequencyRange();
juce::NormalisableRange<float> makeHpfRange();
juce::NormalisableRange<float> makeLpfRange();

void createLimiterModeParameter(juce::AudioProcessorParameterGroup& advanced);
void createChannelModeParameter(juce::AudioProcessorParameterGroup& advanced);
void createFiltersPlacementParameter(juce::AudioProcessorParameterGroup& advanced);

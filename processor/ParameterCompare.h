#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Two values of a parameter count as equal when they look the same to the
// user: the same whole hertz (or both off) for the filters, the same step for
// the switches, the same hundredth for everything else.
double quantiseForCompare(const juce::String& identifier, double value);

// a and b are normalised values.
bool parameterValuesEqual(const juce::AudioProcessorValueTreeState& parameters,
                          const juce::String& identifier, float a, float b);

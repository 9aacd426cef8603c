#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Two values of a parameter count as equal when they look the same to the
// user: the same whole hertz (or both off) for the filters, the same step for
// the switches, the same hundredth for everything else.
double quantiseForCompare(const juce::String& identifier, double value);

// a and b are normalised values.
bool parameterValuesEqual(const juce::AudioProcessorValueTreeState& parameters,
                          const juce::String& identifier, float a, float b);

// The rule of an identifier, looked up once, for comparisons on the audio
// thread that must not compare strings.
enum class CompareRule
{
    hundredths,
    wholeSteps,
    highPassHertz,
    lowPassHertz
};

CompareRule compareRuleFor(const juce::String& identifier) noexcept;
double quantiseForCompare(CompareRule rule, double value) noexcept;
bool parameterValuesEqual(const juce::RangedAudioParameter& parameter, CompareRule rule, float a,
                          float b) noexcept;

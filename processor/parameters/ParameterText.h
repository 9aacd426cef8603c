#pragma once

#include <juce_core/juce_core.h>

// Value texts shown by hosts and the editor, and the parsers for typed text.
// All of them are pure and may run on any thread.

// Reads a typed number, stripping at most one unit suffix ("%", "dB", "ms",
// "sec", "s", "x"); anything it can't read exactly gives 0.
float parseParameterText(const juce::String& text);

// parseParameterText that also takes a trailing "Hz" or "kHz", so the
// frequency texts the plug-in shows type back to the same value.
float parseFrequencyText(const juce::String& text);

juce::String formatFrequency(float value);

juce::String gainValueToText(float value, int maximumStringLength);
juce::String driveValueToText(float value, int maximumStringLength);
juce::String frequencyValueToText(float value, int maximumStringLength);
juce::String amountValueToText(float value, int maximumStringLength);
juce::String hpfValueToText(float value, int maximumStringLength);
juce::String lpfValueToText(float value, int maximumStringLength);
juce::String delayValueToText(float value, int maximumStringLength);
juce::String mixValueToText(float value, int maximumStringLength);
juce::String boolValueToText(bool value, int maximumStringLength);

float gainTextToValue(const juce::String& text);
float driveTextToValue(const juce::String& text);
float frequencyTextToValue(const juce::String& text);
float amountTextToValue(const juce::String& text);
float hpfTextToValue(const juce::String& text);
float lpfTextToValue(const juce::String& text);
float delayTextToValue(const juce::String& text);
float mixTextToValue(const juce::String& text);
bool boolTextToValue(const juce::String& text);

#pragma once

#include <juce_core/juce_core.h>

// Cleans a name the user typed for a preset; an empty result and a message
// when the name cannot be used.
juce::String sanitisePresetName(const juce::String& typedName, juce::String& error);

// Names Windows keeps for devices ("CON", "COM1" ...), given upper-cased.
bool isReservedDeviceName(const juce::String& upperCaseName);

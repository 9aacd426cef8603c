#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's replaceState skips every parameter whose denormalised value
// looks unchanged, so a host that left a stepped parameter between its steps
// (a bool at 0.486 reads as 0) would keep that raw value after a restore.
// This replaces the state and then sets every parameter the tree names, other
// than those kept live, to exactly the normalised form of its stored value.
void replaceStateExactly(juce::AudioProcessorValueTreeState& parameters,
                         const juce::ValueTree& state, const juce::StringArray& keptLive);

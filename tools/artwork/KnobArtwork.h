#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vyr::artwork
{
// The large pedal knob, pointer at twelve o'clock, in a square of the given
// size (121 px for the shipped bitmap).
void paintKnob(juce::Graphics& g, float width, float height);
} // namespace vyr::artwork

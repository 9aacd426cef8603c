#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vyr::artwork
{
// The LED's lens and chrome bezel, in the editor's units. The pedal face
// carries the bezel with a dark lens; the lit image covers the same lens.
constexpr float ledLensRadius = 7.0f;
constexpr float ledBezelRadius = 11.0f;

// Lit lens with its halo, in a square of any size (the image spans 80 units).
void paintLitLed(juce::Graphics& g, float width, float height);

// Recess, bezel and unlit lens around the centre.
void paintLedSeat(juce::Graphics& g, juce::Point<float> centre);
} // namespace vyr::artwork

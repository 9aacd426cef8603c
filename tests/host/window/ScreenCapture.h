#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads pixels back from the X server: what the screen shows, the plug-in's
// own window included, not what the host believes it drew.
namespace windowhost
{
// An RGB image of the screen area, or an invalid image when it cannot be read.
juce::Image captureScreen(juce::Rectangle<int> screenArea);

bool writePng(const juce::Image& image, const juce::File& file);

// Mean absolute difference of the two images' channels over the area, 0..255.
double meanDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);
double meanDifference(const juce::Image& a, const juce::Image& b);

// Mean perceived brightness over the area, 0..1.
float meanBrightness(const juce::Image& image, juce::Rectangle<int> area);
} // namespace windowhost

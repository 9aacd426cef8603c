#pragma once

#include <juce_graphics/juce_graphics.h>

// Software images, so pixels can be read back exactly.
inline juce::Image blankCanvas(int w, int h)
{
    return juce::Image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

inline juce::Image solidImage(int w, int h, juce::Colour colour)
{
    auto image = blankCanvas(w, h);
    juce::Graphics(image).fillAll(colour);
    return image;
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's background picture, filling the window with its aspect ratio
// kept, and the copy at the pixel size it was last painted at, so a paint is
// a plain copy.
class EditorBackground
{
public:
    EditorBackground();

    bool isValid() const { return image.isValid(); }
    juce::Image& sourceImage() { return image; }
    const juce::Image& scaledImage() const { return scaled; }

    void paint(juce::Graphics& g, juce::Rectangle<int> windowBounds);

private:
    const juce::Image& backgroundAtScale(juce::Rectangle<int> windowBounds, float scale);

    juce::Image image;
    juce::Image scaled;
};

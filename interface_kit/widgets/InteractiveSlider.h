#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's rotary knobs: a framework slider with a fine drag and a much
// finer one while Shift is held. The knob draws no text of its own.
class InteractiveSlider : public juce::Slider
{
public:
    InteractiveSlider();

    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    // Mouse travel in pixels for the whole range, without and with Shift.
    int dragExtent = 500;
    int dragExtentShift = 4000;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InteractiveSlider)
};

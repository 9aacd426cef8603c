#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's own look-and-feel: the large pedal knobs are one bitmap turned
// to the knob's angle, and every font is one of the embedded typefaces.
class VunkLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VunkLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float proportion,
                          float startAngle, float endAngle, juce::Slider& slider) override;

    // The knob cap, drawn with its pointer at twelve o'clock. Without a usable
    // image the framework's rotary drawing stands in.
    juce::Image knobImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VunkLookAndFeel)
};

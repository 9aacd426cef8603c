#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small knobs of the advanced panel: a light disc with a dark pointer dot
// whose middle position points straight up.
class HalvexWhiteSmallKnobVectorLNF : public juce::LookAndFeel_V4
{
public:
    HalvexWhiteSmallKnobVectorLNF() = default;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float proportion,
                          float startAngle, float endAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexWhiteSmallKnobVectorLNF)
};

namespace halvex::ui
{
// Shared by every editor in the process; it lives from load to unload, so it
// outlives every knob that uses it.
extern HalvexWhiteSmallKnobVectorLNF whiteSmallKnobLookAndFeel;
} // namespace halvex::ui

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws the info hitbox: no text, only a dark rounded highlight at the
// button's hover level.
class HalvexHitboxLNF : public juce::LookAndFeel_V4
{
public:
    HalvexHitboxLNF() = default;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button,
                              const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted,
                              bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button,
                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexHitboxLNF)
};

namespace halvex::ui
{
std::unique_ptr<HalvexHitboxLNF> createHitboxLookAndFeel();
} // namespace halvex::ui

/*
 * Fills a button with a rounded shape whose opacity follows the button's own animated hover
 * amount, or is simply on or off for other button types.
 */
#include "interface_kit/look/HalvexHitboxLNF.h"

#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"

void HalvexHitboxLNF::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                           const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    float a = 0.0f;
    if (auto* hitbox = dynamic_cast<HalvexPanelToggleHitboxButton*>(&button))
    {
        a = hitbox->getHoverAmount();
        // A level this low would round to an alpha byte of 0 anyway.
        if (a <= 0.001f)
            return;
    }
    else
    {
        if (!shouldDrawButtonAsHighlighted && !shouldDrawButtonAsDown)
            return;
        a = 1.0f;
    }

    // Full hover gives 0.8 and a byte of 204; half hover gives 0.4 and 102.
    const float alpha = 0.8f * a;
    const juce::uint8 alphaByte = alpha <= 0.0f   ? (juce::uint8)0
                                  : alpha >= 1.0f ? (juce::uint8)255
                                                  : (juce::uint8)juce::roundToInt(alpha * 255.0f);

    g.setColour(halvex::ui::palette::ink.withAlpha(alphaByte));
    g.fillRoundedRectangle(0.0f, 0.0f, (float)button.getWidth(), (float)button.getHeight(), 12.0f);
}

// Left empty so that the base class does not draw the label over the highlight.
void HalvexHitboxLNF::drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) {}

std::unique_ptr<HalvexHitboxLNF> halvex::ui::createHitboxLookAndFeel()
{
    return std::make_unique<HalvexHitboxLNF>();
}

/*
 * Fits a line of text into a given width by narrowing the font first and shrinking it second. The
 * drawing call takes the context's current font, fits it to the area's width, draws, and then puts
 * the old font back for the caller.
 */
#include "interface_kit/look/FittedText.h"

namespace halvex::ui
{
namespace
{
float widthOf(const juce::Font& font, const juce::String& text)
{
    return juce::GlyphArrangement::getStringWidth(font, text);
}
} // namespace

juce::Font fontToFit(const juce::Font& font, const juce::String& text, float width,
                     float minimumSqueeze)
{
    if (text.isEmpty() || width <= 0.0f)
        return font;

    auto fitted = font;
    auto current = widthOf(fitted, text);
    if (current <= width)
        return fitted;

    const float squeeze = font.getHorizontalScale();
    // The limit is relative to the scale the font came with: at 0.9 with a minimum of 0.8 it stops
    // at 0.72.
    const float floor = juce::jmin(squeeze, squeeze * minimumSqueeze);
    fitted.setHorizontalScale(juce::jmax(floor, squeeze * width / current));
    current = widthOf(fitted, text);
    if (current > width)
    {
        fitted.setHeight(fitted.getHeight() * width / current);
        current = widthOf(fitted, text);
    }

    // Glyph advances do not scale exactly with the font: close the last gap.
    for (int i = 0; i < 20 && current > width; ++i)
    {
        // Twenty steps leave about 82 percent of the height (0.99^20), so the loop ends even if
        // the width never comes down.
        fitted.setHeight(fitted.getHeight() * 0.99f);
        current = widthOf(fitted, text);
    }
    return fitted;
}

void drawTextToFit(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                   juce::Justification justification, float minimumSqueeze)
{
    const auto previous = g.getCurrentFont();
    g.setFont(fontToFit(previous, text, area.getWidth(), minimumSqueeze));
    g.drawText(text, area, justification, false);
    g.setFont(previous);
}
} // namespace halvex::ui

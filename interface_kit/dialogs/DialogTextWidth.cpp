/*
 * Measures text by laying it out as glyphs and rounding their box up, so 41.2 becomes 42.
 */
#include "interface_kit/dialogs/DialogTextWidth.h"

#include <cmath>

namespace HvxDialog
{
int measureTextWidth(const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    return (int)std::ceil(glyphs.getBoundingBox(0, -1, false).getWidth());
}
} // namespace HvxDialog

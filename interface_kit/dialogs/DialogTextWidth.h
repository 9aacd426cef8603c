#pragma once

#include <juce_graphics/juce_graphics.h>

namespace HvxDialog
{
// Width of the text on one line: its glyphs' box without whitespace, rounded up.
int measureTextWidth(const juce::String& text, const juce::Font& font);
} // namespace HvxDialog

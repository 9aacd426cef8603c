#pragma once

#include <juce_graphics/juce_graphics.h>

// The four embedded typefaces, the font factories every widget uses and the
// rule that maps any font to one of the four.
namespace halvex::ui
{
const juce::String& montserratFamily();
const juce::String& montserratLightFamily();
const juce::String& jostFamily();

// Made once from the embedded font files and kept for the life of the
// process; null when the data could not be read.
juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr jostBlackTypeface();

void preloadEmbeddedTypefaces();

juce::FontOptions montserratFont(float height);
juce::FontOptions montserratFontWithFallback(float height);
juce::FontOptions montserratBoldFont(float height);
juce::FontOptions montserratBoldFontWithFallback(float height);
juce::FontOptions montserratLightFont(float height);
juce::FontOptions jostFont(float height);

juce::Typeface::Ptr typefaceForFont(const juce::Font& font);
} // namespace halvex::ui

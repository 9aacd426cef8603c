/*
 * Returns the typeface found for the font, or Montserrat Medium when none is.
 */
#include "HvxGlobalLNF.h"

#include "Fonts.h"

juce::Typeface::Ptr HvxGlobalLNF::getTypefaceForFont(const juce::Font& font)
{
    if (auto typeface = halvex::ui::typefaceForFont(font))
        return typeface;
    return halvex::ui::montserratMediumTypeface();
}

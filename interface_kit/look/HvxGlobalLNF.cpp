/*
 * Asks the shared font mapping for a typeface and tries the medium face if that gives null.
 */
#include "interface_kit/look/HvxGlobalLNF.h"

#include "interface_kit/look/Fonts.h"

juce::Typeface::Ptr HvxGlobalLNF::getTypefaceForFont(const juce::Font& font)
{
    if (auto typeface = halvex::ui::typefaceForFont(font))
        return typeface;
    return halvex::ui::montserratMediumTypeface();
}

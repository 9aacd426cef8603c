/*
 * Loads four typefaces from font data built into the binary and hands them out directly or wrapped
 * in font options. Each typeface sits behind a function-local static, so the first call creates it
 * and later calls return the same one. The font factories share one helper, which loads all four
 * and uses the family name only if the wanted typeface is null. A separate mapping picks one of
 * the four for an arbitrary font from its name and bold flag.
 */
#include "interface_kit/look/Fonts.h"

#include "BinaryData.h"

namespace halvex::ui
{
namespace
{
// Never released: fonts made from them may outlive every editor, up to the
// end of the process.
juce::Typeface::Ptr* makeTypeface(const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
    return new juce::Typeface::Ptr(typeface);
}

juce::FontOptions fontFrom(const juce::String& family, const juce::String& style, float height,
                           const juce::Typeface::Ptr& typeface, bool fallback)
{
    preloadEmbeddedTypefaces();
    // The framework's name-and-style constructor clamps the height; the
    // typeface form does not, so clamp the same way here.
    if (typeface != nullptr)
        return juce::FontOptions(typeface)
            .withHeight(juce::jlimit(0.1f, 10000.0f, height))
            .withFallbackEnabled(fallback);
    // Reached only when the typeface is null; the framework then has to find the family by its
    // name.
    return juce::FontOptions(family, style, height).withFallbackEnabled(fallback);
}
} // namespace

const juce::String& montserratFamily()
{
    static const juce::String name("Montserrat");
    return name;
}

const juce::String& montserratLightFamily()
{
    static const juce::String name("Montserrat Light");
    return name;
}

const juce::String& jostFamily()
{
    static const juce::String name("Jost");
    return name;
}

juce::Typeface::Ptr montserratMediumTypeface()
{
    // The static's initialiser runs once, even with several threads calling; callers get their own
    // counted pointer to the same typeface.
    static auto* typeface =
        makeTypeface(BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return *typeface;
}

juce::Typeface::Ptr montserratBoldTypeface()
{
    static auto* typeface =
        makeTypeface(BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return *typeface;
}

juce::Typeface::Ptr montserratLightTypeface()
{
    static auto* typeface =
        makeTypeface(BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return *typeface;
}

juce::Typeface::Ptr jostBlackTypeface()
{
    static auto* typeface = makeTypeface(BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
    return *typeface;
}

void preloadEmbeddedTypefaces()
{
    montserratMediumTypeface();
    montserratLightTypeface();
    montserratBoldTypeface();
    jostBlackTypeface();
}

juce::FontOptions montserratFont(float height)
{
    return fontFrom(montserratFamily(), "Regular", height, montserratMediumTypeface(), false);
}

juce::FontOptions montserratFontWithFallback(float height)
{
    return fontFrom(montserratFamily(), "Regular", height, montserratMediumTypeface(), true);
}

juce::FontOptions montserratBoldFont(float height)
{
    return fontFrom(montserratFamily(), "Bold", height, montserratBoldTypeface(), false);
}

juce::FontOptions montserratBoldFontWithFallback(float height)
{
    return fontFrom(montserratFamily(), "Bold", height, montserratBoldTypeface(), true);
}

juce::FontOptions montserratLightFont(float height)
{
    // Fallback is on here although the name does not say so, unlike the other factories without
    // the suffix.
    return fontFrom(montserratLightFamily(), "Regular", height, montserratLightTypeface(), true);
}

juce::FontOptions jostFont(float height)
{
    return fontFrom(jostFamily(), "Regular", height, jostBlackTypeface(), false);
}

juce::Typeface::Ptr typefaceForFont(const juce::Font& font)
{
    preloadEmbeddedTypefaces();
    // Lower case makes the substring tests ignore case.
    const auto name = font.getTypefaceName().toLowerCase();
    if (name.contains("montserrat"))
    {
        // Tested before the bold flag, so a bold "Montserrat Light" font still gets the light
        // face.
        if (name.contains("light"))
            return montserratLightTypeface();
        return font.isBold() ? montserratBoldTypeface() : montserratMediumTypeface();
    }
    if (name.contains("jost"))
        return jostBlackTypeface();
    // A name that matches neither family ends up in the medium face.
    return montserratMediumTypeface();
}
} // namespace halvex::ui

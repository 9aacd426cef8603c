/*
 * Keeps one set of typefaces for the whole process and makes fonts from it. loadArtworkFonts() has
 * to run before artworkFonts() is of use, as until then the set holds null typefaces.
 */
#include "ArtworkFonts.h"

namespace vyr::artwork
{
namespace
{
juce::Typeface::Ptr typefaceFrom(const juce::File& file)
{
    juce::MemoryBlock data;
    // A missing, unreadable or empty file gives null, which leaves the set incomplete.
    if (!file.loadFileAsData(data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

ArtworkFonts& fonts()
{
    static ArtworkFonts loaded;
    return loaded;
}
} // namespace

const ArtworkFonts& loadArtworkFonts(const juce::File& folder)
{
    auto& f = fonts();
    // If even one typeface is null, the next call reads all four again, from the folder it is
    // given.
    if (!f.complete())
    {
        f.medium = typefaceFrom(folder.getChildFile("MontserratMedium.ttf"));
        f.bold = typefaceFrom(folder.getChildFile("MontserratBold.ttf"));
        f.light = typefaceFrom(folder.getChildFile("MontserratLight.ttf"));
        f.jostBlack = typefaceFrom(folder.getChildFile("JostBlack.ttf"));
    }
    return f;
}

const ArtworkFonts& artworkFonts()
{
    return fonts();
}

juce::Font fontOf(const juce::Typeface::Ptr& typeface, float height, float tracking)
{
    // Tracking is a fraction of the height: 0.1 at height 20 adds 2 units after each glyph.
    return juce::Font(juce::FontOptions(typeface).withHeight(height).withKerningFactor(tracking));
}
} // namespace vyr::artwork

#pragma once

#include <juce_graphics/juce_graphics.h>

// The plug-in's embedded typefaces, read from the font files it embeds, so the
// artwork's type matches the interface's.
namespace vyr::artwork
{
struct ArtworkFonts
{
    juce::Typeface::Ptr medium, bold, light, jostBlack;

    bool complete() const
    {
        return medium != nullptr && bold != nullptr && light != nullptr && jostBlack != nullptr;
    }
};

// Loads once from the folder; later calls return the first result.
const ArtworkFonts& loadArtworkFonts(const juce::File& folder);
const ArtworkFonts& artworkFonts();

juce::Font fontOf(const juce::Typeface::Ptr& typeface, float height, float tracking = 0.0f);
} // namespace vyr::artwork

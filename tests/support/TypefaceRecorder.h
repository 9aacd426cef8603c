/*
 * Draws real content into a scratch image and reports which typefaces its text used, so a test can
 * check the fonts that were drawn and not only those asked for. typefacesDrawnBy() puts a recorder
 * behind an ordinary Graphics, runs the drawing and returns the recorder's set.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

// Paints through the software renderer and records the typeface of every
// glyph run drawn, after the framework has resolved names and fallbacks.
class TypefaceRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TypefaceRecorder(const juce::Image& target)
        : juce::LowLevelGraphicsSoftwareRenderer(target)
    {
    }

    void drawGlyphs(juce::Span<const uint16_t> glyphs,
                    juce::Span<const juce::Point<float>> positions,
                    const juce::AffineTransform& transform) override
    {
        // Counted before the typeface is looked up, so glyphs without one still count and can be
        // told from no text at all.
        glyphCount += (int)glyphs.size();
        if (!glyphs.empty())
            if (auto typeface = getFont().getTypefacePtr())
                typefaces.insert(typeface.get());
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyphs(glyphs, positions, transform);
    }

    // Plain pointers that keep nothing alive: compare them with typefaces the test holds, and
    // don't follow them later.
    std::set<const juce::Typeface*> typefaces;
    int glyphCount = 0;
};

inline std::set<const juce::Typeface*>
typefacesDrawnBy(int width, int height, const std::function<void(juce::Graphics&)>& draw)
{
    // At least one pixel each way, since a component that has not been sized yet is 0 by 0 and
    // would give an invalid image.
    juce::Image image(juce::Image::ARGB, juce::jmax(width, 1), juce::jmax(height, 1), true,
                      juce::SoftwareImageType());
    TypefaceRecorder recorder(image);
    juce::Graphics g(recorder);
    draw(g);
    return recorder.typefaces;
}

inline std::set<const juce::Typeface*> typefacesDrawnBy(juce::Component& component)
{
    // The true ignores the component's own alpha, so a faded or fully transparent component still
    // draws its text.
    return typefacesDrawnBy(component.getWidth(), component.getHeight(),
                            [&component](juce::Graphics& g)
                            { component.paintEntireComponent(g, true); });
}

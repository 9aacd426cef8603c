#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's floating surfaces: a translucent rounded card with two soft
// shadow layers, a vertical fill, a top highlight, a bottom shade and an
// outline. Shadows are blurred once per distinct shape and kept for the
// process; a finished panel is kept per size, style and pixel scale, so an
// unchanged panel paints as one image. Message thread only.
namespace halvex::ui
{
struct PanelStyle
{
    struct Shadow
    {
        juce::Colour colour;
        int blur;
        float spread;
        float offsetY;
    };

    Shadow outer{juce::Colour(0x00000000u), 52, 8.0f, 16.0f};
    Shadow inner{juce::Colour(0x00000000u), 28, 2.0f, 3.0f};
    juce::Colour fillTop{0x00000000u};
    juce::Colour fillBottom{0x00000000u};
    juce::Colour outline{0x00000000u};
    juce::Colour topHighlight{0x00000000u};
    juce::Colour bottomShade{0x00000000u};
    float cornerRadius = 18.0f;
    float outlineThickness = 1.0f;
};

PanelStyle defaultPanelStyle();
PanelStyle makePanelStyle(juce::Colour base);

void drawPanel(juce::Graphics& g, juce::Rectangle<float> area, const PanelStyle& style);
void drawDropShadow(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                    juce::Colour colour, int blur, float spread, float offsetY);

const juce::Image& getShadowImage(int width, int height, float cornerRadius, juce::Colour colour,
                                  int blur);
juce::Image renderShadowImage(int width, int height, float cornerRadius, juce::Colour colour,
                              int blur);
// Entries in the shadow and finished-panel caches, for tests and measurements.
size_t shadowCacheSize();
size_t finishedPanelCacheSize();
// Empties both caches; later paints render afresh.
void clearPanelCaches();

void stackBlurARGB(juce::Image& image, int radius);
void stackBlurRGB(juce::Image& image, int radius);
void stackBlurSingleChannel(juce::Image& image, int radius);
} // namespace halvex::ui

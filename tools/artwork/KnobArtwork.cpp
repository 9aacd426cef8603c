#include "KnobArtwork.h"

#include "ArtworkPainting.h"

#include <cmath>

namespace vyr::artwork
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Point;

// The knob: every feature is round or repeats all the way round, so the image
// can be turned to any angle without a light source turning with it.
void paintKnob(Graphics& g, float size, float)
{
    const Point<float> c(size * 0.5f, size * 0.5f);
    juce::Random random(0x5eed);

    const float skirtOuter = 55.0f;
    const float skirtInner = 43.0f;
    const float capRadius = 39.5f;

    // Contact shadow on the panel, even all round.
    g.setGradientFill(radialStops(c, 60.5f,
                                  {{0.0f, Colour(0xa0000000)},
                                   {skirtOuter - 1.0f, Colour(0xa0000000)},
                                   {skirtOuter + 1.5f, Colour(0x50000000)},
                                   {60.5f, Colour(0x00000000)}}));
    fillDisc(g, c, 60.5f);

    // Knurled skirt: a dark anodised body with fine straight flutes.
    g.setGradientFill(radialStops(c, skirtOuter,
                                  {{skirtInner, Colour(0xff232427)},
                                   {skirtOuter - 3.0f, Colour(0xff1b1c1f)},
                                   {skirtOuter, Colour(0xff121315)}}));
    fillDisc(g, c, skirtOuter);

    const int flutes = 72;
    const float pitch = twoPi / (float)flutes;
    for (int i = 0; i < flutes; ++i)
    {
        const float a = (float)i * pitch;
        g.setColour(Colour(0xff3b3d42));
        g.fillPath(
            wedge(c, skirtInner + 1.0f, skirtOuter - 0.6f, a - pitch * 0.22f, a + pitch * 0.22f));
        g.setColour(Colour(0xff5b5e64));
        g.fillPath(
            wedge(c, skirtInner + 2.0f, skirtOuter - 1.2f, a - pitch * 0.07f, a + pitch * 0.07f));
        g.setColour(Colour(0xff0b0c0d));
        g.fillPath(
            wedge(c, skirtInner + 1.0f, skirtOuter - 0.6f, a + pitch * 0.36f, a + pitch * 0.64f));
    }

    // Rolled outer lip and a thin dark edge against the panel.
    g.setColour(Colour(0x60a0a4aa));
    strokeCircle(g, c, skirtOuter - 0.7f, 0.8f);
    g.setColour(Colour(0xff08090a));
    strokeCircle(g, c, skirtOuter, 0.9f);

    // Shoulder between skirt and cap: a turned chamfer.
    g.setGradientFill(radialStops(c, skirtInner + 1.0f,
                                  {{capRadius, Colour(0xff0e0f10)},
                                   {capRadius + 1.2f, Colour(0xff2a2c30)},
                                   {skirtInner - 0.8f, Colour(0xff6c7077)},
                                   {skirtInner + 1.0f, Colour(0xff1e1f22)}}));
    g.fillPath(ring(c, skirtInner + 1.0f, capRadius - 0.2f));

    // Machined aluminium cap: turning marks as rings of slightly different
    // brightness, a slow wander under a fine grain, painted from the rim in.
    float wander = 0.0f;
    for (float r = capRadius; r > 0.0f; r -= 0.55f)
    {
        wander = juce::jlimit(-1.0f, 1.0f, wander + (random.nextFloat() - 0.5f) * 0.5f);
        const float t = r / capRadius;
        const float sheen = std::exp(-std::pow((t - 0.58f) / 0.16f, 2.0f));
        const float base = 0.74f - 0.12f * t * t + 0.09f * sheen;
        const float v = base + 0.03f * wander + 0.07f * (random.nextFloat() - 0.5f);
        g.setColour(Colour::fromFloatRGBA(v * 0.97f, v * 0.98f, v, 1.0f));
        fillDisc(g, c, r);
    }
    for (float r : {7.5f, capRadius - 2.6f})
    {
        g.setColour(Colour(0x48000000));
        strokeCircle(g, c, r, 0.6f);
        g.setColour(Colour(0x60ffffff));
        strokeCircle(g, c, r + 0.55f, 0.45f);
    }

    // Bright chamfer at the cap's edge, then a dark seam.
    g.setColour(Colour(0xa0eef0f3));
    strokeCircle(g, c, capRadius - 1.0f, 0.9f);
    g.setColour(Colour(0xff1a1b1d));
    strokeCircle(g, c, capRadius, 0.7f);

    // Centre mark left by the lathe.
    g.setColour(Colour(0x30000000));
    fillDisc(g, c, 1.6f);
    g.setColour(Colour(0x60ffffff));
    strokeCircle(g, c, 2.3f, 0.4f);

    // Pointer: an engraved, black-filled line on the cap and a white line
    // across the skirt, both at twelve o'clock.
    const float pointerWidth = 2.6f;
    Path engraved;
    engraved.addRoundedRectangle(c.x - pointerWidth * 0.5f, c.y - (capRadius - 2.2f), pointerWidth,
                                 capRadius - 2.2f - 11.0f, pointerWidth * 0.5f);
    g.setColour(Colour(0x8cffffff));
    g.strokePath(engraved, juce::PathStrokeType(0.9f));
    g.setColour(Colour(0xff101113));
    g.fillPath(engraved);

    Path line;
    line.addRoundedRectangle(c.x - 1.5f, c.y - (skirtOuter - 1.6f), 3.0f,
                             skirtOuter - 1.6f - (capRadius + 1.5f), 1.5f);
    g.setColour(Colour(0x80000000));
    g.strokePath(line, juce::PathStrokeType(1.2f));
    g.setColour(Colour(0xfff6f4ee));
    g.fillPath(line);
}
} // namespace vyr::artwork

#include "LedArtwork.h"

#include "ArtworkPainting.h"

namespace vyr::artwork
{
using juce::Colour;
using juce::Graphics;
using juce::Point;

void paintLitLed(Graphics& g, float width, float)
{
    constexpr float span = 80.0f;
    g.addTransform(juce::AffineTransform::scale(width / span));
    const Point<float> c(span * 0.5f, span * 0.5f);
    const float r = ledLensRadius;

    // Halo: light spilling over the bezel and onto the paint, gone by the edge.
    g.setGradientFill(radialStops(c, span * 0.5f,
                                  {{0.0f, Colour(0xc0ff3b2a)},
                                   {r, Colour(0x99ff3324)},
                                   {ledBezelRadius, Colour(0x5cff2a1e)},
                                   {17.0f, Colour(0x30ff2418)},
                                   {25.0f, Colour(0x14ff2016)},
                                   {33.0f, Colour(0x06ff2016)},
                                   {span * 0.5f, Colour(0x00ff2016)}}));
    fillDisc(g, c, span * 0.5f);

    // The lens: a hot core through orange to a deep red rim.
    const Point<float> core = c.translated(-0.6f, -0.8f);
    g.setGradientFill(radialStops(core, r + 0.8f,
                                  {{0.0f, Colour(0xfffff6ea)},
                                   {1.3f, Colour(0xffffd9bd)},
                                   {2.8f, Colour(0xffff7a52)},
                                   {4.8f, Colour(0xffef2c22)},
                                   {r - 0.6f, Colour(0xffb3121a)},
                                   {r + 0.8f, Colour(0xff7a0a10)}}));
    fillDisc(g, c, r);

    // Reflection of the room on the dome, and the lens's seat line.
    const Point<float> glint = c.translated(-2.6f, -3.1f);
    g.setGradientFill(radialStops(
        glint, 2.4f,
        {{0.0f, Colour(0xd0ffffff)}, {1.0f, Colour(0x70ffffff)}, {2.4f, Colour(0x00ffffff)}}));
    fillDisc(g, glint, 2.4f);
    g.setColour(Colour(0x60300004));
    strokeCircle(g, c, r - 0.2f, 0.5f);
}

void paintLedSeat(Graphics& g, Point<float> c)
{
    const float r = ledLensRadius;
    const float bezel = ledBezelRadius;

    // Countersunk hole the bezel sits in.
    g.setGradientFill(radialStops(c.translated(0.3f, 0.6f), bezel + 3.0f,
                                  {{bezel - 1.0f, Colour(0xc0000000)},
                                   {bezel + 0.8f, Colour(0x70000000)},
                                   {bezel + 3.0f, Colour(0x00000000)}}));
    fillDisc(g, c.translated(0.3f, 0.6f), bezel + 3.0f);

    // Chrome bezel, lit from the top left like the footswitch.
    g.setGradientFill(chromeBands(
        c.translated(-bezel, -bezel), c.translated(bezel, bezel),
        {{0.0f, 0.95f}, {0.35f, 0.70f}, {0.50f, 0.25f}, {0.62f, 0.45f}, {1.0f, 0.30f}}));
    g.fillPath(ring(c, bezel, r + 0.6f));
    g.setColour(Colour(0x90ffffff));
    strokeCircle(g, c, bezel - 0.5f, 0.5f);
    g.setColour(Colour(0xff0a0a0b));
    strokeCircle(g, c, bezel, 0.5f);
    g.setColour(Colour(0xff08090a));
    strokeCircle(g, c, r + 0.45f, 0.9f);

    // Unlit lens: dark red glass with a faint reflection.
    g.setGradientFill(radialStops(
        c.translated(-1.6f, -2.0f), r + 2.0f,
        {{0.0f, Colour(0xff6a1a1e)}, {3.0f, Colour(0xff3c0a0e)}, {r + 2.0f, Colour(0xff160305)}}));
    fillDisc(g, c, r);
    const Point<float> glint = c.translated(-2.6f, -3.1f);
    g.setGradientFill(
        radialStops(glint, 2.2f, {{0.0f, Colour(0x80ffffff)}, {2.2f, Colour(0x00ffffff)}}));
    fillDisc(g, glint, 2.2f);
}
} // namespace vyr::artwork

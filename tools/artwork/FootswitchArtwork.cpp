/*
 * Draws a footswitch seen from above at a fixed size of 96 units, either held down or at rest.
 * paintFootswitch lays down the nut and collar first, then one of two plungers over the hole the
 * collar leaves; the order matters because later parts cover the middle of earlier ones. Both
 * states share the same nut and collar, so the pressed bitmap can lie over the resting switch on
 * the pedal face without its surround changing. The hole radius, 20.5, is written separately in
 * each of the three part painters and has to stay equal in them.
 */
#include "FootswitchArtwork.h"

#include "ArtworkPainting.h"

#include <cmath>

namespace vyr::artwork
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Point;

namespace
{
// Hex nut and threaded collar, the parts that do not move.
void paintNutAndCollar(Graphics& g, Point<float> c)
{
    const float hexOuter = 44.0f;
    // Distance from the centre to the middle of a side: 44 * cos(30°) is about 38.1. The round top
    // face is sized from this, not from the corner radius, so it stays inside the flats.
    const float hexInner = hexOuter * std::cos(pi / 6.0f);
    const Point<float> light = c.translated(-30.0f, -34.0f);

    Path hex;
    for (int i = 0; i < 6; ++i)
    {
        const float a = (float)i * twoPi / 6.0f;
        const Point<float> v(c.x + hexOuter * std::cos(a), c.y + hexOuter * std::sin(a));
        if (i == 0)
            hex.startNewSubPath(v);
        else
            hex.lineTo(v);
    }
    hex.closeSubPath();

    // Soft shadow of the nut on the panel, cast down and to the right.
    for (int i = 6; i >= 0; --i)
    {
        // Seven translucent copies, from 1.084 times the nut's size down to its own, overlap to
        // about 70% black and thin out toward the edge. The offset is applied after the scaling,
        // so it is the same for each copy.
        const float grow = 1.0f + 0.014f * (float)i;
        g.setColour(Colour::fromFloatRGBA(0.0f, 0.0f, 0.0f, 0.16f));
        g.fillPath(hex, juce::AffineTransform::scale(grow, grow, c.x, c.y).translated(1.2f, 2.2f));
    }

    // Nut corners: sloped chamfers, each lit by the angle it faces.
    for (int i = 0; i < 6; ++i)
    {
        const float a0 = (float)i * twoPi / 6.0f;
        const float a1 = a0 + twoPi / 6.0f;
        const Point<float> v0(c.x + hexOuter * std::cos(a0), c.y + hexOuter * std::sin(a0));
        const Point<float> v1(c.x + hexOuter * std::cos(a1), c.y + hexOuter * std::sin(a1));
        Path facet;
        // Each facet reaches in to the centre; the top face painted later hides all but the part
        // outside its radius.
        facet.startNewSubPath(c);
        facet.lineTo(v0);
        facet.lineTo(v1);
        facet.closeSubPath();

        // The angle halfway between two corners is the direction the side faces. The cosine nears
        // 1 toward the light and -1 away from it: the upper-left side, i = 3, faces 210° against a
        // light at about 229°, so lit is 0.95 and its brightest stop 0.93, while the same stop on
        // the opposite side is 0.17.
        const float facing = (a0 + a1) * 0.5f;
        const float lit = std::cos(facing - std::atan2(light.y - c.y, light.x - c.x));
        g.setGradientFill(chromeBands(v0, v1,
                                      {{0.0f, 0.30f + 0.35f * lit},
                                       {0.45f, 0.55f + 0.40f * lit},
                                       {0.55f, 0.20f + 0.30f * lit},
                                       {1.0f, 0.35f + 0.35f * lit}}));
        g.fillPath(facet);
    }
    g.setColour(Colour(0xff0c0d0f));
    g.strokePath(hex, juce::PathStrokeType(0.9f, juce::PathStrokeType::curved));

    // Flat top face of the nut, polished: a broad sky reflection across it.
    const float faceRadius = hexInner - 1.2f;
    g.setGradientFill(chromeBands(c.translated(-faceRadius * 0.7f, -faceRadius * 0.7f),
                                  c.translated(faceRadius * 0.7f, faceRadius * 0.7f),
                                  {{0.0f, 0.95f},
                                   {0.30f, 0.78f},
                                   {0.46f, 0.40f},
                                   {0.52f, 0.16f},
                                   {0.70f, 0.32f},
                                   {1.0f, 0.62f}}));
    fillDisc(g, c, faceRadius);
    g.setColour(Colour(0x90ffffff));
    strokeCircle(g, c, faceRadius - 0.4f, 0.7f);
    g.setColour(Colour(0xc0101214));
    strokeCircle(g, c, faceRadius + 0.2f, 0.5f);

    // Threaded collar: fine concentric thread crests.
    const float collarOuter = 27.0f;
    const float collarInner = 20.5f;
    g.setColour(Colour(0x90000000));
    strokeCircle(g, c.translated(0.6f, 1.0f), collarOuter + 0.3f, 1.6f);
    g.setGradientFill(chromeBands(
        c.translated(-collarOuter, -collarOuter), c.translated(collarOuter, collarOuter),
        {{0.0f, 0.85f}, {0.35f, 0.62f}, {0.5f, 0.22f}, {0.65f, 0.45f}, {1.0f, 0.30f}}));
    g.fillPath(ring(c, collarOuter, collarInner));
    // Five crests, from radius 21.3 to 25.7, each a dark line with a light one just outside it.
    for (float r = collarInner + 0.8f; r < collarOuter - 0.4f; r += 1.1f)
    {
        g.setColour(Colour(0x55000000));
        strokeCircle(g, c, r, 0.35f);
        g.setColour(Colour(0x40ffffff));
        strokeCircle(g, c, r + 0.45f, 0.3f);
    }
    g.setColour(Colour(0xb0ffffff));
    strokeCircle(g, c, collarOuter - 0.4f, 0.6f);
}

// Plunger pushed down: smaller in a deep well, in shadow at its rim.
void paintPlungerDown(Graphics& g, Point<float> c)
{
    const float collarInner = 20.5f;

    // The well the plunger sinks into, deep while pressed.
    g.setColour(Colour(0xff050506));
    // Covers the nut's top face, which still shows through the collar's hole at this point.
    fillDisc(g, c, collarInner);

    // Plunger cap.
    const float capRadius = 17.5f;
    const Point<float> capCentre = c.translated(0.3f, 0.5f);
    g.setGradientFill(chromeBands(capCentre.translated(-capRadius, -capRadius),
                                  capCentre.translated(capRadius, capRadius),
                                  {{0.0f, 0.92f},
                                   {0.30f, 0.66f},
                                   {0.47f, 0.10f},
                                   {0.56f, 0.28f},
                                   {0.80f, 0.52f},
                                   {1.0f, 0.74f}}));
    fillDisc(g, capCentre, capRadius);

    // Dome highlight, dimmed by the collar's shadow.
    g.setGradientFill(radialStops(
        capCentre.translated(-6.0f, -7.0f), 10.0f,
        {{0.0f, Colour(0xc0ffffff)}, {3.0f, Colour(0x60ffffff)}, {10.0f, Colour(0x00ffffff)}}));
    fillDisc(g, capCentre.translated(-6.0f, -7.0f), 10.0f);
    g.setGradientFill(radialStops(capCentre, capRadius,
                                  {{0.0f, Colour(0x00000000)},
                                   {capRadius - 6.0f, Colour(0x00000000)},
                                   {capRadius - 1.0f, Colour(0x70000000)},
                                   {capRadius, Colour(0xb0000000)}}));
    fillDisc(g, capCentre, capRadius);
    g.setColour(Colour(0x50ffffff));
    strokeCircle(g, capCentre, capRadius - 1.6f, 0.5f);

    // Shadow of the collar's lip falling on the cap from the light side.
    g.saveState();
    // The clip confines the shifted ring to the cap; without it the shadow would also darken the
    // well and the collar. The ring's inner edge, radius 19.5, moves about 3.2 down and to the
    // right, so it crosses the cap only as a thin crescent at the upper left. Restoring the state
    // lifts the clip for whatever is painted next.
    Path capClip;
    capClip.addEllipse(capCentre.x - capRadius, capCentre.y - capRadius, capRadius * 2.0f,
                       capRadius * 2.0f);
    g.reduceClipRegion(capClip);
    g.setColour(Colour(0x60000000));
    g.fillPath(ring(c, collarInner + 4.0f, collarInner - 1.0f),
               juce::AffineTransform::translation(2.0f, 2.5f));
    g.restoreState();
}

// Plunger at rest: the cap stands proud of the collar, fills it almost to the
// thread and throws a short shadow on it.
void paintPlungerUp(Graphics& g, Point<float> c)
{
    const float collarInner = 20.5f;
    const float capRadius = 19.3f;

    g.setColour(Colour(0xff070708));
    fillDisc(g, c, collarInner);
    g.setColour(Colour(0x80000000));
    // Radius 19.9 shifted by about 1.9 reaches 21.8 at the lower right, 1.3 beyond the hole and
    // onto the collar. At the upper left the cap, painted next, hides it.
    fillDisc(g, c.translated(1.0f, 1.6f), capRadius + 0.6f);

    g.setGradientFill(chromeBands(c.translated(-capRadius, -capRadius),
                                  c.translated(capRadius, capRadius),
                                  {{0.0f, 0.98f},
                                   {0.30f, 0.78f},
                                   {0.47f, 0.22f},
                                   {0.56f, 0.40f},
                                   {0.80f, 0.62f},
                                   {1.0f, 0.82f}}));
    fillDisc(g, c, capRadius);

    // Dome highlight in full light, and a rim that turns away from it.
    g.setGradientFill(radialStops(
        c.translated(-6.5f, -7.5f), 11.0f,
        {{0.0f, Colour(0xf0ffffff)}, {3.0f, Colour(0x80ffffff)}, {11.0f, Colour(0x00ffffff)}}));
    fillDisc(g, c.translated(-6.5f, -7.5f), 11.0f);
    g.setGradientFill(radialStops(c, capRadius,
                                  {{0.0f, Colour(0x00000000)},
                                   {capRadius - 4.0f, Colour(0x00000000)},
                                   {capRadius - 0.8f, Colour(0x50000000)},
                                   {capRadius, Colour(0x90000000)}}));
    fillDisc(g, c, capRadius);
    g.setColour(Colour(0x70ffffff));
    strokeCircle(g, c, capRadius - 1.4f, 0.5f);
}
} // namespace

void paintFootswitch(Graphics& g, Point<float> centre, bool pressed)
{
    paintNutAndCollar(g, centre);
    if (pressed)
        paintPlungerDown(g, centre);
    else
        paintPlungerUp(g, centre);
}

// The size only places the centre. The switch keeps its 96 units, so a larger size adds margin
// instead of scaling it, and the ignored height means the image has to be square.
void paintPressedFootswitch(Graphics& g, float size, float)
{
    paintFootswitch(g, Point<float>(size * 0.5f, size * 0.5f), true);
}
} // namespace vyr::artwork

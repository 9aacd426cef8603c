// Paints the large pedal knob and the pressed footswitch and writes them as PNG
// files into the folder given on the command line.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Point;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Everything is painted at this multiple of the final size and box-filtered
// down, so that hairline detail stays smooth.
constexpr int oversampling = 4;

Image downsample(const Image& big, int factor)
{
    const int w = big.getWidth() / factor;
    const int h = big.getHeight() / factor;
    Image small(Image::ARGB, w, h, true, juce::SoftwareImageType());
    const Image::BitmapData src(big, Image::BitmapData::readOnly);
    const Image::BitmapData dst(small, Image::BitmapData::writeOnly);
    const int count = factor * factor;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx)
                {
                    // Premultiplied components average correctly.
                    const auto* p = src.getPixelPointer(x * factor + sx, y * factor + sy);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            auto* q = dst.getPixelPointer(x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = (juce::uint8)((sum[c] + count / 2) / count);
        }
    return small;
}

Path ring(Point<float> centre, float outer, float inner)
{
    Path p;
    p.addEllipse(centre.x - outer, centre.y - outer, outer * 2.0f, outer * 2.0f);
    p.addEllipse(centre.x - inner, centre.y - inner, inner * 2.0f, inner * 2.0f);
    p.setUsingNonZeroWinding(false);
    return p;
}

void fillDisc(Graphics& g, Point<float> centre, float radius)
{
    g.fillEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

void strokeCircle(Graphics& g, Point<float> centre, float radius, float thickness)
{
    g.drawEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, thickness);
}

// A radial gradient through the given (radius, colour) stops.
juce::ColourGradient radialStops(Point<float> centre, float outerRadius,
                                 std::initializer_list<std::pair<float, Colour>> stops)
{
    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = centre;
    gradient.point2 = centre.translated(outerRadius, 0.0f);
    for (const auto& [radius, colour] : stops)
        gradient.addColour(juce::jlimit(0.0f, 1.0f, radius / outerRadius), colour);
    return gradient;
}

Path wedge(Point<float> centre, float inner, float outer, float from, float to)
{
    Path p;
    p.addCentredArc(centre.x, centre.y, outer, outer, 0.0f, from, to, true);
    p.addCentredArc(centre.x, centre.y, inner, inner, 0.0f, to, from, false);
    p.closeSubPath();
    return p;
}

//==============================================================================
// The knob: every feature is round or repeats all the way round, so the image
// can be turned to any angle without a light source turning with it.
void paintKnob(Graphics& g, float size)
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

//==============================================================================
// A chrome colour seen in a reflection of a bright sky over a dark floor.
Colour chrome(float brightness)
{
    const float b = juce::jlimit(0.0f, 1.0f, brightness);
    return Colour::fromFloatRGBA(0.06f + 0.92f * b, 0.065f + 0.925f * b, 0.075f + 0.93f * b, 1.0f);
}

juce::ColourGradient chromeBands(Point<float> from, Point<float> to,
                                 std::initializer_list<std::pair<float, float>> stops)
{
    juce::ColourGradient gradient;
    gradient.isRadial = false;
    gradient.point1 = from;
    gradient.point2 = to;
    for (const auto& [at, brightness] : stops)
        gradient.addColour(at, chrome(brightness));
    return gradient;
}

// The footswitch from above, with its plunger held down: hex nut, threaded
// collar and a domed chrome cap sunk into the collar.
void paintFootswitch(Graphics& g, float size)
{
    const Point<float> c(size * 0.5f, size * 0.5f);
    const float hexOuter = 44.0f;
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
        facet.startNewSubPath(c);
        facet.lineTo(v0);
        facet.lineTo(v1);
        facet.closeSubPath();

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
    for (float r = collarInner + 0.8f; r < collarOuter - 0.4f; r += 1.1f)
    {
        g.setColour(Colour(0x55000000));
        strokeCircle(g, c, r, 0.35f);
        g.setColour(Colour(0x40ffffff));
        strokeCircle(g, c, r + 0.45f, 0.3f);
    }
    g.setColour(Colour(0xb0ffffff));
    strokeCircle(g, c, collarOuter - 0.4f, 0.6f);

    // The well the plunger sinks into, deep while pressed.
    g.setColour(Colour(0xff050506));
    fillDisc(g, c, collarInner);

    // Plunger cap, pushed down: smaller in the well, in shadow at its rim.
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
    Path capClip;
    capClip.addEllipse(capCentre.x - capRadius, capCentre.y - capRadius, capRadius * 2.0f,
                       capRadius * 2.0f);
    g.reduceClipRegion(capClip);
    g.setColour(Colour(0x60000000));
    g.fillPath(ring(c, collarInner + 4.0f, collarInner - 1.0f),
               juce::AffineTransform::translation(2.0f, 2.5f));
    g.restoreState();
}

Image render(int size, void (*painter)(Graphics&, float))
{
    Image big(Image::ARGB, size * oversampling, size * oversampling, true,
              juce::SoftwareImageType());
    {
        Graphics g(big);
        g.addTransform(juce::AffineTransform::scale((float)oversampling));
        painter(g, (float)size);
    }
    return downsample(big, oversampling);
}

bool writePng(const Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vyr_artwork <output folder>\n";
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const struct
    {
        const char* fileName;
        int size;
        void (*painter)(Graphics&, float);
    } outputs[] = {
        {"QAT_PEDALS_OD_KNOB.png", 121, paintKnob},
        {"QAT_PEDALS_CMP_TOGGLE.png", 96, paintFootswitch},
    };

    for (const auto& output : outputs)
    {
        const juce::File file = folder.getChildFile(output.fileName);
        if (!writePng(render(output.size, output.painter), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}

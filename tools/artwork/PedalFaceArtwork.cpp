/*
 * Paints the whole pedal face in the editor's own units, then roughens the finished image with a
 * fine grain. paintPedalFace sets one scale for everything and works from back to front: backdrop,
 * enclosure, screws and header, then the printed scales, the LED seat, the footswitch and the
 * logotype. Positions come from the layout constants, which have to agree with where the editor
 * places its live controls, since those are drawn over this picture. Text uses the shared
 * typefaces, so they must be loaded before painting starts. finishPedalFace runs afterwards on the
 * image at its final size.
 */
#include "PedalFaceArtwork.h"

#include "ArtworkFonts.h"
#include "ArtworkPainting.h"
#include "FootswitchArtwork.h"
#include "LedArtwork.h"

#include <cmath>

namespace vyr::artwork
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Point;
using juce::Rectangle;

// Coordinates in the painters below are in these units. The 1024 x 1056 output is twice as large
// both ways, so one unit becomes two pixels.
constexpr float windowWidth = 512.0f;
constexpr float windowHeight = 528.0f;

// Where the editor puts the controls this face is drawn for.
namespace layout
{
constexpr float headerHeight = 64.0f;
const Rectangle<float> infoHitArea(16.0f, 0.0f, 128.0f, 64.0f);
// The drive and freq centres are about 102 units apart and each printed scale reaches 49 out,
// which leaves only some 4 units between the two scales. Moving a knob closer makes them collide.
const Point<float> driveKnob(192.0f, 144.0f);
const Point<float> amountKnob(320.0f, 144.0f);
const Point<float> freqKnob(256.0f, 224.0f);
const Point<float> led(256.0f, 320.0f);
const Rectangle<float> footswitch(232.0f, 344.0f, 48.0f, 48.0f);
constexpr float inputMeterCentreX = 68.0f;
constexpr float outputMeterCentreX = 444.0f;
constexpr float meterTop = 176.0f;
constexpr float meterHeight = 176.0f;
constexpr float gainRangeDb = 30.0f;
// The framework's default rotary arc, either side of twelve o'clock.
constexpr float knobArc = 0.8f * pi;
} // namespace layout

const Rectangle<float> enclosure(6.0f, 70.0f, 500.0f, 452.0f);
constexpr float enclosureCorner = 24.0f;
// Taken off both the outline and its corner radius, 24 down to 16, so the inner and outer curves
// stay concentric.
constexpr float filletWidth = 8.0f;

const Colour backdrop(0xff0d0d0f);
const Colour paint(0xff3a252e);
const Colour printInk(0xfff2f0e9);
const Colour accent(0xffd368ac);

void fillRounded(Graphics& g, Rectangle<float> r, float corner)
{
    g.fillRoundedRectangle(r, juce::jmax(0.0f, corner));
}

//==============================================================================
void paintBackdrop(Graphics& g)
{
    g.fillAll(backdrop);
}

// A dark anodised plate the preset bar sits on: brushed across, with a rolled
// lower edge.
void paintHeaderPlate(Graphics& g)
{
    const Rectangle<float> plate(0.0f, 0.0f, windowWidth, layout::headerHeight);
    g.setGradientFill(juce::ColourGradient::vertical(Colour(0xff222226), plate.getY(),
                                                     Colour(0xff161619), plate.getBottom()));
    g.fillRect(plate);

    // The fixed seed gives the same brushing on every run.
    juce::Random random(0xb2u);
    for (float y = 0.25f; y < plate.getBottom() - 2.0f; y += 0.5f)
    {
        const float v = random.nextFloat();
        // One random value picks both the tint and its strength, fading to nothing at 0.5: 0.9
        // gives white at alpha 0.0072, 0.1 gives black at 0.02. Dark streaks are nearly three
        // times as strong as light ones.
        g.setColour(v > 0.5f ? Colour::fromFloatRGBA(1.0f, 1.0f, 1.0f, 0.018f * (v - 0.5f))
                             : Colour::fromFloatRGBA(0.0f, 0.0f, 0.0f, 0.05f * (0.5f - v)));
        g.fillRect(0.0f, y, windowWidth, 0.5f);
    }

    g.setColour(Colour(0x14ffffff));
    g.fillRect(0.0f, 0.0f, windowWidth, 0.5f);
    g.setColour(Colour(0x0effffff));
    g.fillRect(0.0f, plate.getBottom() - 2.5f, windowWidth, 0.5f);
    g.setColour(Colour(0xff09090a));
    g.fillRect(0.0f, plate.getBottom() - 1.0f, windowWidth, 1.0f);
}

// Maker above product, left-aligned inside the info hit area and clear of
// the preset bar.
void paintWordmark(Graphics& g)
{
    const auto& fonts = artworkFonts();
    const auto area = layout::infoHitArea;
    const float left = area.getX() + 14.0f;

    g.setFont(fontOf(fonts.medium, 11.0f, 0.14f));
    g.setColour(printInk.withAlpha(0.55f));
    g.drawText("Halvex", Rectangle<float>(left + 1.0f, 12.0f, 100.0f, 12.0f),
               juce::Justification::centredLeft, false);

    g.setFont(fontOf(fonts.jostBlack, 27.0f, 0.06f));
    g.setColour(Colour(0x80000000));
    g.drawText("VYR", Rectangle<float>(left, 23.8f, 100.0f, 28.0f),
               juce::Justification::centredLeft, false);
    g.setColour(printInk);
    g.drawText("VYR", Rectangle<float>(left, 23.0f, 100.0f, 28.0f),
               juce::Justification::centredLeft, false);
}

//==============================================================================
// A die-cast box: soft shadow on the backdrop, a rounded fillet lit from above
// and a flat painted top.
void paintEnclosure(Graphics& g)
{
    for (int i = 8; i >= 1; --i)
    {
        // Eight layers at 9% add up to about 53% black next to the box. The widest grows by 8.8
        // and drops by 4.64, so its top edge lies at 65.84, just below the header, while its sides
        // run off the window.
        const float grow = (float)i * 1.1f;
        g.setColour(Colour::fromFloatRGBA(0.0f, 0.0f, 0.0f, 0.09f));
        fillRounded(g, enclosure.expanded(grow).translated(0.0f, 2.0f + grow * 0.3f),
                    enclosureCorner + grow);
    }

    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float)i / (float)steps;
        // Across the fillet the surface turns from facing out to facing up.
        const float slope = std::cos(t * pi * 0.5f);
        // Each pass covers all but a rim a third of a unit wide of the one before, so the passes
        // must run from the outside in. At t = 0 the slope is 1 and the tints are strongest;
        // halfway it is 0.71, giving brighter(0.64) at the top and darker(1.13) at the bottom; at
        // the inner edge it reaches zero and leaves the plain paint.
        const auto r = enclosure.reduced(t * filletWidth);
        const auto top = paint.brighter(0.9f * slope).withMultipliedSaturation(1.0f - 0.3f * slope);
        const auto bottom = paint.darker(1.6f * slope);
        juce::ColourGradient gradient(top, r.getX(), r.getY(), bottom,
                                      r.getX() + r.getWidth() * 0.2f, r.getBottom(), false);
        gradient.addColour(0.5, paint.darker(0.15f * slope));
        g.setGradientFill(gradient);
        fillRounded(g, r, enclosureCorner - t * filletWidth);
    }

    const auto face = enclosure.reduced(filletWidth);
    const float faceCorner = enclosureCorner - filletWidth;
    g.setGradientFill(
        juce::ColourGradient(paint.brighter(0.12f), face.getX(), face.getY(), paint.darker(0.22f),
                             face.getX() + face.getWidth() * 0.3f, face.getBottom(), false));
    fillRounded(g, face, faceCorner);

    // Broad soft sheen where the light falls on the paint.
    g.setGradientFill(radialStops(Point<float>(170.0f, 120.0f), 360.0f,
                                  {{0.0f, Colour(0x10ffffff)}, {360.0f, Colour(0x00ffffff)}}));
    fillRounded(g, face, faceCorner);

    g.setColour(Colour(0x28ffffff));
    g.drawRoundedRectangle(enclosure.reduced(0.6f), enclosureCorner - 0.6f, 0.6f);
    g.setColour(Colour(0xff050506));
    g.drawRoundedRectangle(enclosure, enclosureCorner, 0.8f);
}

// Countersunk cross-head screws holding the top on.
void paintScrew(Graphics& g, Point<float> c, float turn)
{
    const float r = 5.2f;
    g.setGradientFill(
        radialStops(c.translated(0.3f, 0.6f), r + 2.5f,
                    {{r - 0.5f, Colour(0xa0000000)}, {r + 2.5f, Colour(0x00000000)}}));
    fillDisc(g, c.translated(0.3f, 0.6f), r + 2.5f);

    g.setGradientFill(chromeBands(c.translated(-r, -r), c.translated(r, r),
                                  {{0.0f, 0.85f}, {0.45f, 0.55f}, {0.55f, 0.30f}, {1.0f, 0.45f}}));
    fillDisc(g, c, r);
    g.setColour(Colour(0x70ffffff));
    strokeCircle(g, c, r - 0.5f, 0.45f);
    g.setColour(Colour(0xff0a0a0b));
    strokeCircle(g, c, r, 0.5f);

    juce::Path cross;
    // Both bars go into one path, so their overlap is filled once and the translucent highlight
    // does not double up in the middle.
    cross.addRoundedRectangle(c.x - 3.4f, c.y - 0.7f, 6.8f, 1.4f, 0.5f);
    cross.addRoundedRectangle(c.x - 0.7f, c.y - 3.4f, 1.4f, 6.8f, 0.5f);
    const auto spin = juce::AffineTransform::rotation(turn, c.x, c.y);
    g.setColour(Colour(0x50ffffff));
    // The shift comes after the rotation, so the highlight falls to the lower right whatever the
    // screw's turn.
    g.fillPath(cross, spin.translated(0.3f, 0.4f));
    g.setColour(Colour(0xff121315));
    g.fillPath(cross, spin);
}

void paintScrews(Graphics& g)
{
    // An inset of 18 puts the screws at x 24 and 488, y 88 and 504. Each centre is about 8.5 from
    // the centre of the face's corner curve; adding the head's 5.2 gives 13.7, inside the curve's
    // radius of 16.
    const auto face = enclosure.reduced(filletWidth + 10.0f);
    paintScrew(g, face.getTopLeft(), 0.3f);
    paintScrew(g, face.getTopRight(), 1.1f);
    paintScrew(g, face.getBottomLeft(), 0.7f);
    paintScrew(g, face.getBottomRight(), 0.1f);
}

//==============================================================================
// Print with a faint shadow above and light below, so it reads as sunk in
// the paint.
void drawEngraved(Graphics& g, const juce::String& text, const juce::Font& font,
                  Rectangle<float> area, juce::Justification justification, float alpha)
{
    g.setFont(font);
    g.setColour(Colour(0x70000000));
    g.drawText(text, area.translated(0.0f, -0.5f), justification, false);
    g.setColour(Colour(0x16ffffff));
    g.drawText(text, area.translated(0.0f, 0.6f), justification, false);
    g.setColour(printInk.withAlpha(alpha));
    g.drawText(text, area, justification, false);
}

// The channel the fader's thumb rides in, around the meter, with a dB scale
// either side (the fader itself draws the thumb and the caption below).
void paintFaderSlot(Graphics& g, float cx, bool numbersOnLeft)
{
    const float top = layout::meterTop;
    const float bottom = layout::meterTop + layout::meterHeight;
    const auto channel = Rectangle<float>(cx - 7.0f, top - 9.0f, 14.0f, bottom - top + 18.0f);

    g.setColour(Colour(0x24ffffff));
    // Slightly larger and lower than the channel, and painted before it, so only a lit rim at the
    // sides and bottom stays visible.
    fillRounded(g, channel.translated(0.0f, 0.8f).expanded(0.6f), 7.6f);
    g.setColour(Colour(0xff0a0a0b));
    fillRounded(g, channel, 7.0f);
    g.setGradientFill(juce::ColourGradient::vertical(Colour(0xa0000000), channel.getY(),
                                                     Colour(0x00000000), channel.getY() + 10.0f));
    fillRounded(g, channel, 7.0f);
    g.setGradientFill(juce::ColourGradient::horizontal(Colour(0x00ffffff), channel.getX(),
                                                       Colour(0x10ffffff), channel.getRight()));
    fillRounded(g, channel.reduced(0.8f), 6.2f);

    const auto& fonts = artworkFonts();
    const auto numberFont = fontOf(fonts.medium, 8.5f, 0.03f);
    for (int db = -30; db <= 30; db += 6)
    {
        // Maps +30 dB to the top of the meter, 0 to its middle and -30 to its bottom, since y
        // grows downward. For +12 dB: 176 + 176 * (0.5 - 0.2) = 228.8.
        const float y =
            top + layout::meterHeight * (0.5f - (float)db / (2.0f * layout::gainRangeDb));
        // True for -24, -12, 0, 12 and 24. The ends of the range are not multiples of 12, so they
        // get short ticks and no number.
        const bool major = db % 12 == 0;
        const float length = db == 0 ? 7.5f : (major ? 6.0f : 3.5f);
        for (float side : {-1.0f, 1.0f})
        {
            const float inner = cx + side * 14.0f;
            const float outer = inner + side * length;
            g.setColour(Colour(0x60000000));
            // On the left side the outer end has the smaller x, so the minimum and the absolute
            // difference keep the rectangle's width positive. With cx = 68, the left zero tick
            // starts at 46.5 and is 7.5 wide.
            g.fillRect(juce::jmin(inner, outer), y - 0.2f, std::abs(outer - inner), 1.1f);
            g.setColour(printInk.withAlpha(major ? 0.75f : 0.45f));
            g.fillRect(juce::jmin(inner, outer), y - 0.5f, std::abs(outer - inner), 1.0f);
        }
        if (major && std::abs(db) < 30)
        {
            // A true minus sign, as wide as the plus.
            const juce::String sign =
                db > 0 ? "+" : (db < 0 ? juce::String::fromUTF8("\xe2\x88\x92") : "");
            const juce::String text = sign + juce::String(std::abs(db));
            // The box starts beyond the longest tick, which ends 21.5 from the centre, and the
            // text is aligned toward the scale.
            const auto box = numbersOnLeft ? Rectangle<float>(cx - 52.0f, y - 5.0f, 28.0f, 10.0f)
                                           : Rectangle<float>(cx + 24.5f, y - 5.0f, 28.0f, 10.0f);
            drawEngraved(g, text, numberFont, box,
                         numbersOnLeft ? juce::Justification::centredRight
                                       : juce::Justification::centredLeft,
                         0.7f);
        }
    }
}

//==============================================================================
// Printed scale round a big knob, over the framework's default rotary arc.
void paintKnobScale(Graphics& g, Point<float> c)
{
    constexpr int ticks = 11;
    for (int i = 0; i < ticks; ++i)
    {
        // Dividing by ticks - 1 puts a tick on both ends of the arc: -144° for the first, 0 for
        // the sixth, +144° for the last, 28.8° apart.
        const float a = -layout::knobArc + 2.0f * layout::knobArc * (float)i / (float)(ticks - 1);
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const float inner = major ? 43.5f : 44.5f;
        const float outer = major ? 49.0f : 47.5f;
        // Angles count clockwise from twelve o'clock; with y growing downward, 0 gives (0, -1),
        // straight up.
        const Point<float> dir(std::sin(a), -std::cos(a));
        juce::Line<float> line(c + dir * inner, c + dir * outer);
        g.setColour(Colour(0x60000000));
        g.drawLine(line, major ? 1.6f : 1.3f);
        g.setColour(printInk.withAlpha(major ? 0.8f : 0.5f));
        g.drawLine(juce::Line<float>(line.getStart().translated(0.0f, -0.4f),
                                     line.getEnd().translated(0.0f, -0.4f)),
                   major ? 1.2f : 0.9f);
    }
}

void paintKnobLabel(Graphics& g, const juce::String& text, Point<float> at)
{
    const auto font = fontOf(artworkFonts().bold, 10.0f, 0.18f);
    drawEngraved(g, text, font, Rectangle<float>(at.x - 40.0f, at.y - 6.0f, 80.0f, 12.0f),
                 juce::Justification::centred, 0.9f);
}

void paintKnobs(Graphics& g)
{
    paintKnobScale(g, layout::driveKnob);
    paintKnobScale(g, layout::amountKnob);
    paintKnobScale(g, layout::freqKnob);
    // The arc leaves 72° free at the bottom of each scale, and 45 units below the centre the label
    // sits in that gap.
    paintKnobLabel(g, "DRIVE", layout::driveKnob.translated(0.0f, 45.0f));
    paintKnobLabel(g, "AMOUNT", layout::amountKnob.translated(0.0f, 45.0f));
    paintKnobLabel(g, "FREQ", layout::freqKnob.translated(0.0f, 45.0f));
}

//==============================================================================
// The footswitch at rest in a shallow counterbore, lit from the top left like
// the switch itself; the pressed bitmap covers it while the switch is held.
void paintFootswitchSeat(Graphics& g)
{
    const auto c = layout::footswitch.getCentre();
    const float bore = 26.0f;

    g.setColour(Colour(0x2effffff));
    fillDisc(g, c.translated(0.5f, 0.9f), bore + 0.6f);
    g.setColour(paint.darker(0.9f));
    fillDisc(g, c, bore);
    // The wall of the bore shades the floor on the side facing the light.
    g.setGradientFill(radialStops(c.translated(2.2f, 3.0f), bore + 2.0f,
                                  {{bore - 6.0f, Colour(0x00000000)},
                                   {bore - 1.5f, Colour(0x66000000)},
                                   {bore + 2.0f, Colour(0xc0000000)}}));
    // The gradient's centre lies about 3.7 down and to the right of the bore's. The upper-left
    // edge is therefore 29.7 from it, where the shade is darkest, and the lower-right edge only
    // 22.3, where it is much weaker.
    fillDisc(g, c, bore);
    g.setColour(Colour(0xff0b0506));
    strokeCircle(g, c, bore - 0.2f, 0.6f);

    // Undoes the transform below when the function returns; otherwise the logotype painted next
    // would come out half size and displaced.
    juce::Graphics::ScopedSaveState save(g);
    // The bitmap is 96 units across for a 48-unit button.
    const float scale = layout::footswitch.getWidth() / 96.0f;
    // Scales first, then moves: the switch's centre (48, 48) becomes (24, 24) and lands on (256,
    // 368), the middle of the bore. The nut's corners then reach 22 units out, within the bore's
    // 26.
    g.addTransform(juce::AffineTransform::scale(scale).translated(layout::footswitch.getX(),
                                                                  layout::footswitch.getY()));
    paintFootswitch(g, Point<float>(48.0f, 48.0f), false);
}

// The product's name printed across the lower face, with a short accent rule.
void paintLogotype(Graphics& g)
{
    const auto font = fontOf(artworkFonts().jostBlack, 42.0f, 0.1f);
    const Rectangle<float> area(106.0f, 436.0f, 300.0f, 48.0f);
    drawEngraved(g, "VYR", font, area, juce::Justification::centred, 0.92f);

    const Rectangle<float> rule(242.0f, area.getBottom() + 2.0f, 28.0f, 2.0f);
    g.setColour(Colour(0x50000000));
    g.fillRoundedRectangle(rule.translated(0.0f, -0.5f), 1.0f);
    g.setColour(accent);
    g.fillRoundedRectangle(rule, 1.0f);
}
} // namespace

void paintPedalFace(Graphics& g, float width, float height)
{
    g.addTransform(juce::AffineTransform::scale(width / windowWidth, height / windowHeight));
    paintBackdrop(g);
    paintEnclosure(g);
    paintScrews(g);
    paintHeaderPlate(g);
    paintWordmark(g);
    paintFaderSlot(g, layout::inputMeterCentreX, true);
    paintFaderSlot(g, layout::outputMeterCentreX, false);
    paintKnobs(g);
    paintLedSeat(g, layout::led);
    paintFootswitchSeat(g);
    paintLogotype(g);
}

juce::Image finishPedalFace(const juce::Image& painted)
{
    // The backdrop fills the whole image with an opaque colour, so dropping the alpha channel
    // loses nothing. Converting from ARGB also makes a new image, which leaves the caller's pixels
    // alone; an image already in RGB would be shared and changed in place.
    auto image = painted.convertedToFormat(juce::Image::RGB);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readWrite);
    // A fixed seed and a fixed pixel order make the grain repeat exactly from run to run.
    juce::Random random(0x9a1au);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            auto colour = data.getPixelColour(x, y);
            // At most 0.011 either way, or about 2.8 of 255 levels. One value serves all three
            // channels, so the grain changes brightness and hardly touches the hue. Added before
            // the image was filtered down, it would be largely averaged away.
            const float grain = (random.nextFloat() - 0.5f) * 0.022f;
            const auto lift = [grain](juce::uint8 c)
            {
                // The limit has to come before the narrowing cast: 254 with a grain of 0.010
                // rounds to 257, which would wrap to 1 and leave a dark speck in a bright area.
                return (juce::uint8)juce::jlimit(0, 255,
                                                 juce::roundToInt((float)c + grain * 255.0f));
            };
            data.setPixelColour(
                x, y,
                Colour(lift(colour.getRed()), lift(colour.getGreen()), lift(colour.getBlue())));
        }
    return image;
}
} // namespace vyr::artwork

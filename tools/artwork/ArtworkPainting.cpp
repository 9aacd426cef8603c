/*
 * Renders artwork larger than needed and averages it down, which smooths its edges, and writes the
 * result as PNG. A painter passed to render() works in final-size coordinates, because the scale
 * is already on the Graphics it receives. The other functions supply the shapes, gradients and
 * metal greys that such a painter can draw with.
 */
#include "ArtworkPainting.h"

namespace vyr::artwork
{
// Each result pixel is the mean of a factor by factor square of source pixels. Sizes divide as
// integers, so leftover edge pixels are dropped: a width of 10 with factor 4 gives 2, and the last
// two columns go unused. The source must be ARGB, since four bytes are read for each pixel.
juce::Image downsample(const juce::Image& big, int factor)
{
    const int w = big.getWidth() / factor;
    const int h = big.getHeight() / factor;
    juce::Image small(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    const juce::Image::BitmapData src(big, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst(small, juce::Image::BitmapData::writeOnly);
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
            // Adding half the count rounds to nearest where plain division would darken the image:
            // with factor 2, a sum of 7 gives (7 + 2) / 4 = 2, not 1.
            for (int c = 0; c < 4; ++c)
                q[c] = (juce::uint8)((sum[c] + count / 2) / count);
        }
    return small;
}

juce::Image render(int width, int height, Painter painter)
{
    juce::Image big(juce::Image::ARGB, width * oversampling, height * oversampling, true,
                    juce::SoftwareImageType());
    {
        // The inner block ends the Graphics before downsample() reads the pixels.
        juce::Graphics g(big);
        g.addTransform(juce::AffineTransform::scale((float)oversampling));
        painter(g, (float)width, (float)height);
    }
    return downsample(big, oversampling);
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // FileOutputStream opens an existing file at its end, so without this the new image would be
    // appended to the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}

juce::Path ring(juce::Point<float> centre, float outer, float inner)
{
    juce::Path p;
    p.addEllipse(centre.x - outer, centre.y - outer, outer * 2.0f, outer * 2.0f);
    p.addEllipse(centre.x - inner, centre.y - inner, inner * 2.0f, inner * 2.0f);
    // Both ellipses wind the same way, so the non-zero rule would fill the hole. Under even-odd
    // the inner disc is covered twice and stays empty.
    p.setUsingNonZeroWinding(false);
    return p;
}

juce::Path wedge(juce::Point<float> centre, float inner, float outer, float from, float to)
{
    juce::Path p;
    p.addCentredArc(centre.x, centre.y, outer, outer, 0.0f, from, to, true);
    // Runs backwards and starts no new sub-path, so a straight edge joins it to the end of the
    // outer arc; closing the path adds the other edge. Angles are in radians, clockwise from the
    // top.
    p.addCentredArc(centre.x, centre.y, inner, inner, 0.0f, to, from, false);
    p.closeSubPath();
    return p;
}

void fillDisc(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

void strokeCircle(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness)
{
    // The line is centred on the radius: radius 10 with thickness 2 covers 9 to 11.
    g.drawEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, thickness);
}

juce::ColourGradient radialStops(juce::Point<float> centre, float outerRadius,
                                 std::initializer_list<std::pair<float, juce::Colour>> stops)
{
    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = centre;
    gradient.point2 = centre.translated(outerRadius, 0.0f);
    // Stops are given as radii and turned into fractions: with an outer radius of 200, a stop at
    // 50 lands at 0.25. Those beyond the outer radius are held at 1, and the outer radius must not
    // be zero.
    for (const auto& [radius, colour] : stops)
        gradient.addColour(juce::jlimit(0.0f, 1.0f, radius / outerRadius), colour);
    return gradient;
}

juce::Colour chrome(float brightness)
{
    const float b = juce::jlimit(0.0f, 1.0f, brightness);
    // Runs from a near-black (0.06, 0.065, 0.075) to a near-white (0.98, 0.99, 1.005), with a
    // slight blue cast throughout. The conversion to bytes holds the blue at full.
    return juce::Colour::fromFloatRGBA(0.06f + 0.92f * b, 0.065f + 0.925f * b, 0.075f + 0.93f * b,
                                       1.0f);
}

juce::ColourGradient chromeBands(juce::Point<float> from, juce::Point<float> to,
                                 std::initializer_list<std::pair<float, float>> stops)
{
    juce::ColourGradient gradient;
    gradient.isRadial = false;
    gradient.point1 = from;
    gradient.point2 = to;
    // Positions are already fractions from 0 to 1 along the line and go in unclamped, unlike in
    // radialStops(); chrome() clamps only the brightness.
    for (const auto& [at, brightness] : stops)
        gradient.addColour(at, chrome(brightness));
    return gradient;
}
} // namespace vyr::artwork

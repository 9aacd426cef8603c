/*
 * Paints panels and shadows into off-screen images and checks both the pixels and how much work
 * was reused. Shadows and finished panels live in two caches shared by the whole process, so the
 * cache tests either clear them or compare counts before and after a paint. A renderer that counts
 * its calls shows that a repeated panel costs one image draw. The blur functions are tested
 * directly at the end.
 */
#include "interface_kit/look/PanelRenderer.h"
#include "interface_kit/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace halvex::ui;

TEST(PanelRenderer, StyleFactories)
{
    const auto d = defaultPanelStyle();
    EXPECT_EQ(d.outer.colour.getARGB(), 0x7a000000u);
    EXPECT_EQ(d.outer.blur, 52);
    EXPECT_EQ(d.outer.spread, 8.0f);
    EXPECT_EQ(d.outer.offsetY, 16.0f);
    EXPECT_EQ(d.inner.colour.getARGB(), 0x3b000000u);
    EXPECT_EQ(d.inner.blur, 32);
    EXPECT_EQ(d.fillTop.getARGB(), 0xde0f0f12u);
    EXPECT_EQ(d.fillBottom.getARGB(), 0xd1030305u);
    EXPECT_EQ(d.outline.getARGB(), 0x33ffffffu);
    EXPECT_EQ(d.topHighlight.getARGB(), 0x1affffffu);
    EXPECT_EQ(d.bottomShade.getARGB(), 0x3d000000u);
    EXPECT_EQ(d.cornerRadius, 18.0f);

    const auto s = makePanelStyle(palette::surface);
    EXPECT_EQ(s.inner.colour.getARGB(), 0x246e6e6eu);
    EXPECT_EQ(s.fillTop.getARGB(), 0xe6646464u);
    EXPECT_EQ(s.fillBottom.getARGB(), 0xd63d3d3du);
    EXPECT_EQ(s.outer.colour.getARGB(), 0x4c000000u);
    EXPECT_EQ(s.outer.blur, 36);
    EXPECT_EQ(s.inner.blur, 24);
    EXPECT_EQ(s.outline.getARGB(), 0x2effffffu);

    // A default-constructed PanelStyle is not the same as defaultPanelStyle(): its inner blur is
    // 28 rather than 32, and its outer shadow is fully transparent until a colour is set.
    const PanelStyle declared;
    EXPECT_EQ(declared.outer.blur, 52);
    EXPECT_EQ(declared.inner.blur, 28);
    EXPECT_EQ(declared.outer.colour.getAlpha(), 0);
}

juce::Image paintPanel(int width, int height, const PanelStyle& style)
{
    // Cleared to transparent, so a pixel the panel leaves alone reads as alpha 0.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    drawPanel(g, image.getBounds().toFloat(), style);
    return image;
}

TEST(PanelRenderer, ShadowsAreRenderedOncePerShape)
{
    // Starts from empty caches, so an entry left by another test cannot hide a new render in the
    // counts below.
    clearPanelCaches();
    const auto style = defaultPanelStyle();
    paintPanel(173, 91, style);
    const auto afterFirst = shadowCacheSize();
    paintPanel(173, 91, style);
    EXPECT_EQ(shadowCacheSize(), afterFirst);
    paintPanel(174, 91, style);
    // One pixel more in width needs a new outer and a new inner shadow, hence two entries.
    EXPECT_EQ(shadowCacheSize(), afterFirst + 2);

    auto noOuter = style;
    // A fully transparent outer shadow is not rendered, so the new width adds only its inner
    // shadow: 2 + 1 = 3.
    noOuter.outer.colour = noOuter.outer.colour.withAlpha(0.0f);
    paintPanel(175, 91, noOuter);
    EXPECT_EQ(shadowCacheSize(), afterFirst + 3);

    // A panel of no width still asks for an image one pixel wide.
    const auto& narrow = getShadowImage(0, 10, 4.0f, juce::Colours::black, 1);
    // A blur of 1 is raised to 2, which gives a margin of 2 * 2 + 6 = 10 on each side and a 21 by
    // 30 image. The request with blur 2 below therefore returns the very same cached image.
    EXPECT_EQ(narrow.getWidth(), 1 + 2 * (2 * 2 + 6));
    EXPECT_EQ(narrow.getHeight(), 10 + 2 * (2 * 2 + 6));
    EXPECT_EQ(&getShadowImage(0, 10, 4.0f, juce::Colours::black, 2), &narrow);
}

// Counts what a paint asks of the software renderer.
struct CountingRenderer : juce::LowLevelGraphicsSoftwareRenderer
{
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
    int images = 0, fills = 0;
    // Each override counts and then calls the base, so the image still receives real pixels to
    // compare.
    void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
    {
        ++images;
        LowLevelGraphicsSoftwareRenderer::drawImage(image, t);
    }
    void fillPath(const juce::Path& path, const juce::AffineTransform& t) override
    {
        ++fills;
        LowLevelGraphicsSoftwareRenderer::fillPath(path, t);
    }
    // Both fillRect overloads are overridden: one alone would hide the other and leave its calls
    // uncounted.
    void fillRect(const juce::Rectangle<float>& r) override
    {
        ++fills;
        LowLevelGraphicsSoftwareRenderer::fillRect(r);
    }
    void fillRect(const juce::Rectangle<int>& r, bool replace) override
    {
        ++fills;
        LowLevelGraphicsSoftwareRenderer::fillRect(r, replace);
    }
};

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(PanelRenderer, AnUnchangedPanelIsOneImageDraw)
{
    auto style = makePanelStyle(palette::surface);
    style.cornerRadius = 12.0f;
    // This first paint fills the caches; the counts taken after it must not grow when the same
    // panel is painted again.
    const auto first = paintPanel(406, 372, style);
    const auto panels = finishedPanelCacheSize();
    const auto shadows = shadowCacheSize();

    juce::Image image(juce::Image::ARGB, 406, 372, true, juce::SoftwareImageType());
    CountingRenderer renderer(image);
    {
        juce::Graphics g(renderer);
        drawPanel(g, image.getBounds().toFloat(), style);
    }
    EXPECT_EQ(renderer.images, 1);
    EXPECT_EQ(renderer.fills, 0);
    EXPECT_EQ(finishedPanelCacheSize(), panels);
    EXPECT_EQ(shadowCacheSize(), shadows);
    EXPECT_TRUE(samePixels(image, first));
}

TEST(PanelRenderer, FinishedPanelsAreKeptPerSizeStyleOffsetAndScale)
{
    clearPanelCaches();
    const auto style = defaultPanelStyle();
    auto other = style;
    other.fillTop = juce::Colour(0xff203040u);
    const auto before = finishedPanelCacheSize();
    paintPanel(151, 77, style);
    paintPanel(151, 78, style);
    paintPanel(151, 77, other);
    EXPECT_EQ(finishedPanelCacheSize(), before + 3);

    // The same panel further along draws the same pixels there.
    juce::Image shifted(juce::Image::ARGB, 171, 97, true);
    {
        juce::Graphics g(shifted);
        drawPanel(g, {20.0f, 20.0f, 151.0f, 77.0f}, style);
    }
    EXPECT_EQ(finishedPanelCacheSize(), before + 3);
    // Clipping cuts out the panel's own rectangle, so both images are 151 by 77 and can be
    // compared pixel by pixel.
    EXPECT_TRUE(samePixels(shifted.getClippedImage({20, 20, 151, 77}), paintPanel(151, 77, style)));

    // Half a pixel along, or twice the pixel scale, is a panel of its own.
    juce::Image image(juce::Image::ARGB, 400, 200, true);
    juce::Graphics g(image);
    drawPanel(g, {0.5f, 0.0f, 151.0f, 77.0f}, style);
    EXPECT_EQ(finishedPanelCacheSize(), before + 4);
    g.addTransform(juce::AffineTransform::scale(2.0f));
    // At twice the scale the panel covers 302 by 154 pixels, so x = 151 below is in its middle.
    drawPanel(g, {0.0f, 0.0f, 151.0f, 77.0f}, style);
    EXPECT_EQ(finishedPanelCacheSize(), before + 5);
    // Sharp at the finer scale: the outline's top edge is a single bright row.
    EXPECT_GT(image.getPixelAt(151, 1).getBrightness(), image.getPixelAt(151, 4).getBrightness());
}

TEST(PanelRenderer, NothingIsDrawnOutsideTheRoundedShape)
{
    const auto image = paintPanel(120, 80, defaultPanelStyle());
    // With a corner radius of 18 the arc's centre is (18, 18). Pixel (2, 2) has its own centre
    // 15.5 away on both axes, about 21.9 in all, so it lies outside the curve.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{119, 0}, std::pair{0, 79}, std::pair{119, 79},
                        std::pair{2, 2}})
        EXPECT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
    EXPECT_GT(image.getPixelAt(60, 40).getAlpha(), 200);
    // The fill darkens towards the bottom, the outline is lighter than the fill.
    EXPECT_GT(image.getPixelAt(60, 1).getBrightness(), image.getPixelAt(60, 40).getBrightness());
}

TEST(PanelRenderer, ShadowImagesAreBlurredRoundedRectangles)
{
    const auto image = renderShadowImage(40, 20, 6.0f, juce::Colours::black.withAlpha(0.5f), 8);
    // Here m is 22, so the image is 84 by 64 and the rectangle starts at (22, 22).
    const int m = 2 * 8 + 6;
    ASSERT_EQ(image.getWidth(), 40 + 2 * m);
    ASSERT_EQ(image.getHeight(), 20 + 2 * m);
    const int cx = image.getWidth() / 2, cy = image.getHeight() / 2;
    EXPECT_NEAR(image.getPixelAt(cx, cy).getAlpha(), 128, 3);
    // Soft edges, symmetric, fading to nothing at the margins.
    EXPECT_GT(image.getPixelAt(m, cy).getAlpha(), 0);
    EXPECT_LT(image.getPixelAt(m, cy).getAlpha(), 128);
    // Column 12 is compared with its mirror image, 84 - 1 - 12 = 71.
    EXPECT_EQ(image.getPixelAt(m - 10, cy).getAlpha(),
              image.getPixelAt(image.getWidth() - 1 - (m - 10), cy).getAlpha());
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
}

TEST(PanelRenderer, DropShadowsPaintTheirOwnColourAtTheirOwnAlpha)
{
    juce::Image image(juce::Image::ARGB, 200, 120, true);
    {
        juce::Graphics g(image);
        drawDropShadow(g, {50.0f, 30.0f, 100.0f, 60.0f}, 6.0f, juce::Colour(0x80ff2000u), 8, 0.0f,
                       0.0f);
    }
    const auto centre = image.getPixelAt(100, 60);
    EXPECT_NEAR(centre.getAlpha(), 0x80, 3);
    EXPECT_NEAR(centre.getRed(), 0xff, 3);
    EXPECT_NEAR(centre.getGreen(), 0x20, 3);
    EXPECT_NEAR(centre.getBlue(), 0x00, 3);
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0);
}

TEST(StackBlur, KeepsFlatImagesFlatAndSpreadsAPointEvenly)
{
    for (auto format : {juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel})
    {
        juce::Image flat(format, 30, 20, false);
        flat.clear(flat.getBounds(), juce::Colour(0xff808080u));
        // Read back after the fill because a format may not keep the colour as given: a
        // single-channel image stores only alpha.
        const auto before = flat.getPixelAt(15, 10);
        if (format == juce::Image::ARGB)
            stackBlurARGB(flat, 5);
        else if (format == juce::Image::RGB)
            stackBlurRGB(flat, 5);
        else
            stackBlurSingleChannel(flat, 5);
        // Corners are included because a blur that took the pixels past the edge as empty would
        // darken a flat image there.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{15, 10}, std::pair{29, 19}})
            EXPECT_EQ(flat.getPixelAt(x, y).getARGB(), before.getARGB()) << format;
    }

    juce::Image point(juce::Image::SingleChannel, 41, 41, true);
    point.setPixelAt(20, 20, juce::Colours::white);
    juce::Image bright(juce::Image::SingleChannel, 41, 41, true);
    bright.clear({16, 16, 9, 9}, juce::Colours::white);
    stackBlurSingleChannel(bright, 4);
    EXPECT_GT(bright.getPixelAt(20, 20).getAlpha(), bright.getPixelAt(20, 14).getAlpha());
    // Columns 14 and 26 are both 6 from the centre of the bright square, which spans 16 to 24.
    EXPECT_EQ(bright.getPixelAt(14, 20).getAlpha(), bright.getPixelAt(26, 20).getAlpha());
    EXPECT_EQ(bright.getPixelAt(20, 14).getAlpha(), bright.getPixelAt(20, 26).getAlpha());
    // Row 5 is 11 above the square, out of reach of a radius of 4.
    EXPECT_EQ(bright.getPixelAt(20, 5).getAlpha(), 0);
}
} // namespace

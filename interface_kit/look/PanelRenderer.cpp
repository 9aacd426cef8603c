/*
 * Paints rounded panels made of shadows, gradients and an outline, and keeps the finished images
 * so that a repeated paint only draws a bitmap. drawPanel builds a key from size, sub-pixel
 * offset, scale and style, and on a miss paints the layers into an offscreen image. Those layers
 * take their shadows from a second cache of blurred coverage masks, each softened by a horizontal
 * and a vertical Stack Blur pass. Both caches are shared by the whole process and take no lock, so
 * calls must not overlap on different threads.
 */
#include "interface_kit/look/PanelRenderer.h"

#include "interface_kit/look/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace halvex::ui
{
namespace
{
using ShadowKey = std::tuple<int, int, int, int, juce::uint32>;

std::map<ShadowKey, juce::Image>& shadowCache()
{
    // Lives to the end of the process, like the images painted from it.
    static auto* cache = new std::map<ShadowKey, juce::Image>();
    return *cache;
}

// The empty border around the shape that the blur spreads into. A radius of 52 reaches 52 pixels
// and gets a border of 110, so the shadow fades out before the image's edge.
int shadowMargin(int blur)
{
    return std::max(2 * blur + 6, 6);
}

// The Stack Blur tables: for a stack of radius r the weights add up to
// (r + 1)^2, and sum / (r + 1)^2 is (sum * multiplier) >> shift.
struct StackBlurTables
{
    std::array<juce::uint32, 255> multiplier{};
    std::array<int, 255> shift{};

    StackBlurTables()
    {
        for (int r = 0; r < 255; ++r)
        {
            const juce::uint64 divisor =
                static_cast<juce::uint64>(r + 1) * static_cast<juce::uint64>(r + 1);
            // Ends as the whole part of the divisor's base-2 logarithm, which keeps every
            // multiplier between 257 and 512.
            int log2 = 0;
            while ((juce::uint64{1} << (log2 + 1)) <= divisor)
                ++log2;
            shift[static_cast<size_t>(r)] = log2 + 9;
            const juce::uint64 scaled = juce::uint64{1} << shift[static_cast<size_t>(r)];
            // Rounded up, so that a flat area keeps its value. Radius 2 has divisor 9, shift 12
            // and multiplier 456: a full sum of 255 * 9 = 2295 gives 1046520 >> 12 = 255. The
            // excess is too small to ever reach 256.
            multiplier[static_cast<size_t>(r)] =
                static_cast<juce::uint32>((scaled + divisor - 1) / divisor);
        }
    }
};

const StackBlurTables& stackBlurTables()
{
    static const StackBlurTables tables;
    return tables;
}

// One pass over `count` lines of `length` pixels; step is the distance
// between neighbouring pixels of a line, lineStep between lines.
template <size_t channels>
void stackBlurPass(juce::uint8* data, int length, int count, int step, int lineStep, int radius)
{
    // The weighted sum is carried from pixel to pixel instead of being added up afresh, so the
    // cost per pixel does not grow with the radius.
    const auto& tables = stackBlurTables();
    const juce::uint64 multiplier = tables.multiplier[static_cast<size_t>(radius)];
    const int shift = tables.shift[static_cast<size_t>(radius)];
    const int div = 2 * radius + 1;
    const int last = length - 1;
    // A ring of the original values in the window. It is needed because the results overwrite the
    // line in place while older pixels still count.
    std::vector<std::array<juce::uint32, channels>> stack(static_cast<size_t>(div));

    for (int line = 0; line < count; ++line)
    {
        juce::uint8* base = data + static_cast<std::ptrdiff_t>(line) * lineStep;
        const auto pixel = [&](int index)
        {
            return base + static_cast<std::ptrdiff_t>(index) * step;
        };

        // sumOut holds the centre pixel and those before it, whose weights fall on the next step;
        // sumIn holds those after it, whose weights rise.
        std::array<juce::uint64, channels> sum{}, sumIn{}, sumOut{};
        for (int i = -radius; i <= radius; ++i)
        {
            // Positions beyond either end repeat the end pixel, which also covers lines shorter
            // than the window.
            const auto* p = pixel(std::min(last, std::max(i, 0)));
            auto& entry = stack[static_cast<size_t>(i + radius)];
            // For radius 2 the weights are 1, 2, 3, 2, 1, which add up to 9.
            const juce::uint32 weight = static_cast<juce::uint32>(radius + 1 - std::abs(i));
            for (size_t c = 0; c < channels; ++c)
            {
                entry[c] = p[c];
                sum[c] += p[c] * weight;
                (i > 0 ? sumIn : sumOut)[c] += p[c];
            }
        }

        int stackPointer = radius;
        for (int x = 0; x < length; ++x)
        {
            auto* out = pixel(x);
            for (size_t c = 0; c < channels; ++c)
                out[c] = static_cast<juce::uint8>((sum[c] * multiplier) >> shift);

            // The slot of the oldest pixel, which the incoming one takes over. With radius 2 and
            // the pointer at 2 it is slot 0 of 5.
            const int start = (stackPointer - radius + div) % div;
            auto& leaving = stack[static_cast<size_t>(start)];
            const auto* incoming = pixel(std::min(x + radius + 1, last));
            for (size_t c = 0; c < channels; ++c)
            {
                const auto s = c;
                // The order matters: sumOut must still contain the leaving pixel when it is
                // subtracted, so that its last weight of 1 goes, and sumIn must already contain
                // the incoming one when it is added, so that it enters with weight 1.
                sum[s] -= sumOut[s];
                sumOut[s] -= leaving[s];
                leaving[s] = incoming[c];
                sumIn[s] += leaving[s];
                sum[s] += sumIn[s];
            }

            // The next pixel becomes the centre. Its weight falls from here on, so it moves from
            // sumIn to sumOut.
            stackPointer = (stackPointer + 1) % div;
            const auto& middle = stack[static_cast<size_t>(stackPointer)];
            for (size_t c = 0; c < channels; ++c)
            {
                const auto s = c;
                sumOut[s] += middle[s];
                sumIn[s] -= middle[s];
            }
        }
    }
}

template <size_t channels>
void stackBlur(juce::Image& image, int radius)
{
    if (!image.isValid() || radius < 1)
        return;
    // The tables end at radius 254.
    radius = std::min(radius, 254);
    juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readWrite);
    // Rows first, then columns of that result: the second call swaps the lengths and the strides.
    stackBlurPass<channels>(bitmap.data, bitmap.width, bitmap.height, bitmap.pixelStride,
                            bitmap.lineStride, radius);
    stackBlurPass<channels>(bitmap.data, bitmap.height, bitmap.width, bitmap.lineStride,
                            bitmap.pixelStride, radius);
}
} // namespace

PanelStyle defaultPanelStyle()
{
    PanelStyle style;
    style.outer = {juce::Colour(0x7a000000u), 52, 8.0f, 16.0f};
    style.inner = {juce::Colour(0x3b000000u), 32, 4.0f, 5.0f};
    style.fillTop = juce::Colour(0xde0f0f12u);
    style.fillBottom = juce::Colour(0xd1030305u);
    style.outline = juce::Colour(0x33ffffffu);
    style.topHighlight = juce::Colour(0x1affffffu);
    style.bottomShade = juce::Colour(0x3d000000u);
    style.cornerRadius = 18.0f;
    style.outlineThickness = 1.0f;
    return style;
}

PanelStyle makePanelStyle(juce::Colour base)
{
    PanelStyle style;
    style.outer = {juce::Colour(0x4c000000u), 36, 5.0f, 10.0f};
    // Here the inner shadow is a lightened tint of the base, not black. The fixed alpha bytes in
    // this style replace whatever alpha the base had.
    style.inner = {base.brighter(0.24f).withAlpha(static_cast<juce::uint8>(0x24)), 24, 2.0f, 2.0f};
    style.fillTop = base.brighter(0.16f).withAlpha(static_cast<juce::uint8>(0xe6));
    style.fillBottom = base.darker(0.24f).withAlpha(static_cast<juce::uint8>(0xd6));
    style.outline = juce::Colour(0x2effffffu);
    style.topHighlight = juce::Colour(0x08ffffffu);
    style.bottomShade = juce::Colour(0x2e000000u);
    style.cornerRadius = 18.0f;
    style.outlineThickness = 1.0f;
    return style;
}

// The image must have four bytes per pixel. The framework stores ARGB premultiplied, so colour and
// alpha can be averaged alike.
void stackBlurARGB(juce::Image& image, int radius)
{
    stackBlur<4>(image, radius);
}

// Blurs the first three bytes of each pixel; a fourth byte, if the format has one, keeps its
// value.
void stackBlurRGB(juce::Image& image, int radius)
{
    stackBlur<3>(image, radius);
}

void stackBlurSingleChannel(juce::Image& image, int radius)
{
    stackBlur<1>(image, radius);
}

juce::Image renderShadowImage(int width, int height, float cornerRadius, juce::Colour colour,
                              int blur)
{
    // One channel: the shadow has one colour, so only its coverage is blurred,
    // a quarter of the work of blurring colour and alpha.
    const int m = shadowMargin(blur);
    juce::Image image(juce::Image::SingleChannel, width + 2 * m, height + 2 * m, true,
                      juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        // The shadow's alpha goes into the mask itself, which is why drawDropShadow paints the
        // mask with an opaque colour; otherwise the alpha would count twice.
        g.setColour(juce::Colours::white.withAlpha(colour.getAlpha()));
        g.fillRoundedRectangle(juce::Rectangle<float>(static_cast<float>(m), static_cast<float>(m),
                                                      static_cast<float>(width),
                                                      static_cast<float>(height)),
                               cornerRadius);
    }
    if (image.isValid() && blur > 0)
        stackBlurSingleChannel(image, juce::jlimit(2, 254, blur));
    return image;
}

// Returns a cached mask, rendering it on first use. Map entries do not move, so the reference
// survives later insertions and ends only with clearPanelCaches.
const juce::Image& getShadowImage(int width, int height, float cornerRadius, juce::Colour colour,
                                  int blur)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Normalised before the key is made, so that blurs of 0, 1 and 2 share one entry.
    blur = blur < 3 ? 2 : blur;
    // The corner radius is told apart to a hundredth: 18.0 becomes 1800.
    const ShadowKey key{width, height, juce::roundToInt(cornerRadius * 100.0f), blur,
                        colour.getARGB()};
    auto& cache = shadowCache();
    auto found = cache.find(key);
    if (found == cache.end())
        found =
            cache.emplace(key, renderShadowImage(width, height, cornerRadius, colour, blur)).first;
    return found->second;
}

size_t shadowCacheSize()
{
    return shadowCache().size();
}

void drawDropShadow(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                    juce::Colour colour, int blur, float spread, float offsetY)
{
    if (colour.getAlpha() == 0)
        return;
    // The same adjustment as in getShadowImage, so that the margin subtracted below equals the one
    // built into the image.
    const int adjustedBlur = blur < 3 ? 2 : blur;
    const int m = shadowMargin(adjustedBlur);
    // The spread widens the shape on both sides: a width of 300 with spread 8 gives 316, and blur
    // 52 makes the image 536 wide, placed 118 left of the area.
    const int sw = std::max(1, juce::roundToInt(std::max(area.getWidth() + 2.0f * spread, 0.0f)));
    const int sh = std::max(1, juce::roundToInt(std::max(area.getHeight() + 2.0f * spread, 0.0f)));
    const auto& image = getShadowImage(sw, sh, cornerRadius, colour, adjustedBlur);
    const int tx = juce::roundToInt(area.getX() - spread) - m;
    const int ty = juce::roundToInt(area.getY() - spread + offsetY) - m;
    if (image.isValid() && !g.getClipBounds().isEmpty())
    {
        // The coverage, in the shadow's colour.
        g.setColour(colour.withAlpha((juce::uint8)255));
        g.drawImageAt(image, tx, ty, true);
    }
}

namespace
{
void paintPanelLayers(juce::Graphics& g, juce::Rectangle<float> area, const PanelStyle& style)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float radius = style.cornerRadius;

    juce::Path shape;
    shape.addRoundedRectangle(area, radius);

    // The clip comes before the shadows, so they show only inside the panel, through its
    // translucent fill. Nothing lands outside the area, which lets drawPanel size its image to the
    // area alone.
    juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(shape);

    drawDropShadow(g, area, radius, style.outer.colour, style.outer.blur, style.outer.spread,
                   style.outer.offsetY);
    drawDropShadow(g, area, radius, style.inner.colour, style.inner.blur, style.inner.spread,
                   style.inner.offsetY);

    g.setGradientFill(juce::ColourGradient(style.fillTop, x, y, style.fillBottom, x, y + h, false));
    g.fillRoundedRectangle(area, radius);

    // The inset keeps both gradients off the outline, which covers the outermost pixel at the
    // default thickness of 1.
    const float left = x + 1.5f, top = y + 1.5f;
    const float innerWidth = std::max(w - 3.0f, 0.0f), innerHeight = std::max(h - 3.0f, 0.0f);
    const float cx = left + innerWidth / 2.0f;

    const float highlightHeight = std::min(innerHeight, 0.46f * h);
    g.setGradientFill(juce::ColourGradient(style.topHighlight, cx, top,
                                           style.topHighlight.withAlpha(0.0f), cx,
                                           top + highlightHeight, false));
    g.fillRect(juce::Rectangle<float>(left, top, innerWidth, highlightHeight));

    // At a height of 100 the highlight runs from 1.5 to 47.5 and the shade from 46.5 to 98.5; both
    // are almost transparent where they overlap.
    const float shadeHeight = std::min(innerHeight, 0.52f * h);
    const float shadeTop = top + innerHeight - shadeHeight;
    g.setGradientFill(juce::ColourGradient(style.bottomShade.withAlpha(0.0f), cx, shadeTop,
                                           style.bottomShade, cx, top + innerHeight, false));
    g.fillRect(juce::Rectangle<float>(left, shadeTop, innerWidth, shadeHeight));

    // Drawn last to stay on top. The half-pixel inset puts a stroke of thickness 1 exactly on the
    // outer pixel row.
    g.setColour(style.outline);
    g.drawRoundedRectangle(juce::Rectangle<float>(x + 0.5f, y + 0.5f, std::max(w - 1.0f, 0.0f),
                                                  std::max(h - 1.0f, 0.0f)),
                           radius, style.outlineThickness);
}

// Sizes, offsets and scales are told apart to a 64th of a pixel.
int quantised(float value)
{
    return juce::roundToInt(value * 64.0f);
}

using PanelKey = std::vector<juce::int64>;

PanelKey makePanelKey(juce::Rectangle<float> area, juce::Point<float> offset, float scale,
                      const PanelStyle& style)
{
    // The panel's whole-pixel position is left out, so a moved panel reuses its image. Anything
    // else that changes the painting has to be part of the key, or a stale image would be shown.
    PanelKey key{quantised(area.getWidth()),
                 quantised(area.getHeight()),
                 quantised(offset.x),
                 quantised(offset.y),
                 quantised(scale),
                 quantised(style.cornerRadius),
                 quantised(style.outlineThickness)};
    for (const auto& shadow : {style.outer, style.inner})
        key.insert(key.end(), {(juce::int64)shadow.colour.getARGB(), shadow.blur,
                               quantised(shadow.spread), quantised(shadow.offsetY)});
    for (const auto& colour :
         {style.fillTop, style.fillBottom, style.outline, style.topHighlight, style.bottomShade})
        key.push_back((juce::int64)colour.getARGB());
    return key;
}

// The finished panels, most recently used last; a few sizes of a few
// surfaces are all the editor shows.
struct FinishedPanels
{
    static constexpr size_t capacity = 32;
    std::vector<std::pair<PanelKey, juce::Image>> entries;

    // The returned reference holds only until the next call, since a hit reorders the vector and a
    // miss may erase from it or reallocate it.
    const juce::Image& find(const PanelKey& key, const std::function<juce::Image()>& render)
    {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&key](const auto& entry) { return entry.first == key; });
        if (found != entries.end())
        {
            // Moves the hit to the back and keeps the order of the rest, so the front is the least
            // recently used panel and the first to be dropped.
            std::rotate(found, found + 1, entries.end());
            return entries.back().second;
        }
        if (entries.size() >= capacity)
            entries.erase(entries.begin());
        entries.emplace_back(key, render());
        return entries.back().second;
    }
};

FinishedPanels& finishedPanels()
{
    static auto* panels = new FinishedPanels();
    return *panels;
}
} // namespace

void drawPanel(juce::Graphics& g, juce::Rectangle<float> area, const PanelStyle& style)
{
    if (area.isEmpty())
        return;

    // Drawn at the device's pixel scale, so that a scaled editor stays sharp.
    const float scale = juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 0.01f);
    // Splits the position: x = 10.25 gives origin 10 and offset 0.25, and only the offset is
    // painted into the image.
    const juce::Point<float> origin(std::floor(area.getX()), std::floor(area.getY()));
    const auto offset = area.getPosition() - origin;
    const auto key = makePanelKey(area, offset, scale, style);

    const auto& image = finishedPanels().find(
        key,
        [&]
        {
            // Rounded up so that the far edge is not cut: width 100 at offset 0.25 and scale 2
            // needs 200.5, so 201 pixels.
            const int w = juce::jmax(1, (int)std::ceil((offset.x + area.getWidth()) * scale));
            const int h = juce::jmax(1, (int)std::ceil((offset.y + area.getHeight()) * scale));
            juce::Image finished(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
            juce::Graphics panel(finished);
            // The layers are painted in unscaled units; this transform enlarges them to device
            // pixels.
            panel.addTransform(juce::AffineTransform::scale(scale));
            paintPanelLayers(panel, area.withPosition(offset), style);
            return finished;
        });

    // At scale 1 the image is drawn at a whole position without resampling. Otherwise the inverse
    // scale undoes the enlargement, so one image pixel covers about one device pixel.
    if (scale == 1.0f)
        g.drawImageAt(image, (int)origin.x, (int)origin.y);
    else
        g.drawImageTransformed(
            image, juce::AffineTransform::scale(1.0f / scale).translated(origin.x, origin.y));
}

size_t finishedPanelCacheSize()
{
    return finishedPanels().entries.size();
}

// Ends every reference getShadowImage has returned; later paints render their images again.
void clearPanelCaches()
{
    finishedPanels().entries.clear();
    shadowCache().clear();
}

} // namespace halvex::ui

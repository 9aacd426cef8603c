/*
 * Grabs a rectangle of the X root window into a JUCE image, saves images as PNG and measures
 * difference and brightness. Each capture opens its own display connection and closes it again, so
 * no state is kept between calls. The measuring functions clip the area to the images first, so an
 * area partly outside them counts only the pixels that exist.
 */
#include "host/window/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace windowhost
{
namespace
{
struct DisplayCloser
{
    void operator()(Display* d) const { XCloseDisplay(d); }
};

struct ImageDestroyer
{
    void operator()(XImage* i) const { XDestroyImage(i); }
};

// Counts the zero bits below the mask, which is how far a masked pixel moves right to become a
// channel value: 0xff00 gives 8. A zero mask gives 0 and does not loop.
int channelShift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

juce::Image captureScreen(juce::Rectangle<int> area)
{
    // Declared before the image, so the connection is closed last.
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr || area.isEmpty())
        return {};
    const auto root = DefaultRootWindow(display.get());
    std::unique_ptr<XImage, ImageDestroyer> ximage(
        XGetImage(display.get(), root, area.getX(), area.getY(), (unsigned)area.getWidth(),
                  (unsigned)area.getHeight(), AllPlanes, ZPixmap));
    if (ximage == nullptr)
        return {};

    const auto rShift = channelShift(ximage->red_mask);
    const auto gShift = channelShift(ximage->green_mask);
    const auto bShift = channelShift(ximage->blue_mask);
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), false,
                      juce::SoftwareImageType());
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto v = XGetPixel(ximage.get(), x, y);
            pixels.setPixelColour(x, y,
                                  juce::Colour((juce::uint8)((v & ximage->red_mask) >> rShift),
                                               (juce::uint8)((v & ximage->green_mask) >> gShift),
                                               (juce::uint8)((v & ximage->blue_mask) >> bShift)));
        }
    return image;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    if (!image.isValid() || !file.getParentDirectory().createDirectory())
        return false;
    // The PNG goes to a temporary file first, so a failed encode leaves an existing target as it
    // was.
    juce::TemporaryFile temporary(file);
    {
        // The inner scope closes the stream before the temporary file replaces the target.
        juce::FileOutputStream out(temporary.getFile());
        juce::PNGImageFormat png;
        if (!out.openedOk() || !png.writeImageToStream(image, out))
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

double meanDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection(a.getBounds()).getIntersection(b.getBounds());
    // Images that share no pixel of the area report 0, the same answer as identical ones.
    if (area.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                   std::abs(p.getBlue() - q.getBlue());
        }
    // Three channels per pixel: a difference of 30 in red alone over the whole area gives 10.
    return sum / (3.0 * area.getWidth() * area.getHeight());
}

double meanDifference(const juce::Image& a, const juce::Image& b)
{
    return meanDifference(a, b, a.getBounds());
}
float meanBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    double sum = 0.0;
    int count = 0;
    // Samples every second pixel in both directions, so a 5 x 5 area is averaged from 9 pixels.
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2, ++count)
            sum += image.getPixelAt(x, y).getPerceivedBrightness();
    return count > 0 ? (float)(sum / count) : 0.0f;
}
} // namespace windowhost

/*
 * Paints the window's background from a copy already resampled to physical pixels. paint asks
 * backgroundAtScale for that copy, which is rebuilt when the pixel size changes and reused
 * otherwise.
 */
#include "editor/layers/EditorBackground.h"

#include "editor/EditorImages.h"

EditorBackground::EditorBackground() : image(editorImages::background()) {}

const juce::Image& EditorBackground::backgroundAtScale(juce::Rectangle<int> windowBounds,
                                                       float scale)
{
    // A window 500 wide at scale 1.5 needs a picture 750 pixels wide. The rounded size is the
    // whole cache key.
    const int width = juce::roundToInt((float)windowBounds.getWidth() * scale);
    const int height = juce::roundToInt((float)windowBounds.getHeight() * scale);
    if (scaled.isValid() && scaled.getWidth() == width && scaled.getHeight() == height)
        return scaled;

    // Dropped before the size check, so an empty window leaves an invalid image and paint draws
    // nothing.
    scaled = {};
    if (width <= 0 || height <= 0)
        return scaled;

    // Cropped to the window's aspect ratio first, as a fill placement would.
    const auto source = image.getBounds().toFloat();
    // Takes the larger of the two ratios: 1000 x 500 into 400 x 400 scales by 0.8 to 800 x 400,
    // and the extra width is cut off.
    const auto placement = juce::RectanglePlacement(juce::RectanglePlacement::fillDestination);
    const auto target = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height);
    const auto transform = placement.getTransformToFit(source, target);

    // Cleared: the resampled picture's soft right edge blends with what lies
    // beneath it, which must not be whatever the memory last held.
    scaled = juce::Image(juce::Image::RGB, width, height, true);
    juce::Graphics g(scaled);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(image, transform, false);
    return scaled;
}

void EditorBackground::paint(juce::Graphics& g, juce::Rectangle<int> windowBounds)
{
    if (!image.isValid())
        return;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& picture = backgroundAtScale(windowBounds, scale > 0.0f ? scale : 1.0f);
    if (!picture.isValid())
        return;

    // Equal sizes are copied as they are. Otherwise the picture is drawn into the logical bounds,
    // where the display scale brings it back to its own pixel size.
    if (picture.getWidth() == windowBounds.getWidth() &&
        picture.getHeight() == windowBounds.getHeight())
        g.drawImageAt(picture, 0, 0);
    else
        g.drawImage(picture, windowBounds.toFloat());
}

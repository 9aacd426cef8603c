/*
 * A toggle button whose look comes from two bitmaps, with either one standing in for the other
 * when that is missing.
 */
#include "interface_kit/widgets/ToggleImageButton.h"

ToggleImageButton::ToggleImageButton(const juce::String& name) : juce::Button(name)
{
    setClickingTogglesState(true);
    setWantsKeyboardFocus(false);
}

void ToggleImageButton::paintButton(juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // In this mode the released button draws nothing, but it still takes clicks and toggles.
    if (imageOnlyWhileDown && !shouldDrawButtonAsDown)
        return;

    // A button given one image shows it in both states.
    const bool on = getToggleState();
    const juce::Image& preferred = on ? onImage : offImage;
    const juce::Image& other = on ? offImage : onImage;
    const juce::Image& image = preferred.isValid() ? preferred : other;
    if (!image.isValid() || g.isClipEmpty())
        return;

    g.setOpacity(shouldDrawButtonAsDown ? 0.85f : 1.0f);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // The image is stretched to the full bounds, so its proportions are kept only if the bounds
    // match them. The opacity set above dims it while pressed.
    g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

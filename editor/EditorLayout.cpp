/*
 * Places the editor's children at fixed pixel positions, paints the background and keeps the
 * stacking order. A resize sets the bounds and then restacks, since an open dialog must be resized
 * and raised as well. Painting asks for a background copy in physical pixels, which is kept until
 * the size or scale changes. Stacking depends on the modal state that the dialog code maintains.
 */
#include "editor/VyrAudioProcessorEditor.h"

#include <cmath>

namespace
{
constexpr int meterWidth = 8;
constexpr int meterHeight = 176;
constexpr int faderWidth = 60;
constexpr int faderTrackWidth = 16;
// The fader's label band sits above the meter, its thumb margins around it.
constexpr int faderTopMargin = 12 + 2; // round(0.75 * track width) + 2
// 60 + 176 + 14 + 16 gives 266 pixels.
constexpr int faderHeight = 60 + meterHeight + faderTopMargin + faderTrackWidth;
constexpr int presetBarHeight = 64;

// Centres the wider fader on its meter: the input meter at x 64, y 176 gives a fader at x 38, y
// 162, as (60 - 8) / 2 is 26 and the top margin is 14.
juce::Rectangle<int> faderAroundMeter(juce::Rectangle<int> meter)
{
    return {meter.getX() - (faderWidth - meterWidth) / 2, meter.getY() - faderTopMargin, faderWidth,
            faderHeight};
}

// A box inside a parent shows when the parent does; one on the desktop needs a window that is not
// minimised. A null pointer fails the cast and gives false.
bool isShowingCallOut(juce::Component* component)
{
    auto* box = dynamic_cast<juce::CallOutBox*>(component);
    if (box == nullptr || !box->isVisible())
        return false;
    if (auto* parent = box->getParentComponent())
        return parent->isShowing();
    auto* peer = box->getPeer();
    return box->isOnDesktop() && peer != nullptr && !peer->isMinimised();
}
} // namespace

void VyrAudioProcessorEditor::resized()
{
    previousPresetButton.setBounds(134, 15, 34, 34);
    presetDisplayButton.setBounds(168, 15, 176, 34);
    // The rest of the bar is chained from here: next starts at 344, slot A at 386, slot B at 420
    // and the advanced toggle at 462.
    nextPresetButton.setBounds(presetDisplayButton.getRight(), 15, 34, 34);
    slotAButton.setBounds(nextPresetButton.getRight() + 8, 15, 34, 34);
    slotBButton.setBounds(slotAButton.getRight(), 15, 34, 34);
    advancedToggleButton.setBounds(slotBButton.getRight() + 8, 15, 34, 34);

    driveKnob.setBounds(152, 104, 80, 80);
    amountKnob.setBounds(280, 104, 80, 80);
    freqKnob.setBounds(216, 184, 80, 80);
    ledImage.setBounds(216, 280, 80, 80);
    bypassButton.setBounds(232, 344, 48, 48);

    inputMeter.setBounds(64, 176, meterWidth, meterHeight);
    outputMeter.setBounds(440, 176, meterWidth, meterHeight);
    inputSlider.setBounds(faderAroundMeter(inputMeter.getBounds()));
    outputSlider.setBounds(faderAroundMeter(outputMeter.getBounds()));

    infoHitbox.setBounds(16, 0, 128, 64);
    infoPanel.setBounds(8, 72, 240, 288);
    manualButton.setBounds(56, 152, 128, 32);
    websiteButton.setBounds(56, 192, 128, 32);
    shortcutsButton.setBounds(56, 232, 128, 32);

    advancedPanel.setBounds(256, 72, 240, 344);
    channelModeButton.setBounds(56, 24, 128, 32);
    limiterButton.setBounds(56, 64, 128, 32);
    polarityButton.setBounds(56, 104, 60, 32);
    delayControl.setBounds(124, 104, 60, 32);
    filterPlacementButton.setBounds(56, 144, 128, 32);
    hpfKnob.setBounds(16, 200, 64, 64);
    mixKnob.setBounds(88, 200, 64, 64);
    lpfKnob.setBounds(160, 200, 64, 64);
    knobOverlays[hpfOverlay].setBounds(16, 272, 64, 16);
    knobOverlays[mixOverlay].setBounds(88, 272, 64, 16);
    knobOverlays[lpfOverlay].setBounds(160, 272, 64, 16);
    versionLabel.setBounds(16, 304, 208, 16);

    // The dimming starts below the preset bar, and an editor shorter than 64 pixels gets a height
    // of zero, not a negative one.
    bypassDimOverlay.setBounds(0, presetBarHeight, getWidth(),
                               juce::jmax(0, getHeight() - presetBarHeight));

    // The faders cover the meters' area, so the meters have to lie beneath them.
    inputMeter.toBehind(&inputSlider);
    outputMeter.toBehind(&outputSlider);
    restackLayers();
}

// Returns a reference to the cached member, which the next call at another size replaces. A 500 by
// 400 editor at scale 1.5 would get a 750 by 600 copy.
const juce::Image& VyrAudioProcessorEditor::backgroundAtScale(float scale)
{
    const int width = juce::roundToInt((float)getWidth() * scale);
    const int height = juce::roundToInt((float)getHeight() * scale);
    if (scaledBackground.isValid() && scaledBackground.getWidth() == width &&
        scaledBackground.getHeight() == height)
        return scaledBackground;

    // Dropped before the size check, so an empty size yields an invalid image that paint skips.
    scaledBackground = {};
    if (width <= 0 || height <= 0)
        return scaledBackground;

    // Cropped to the window's aspect ratio first, as a fill placement would.
    const auto source = backgroundImage.getBounds().toFloat();
    const auto placement = juce::RectanglePlacement(juce::RectanglePlacement::fillDestination);
    const auto target = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height);
    const auto transform = placement.getTransformToFit(source, target);

    // The pixels start uncleared, which works because the fill placement covers the whole target.
    scaledBackground = juce::Image(juce::Image::RGB, width, height, false);
    juce::Graphics g(scaledBackground);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(backgroundImage, transform, false);
    return scaledBackground;
}

void VyrAudioProcessorEditor::paint(juce::Graphics& g)
{
    if (!backgroundImage.isValid())
        return;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& image = backgroundAtScale(scale > 0.0f ? scale : 1.0f);
    if (!image.isValid())
        return;

    // Equal sizes need no scaling. Otherwise the larger or smaller copy is fitted to the logical
    // bounds, which brings it back to about one image pixel per physical pixel.
    if (image.getWidth() == getWidth() && image.getHeight() == getHeight())
        g.drawImageAt(image, 0, 0);
    else
        g.drawImage(image, getLocalBounds().toFloat());
}

void VyrAudioProcessorEditor::raisePanels()
{
    if (advancedPanel.isVisible())
        advancedPanel.toFront(false);
    if (infoPanel.isVisible())
        infoPanel.toFront(false);
    raiseTopModal();
}

// Each toFront puts its component above the earlier ones, so the order of calls is the stacking
// order: dimming, panels, bar buttons, flashes, call-outs, then the dialog.
void VyrAudioProcessorEditor::restackLayers()
{
    if (!modalStack.empty())
        bypassDimOverlay.setVisible(false);
    if (isClosing)
        return;

    raisePanels();
    bypassDimOverlay.toFront(false);
    infoPanel.toFront(false);
    advancedPanel.toFront(false);
    for (auto* button : {&previousPresetButton, &nextPresetButton, &presetDisplayButton,
                         &slotAButton, &slotBButton, &advancedToggleButton})
        button->toFront(false);
    presetFlashOverlay.toFront(false);
    buttonFlashOverlay.toFront(false);

    // A call-out raised here also asks for keyboard focus, so the dialog must come afterwards to
    // take the keys back.
    for (auto* callout : {presetCallout.getComponent(), stateCallout.getComponent()})
        if (isShowingCallOut(callout))
            callout->toFront(true);

    if (modalCount > 0 && topModal != nullptr)
    {
        topModal->setBounds(getLocalBounds());
        raiseTopModal();
    }
}

#pragma once

#include "editor/ParameterAttachments.h"
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "interface_kit/widgets/SimpleVUMeter.h"
#include "interface_kit/widgets/ToggleImageButton.h"
#include "processor/VyrAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The pedal face: drive, amount and frequency knobs, the input and output
// faders with their meters, the footswitch, the LED and the dim over all of
// it while bypassed. The window adds the widgets as its own children.
class PedalFace
{
public:
    explicit PedalFace(VyrAudioProcessor& processor);
    ~PedalFace();

    InteractiveSlider& driveKnob() { return drive; }
    InteractiveSlider& amountKnob() { return amount; }
    InteractiveSlider& freqKnob() { return freq; }
    IOVerticalSlider& inputSlider() { return input; }
    IOVerticalSlider& outputSlider() { return output; }
    SimpleVUMeter& inputMeter() { return inMeter; }
    SimpleVUMeter& outputMeter() { return outMeter; }
    juce::ImageComponent& ledImage() { return led; }
    ToggleImageButton& bypassButton() { return footswitch; }
    EphemeralOverlay& bypassDimOverlay() { return dimOverlay; }
    bool bypassDimShown() const { return dimShown; }
    bool hostPlaying() const { return playing; }

    // Into the window, in the face's own stacking order.
    void addTo(juce::Component& window);
    void layOut(juce::Rectangle<int> windowBounds, int presetBarHeight);

    // Every frame: fades and fader animations.
    void tick(juce::uint32 nowMs);
    // Every slow tick: the meters and whether the host plays.
    void slowTick(juce::uint32 nowMs);
    // The LED and the dim after the bypass moved; true when it did.
    bool refreshBypass();
    void applyBypassDimming();
    void toggleBypass();

    // The window is going, in this order.
    void clearMeterSources();
    void endSliderDrags();
    void resetAttachments();

private:
    VyrAudioProcessor& processor;
    juce::RangedAudioParameter* bypassParameter = nullptr;
    bool cachedBypass = false;
    bool dimShown = false;
    bool playing = true;

    juce::Image ledImageSource;
    juce::Image toggleImageSource;
    juce::ImageComponent led;
    InteractiveSlider drive, amount, freq;
    IOVerticalSlider input{"IN"};
    IOVerticalSlider output{"OUT"};
    SimpleVUMeter inMeter, outMeter;
    ToggleImageButton footswitch{"bypassOn"};
    EphemeralOverlay dimOverlay;
    std::unique_ptr<SliderAttachment> driveAttachment, amountAttachment, freqAttachment,
        inputAttachment, outputAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE(PedalFace)
};

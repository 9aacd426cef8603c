/*
 * Binds the pedal's widgets to the processor's parameters, hands them to the window and keeps
 * their look in step with the bypass. The constructor attaches the controls; addTo then makes them
 * children of the window and layOut places them. The bypass is read from the parameter, with
 * cachedBypass holding the value last seen by refreshBypass and dimShown what the overlay was last
 * told. Teardown ends slider drags while the attachments still exist.
 */
#include "editor/face/PedalFace.h"

#include "editor/EditorImages.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/SliderDragEnd.h"
#include "processor/parameters/ParameterIds.h"

namespace
{
constexpr int meterWidth = 8;
constexpr int meterHeight = 176;
constexpr int faderWidth = 60;
constexpr int faderTrackWidth = 16;
// The fader's label band sits above the meter, its thumb margins around it.
constexpr int faderTopMargin = 12 + 2; // round(0.75 * track width) + 2
constexpr int faderHeight = 60 + meterHeight + faderTopMargin + faderTrackWidth;
constexpr float bypassDimAlpha = 0.72f;

// Centres the wider fader on its meter and lets it reach past both ends. The input meter at x 64,
// y 176 gives x 64 - 26 = 38, y 176 - 14 = 162 and a height of 60 + 176 + 14 + 16 = 266.
juce::Rectangle<int> faderAroundMeter(juce::Rectangle<int> meter)
{
    return {meter.getX() - (faderWidth - meterWidth) / 2, meter.getY() - faderTopMargin, faderWidth,
            faderHeight};
}
} // namespace

// The bypass cache starts as the opposite of the parameter. With the parameter off it holds true,
// so a first refreshBypass that still reads off reports a change and shows the LED.
PedalFace::PedalFace(VyrAudioProcessor& p)
    : processor(p), bypassParameter(p.parameters.getParameter(ParameterIds::bypass)),
      cachedBypass(!isParameterOn(bypassParameter))
{
    ledImageSource = editorImages::led();
    toggleImageSource = editorImages::footswitch();

    auto& tree = processor.parameters;
    // Each row points at the member that owns the attachment, so the loop can fill it in place.
    const struct
    {
        InteractiveSlider* knob;
        const char* id;
        std::unique_ptr<SliderAttachment>* attachment;
    } bigKnobs[] = {{&drive, ParameterIds::driveDb, &driveAttachment},
                    {&amount, ParameterIds::amount, &amountAttachment},
                    {&freq, ParameterIds::frequency, &freqAttachment}};
    for (const auto& big : bigKnobs)
    {
        big.knob->setWantsKeyboardFocus(false);
        big.knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        big.knob->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        *big.attachment = attachControl<SliderAttachment>(tree, big.id, *big.knob);
        setDefaultOnDoubleClick(tree, *big.knob, big.id);
    }

    input.setTrackWidth(faderTrackWidth);
    inputAttachment = attachControl<SliderAttachment>(tree, ParameterIds::inputGain, input);
    output.setTrackWidth(faderTrackWidth);
    outputAttachment = attachControl<SliderAttachment>(tree, ParameterIds::outputGain, output);

    led.setImage(ledImageSource);
    led.setInterceptsMouseClicks(false, false);

    // One picture serves both states, so the LED and the dim tell the bypass, not a change of
    // image.
    footswitch.onImage = toggleImageSource;
    footswitch.offImage = toggleImageSource;
    footswitch.imageOnlyWhileDown = true;
    bypassAttachment = attachControl<ButtonAttachment>(tree, ParameterIds::bypass, footswitch);

    dimOverlay.setInterceptsMouseClicks(false, false);
    dimOverlay.setWantsKeyboardFocus(true);
    dimOverlay.fillColour = halvex::ui::palette::black;
    dimOverlay.cornerRadius = 0.0f;

    inMeter.setSources([this] { return processor.getInputMeterDisplay(); },
                       [this] { return playing; });
    outMeter.setSources([this] { return processor.getOutputMeterDisplay(); },
                        [this] { return playing; });
}

PedalFace::~PedalFace() = default;

void PedalFace::addTo(juce::Component& window)
{
    for (auto* knob : {&drive, &amount, &freq})
    {
        window.addAndMakeVisible(*knob);
        knob->repaint();
    }
    window.addAndMakeVisible(input);
    window.addAndMakeVisible(output);
    window.addAndMakeVisible(inMeter);
    // Stacking works between siblings, so the meter has to be a child of the window before it can
    // go behind its fader.
    inMeter.toBehind(&input);
    window.addAndMakeVisible(outMeter);
    outMeter.toBehind(&output);
    window.addAndMakeVisible(led);
    window.addAndMakeVisible(footswitch);
    footswitch.repaint();
}

void PedalFace::layOut(juce::Rectangle<int> windowBounds, int presetBarHeight)
{
    drive.setBounds(152, 104, 80, 80);
    amount.setBounds(280, 104, 80, 80);
    freq.setBounds(216, 184, 80, 80);
    led.setBounds(216, 280, 80, 80);
    footswitch.setBounds(232, 344, 48, 48);

    inMeter.setBounds(64, 176, meterWidth, meterHeight);
    outMeter.setBounds(440, 176, meterWidth, meterHeight);
    // Derived from the meters' bounds, so the meters must be placed first.
    input.setBounds(faderAroundMeter(inMeter.getBounds()));
    output.setBounds(faderAroundMeter(outMeter.getBounds()));

    // Starts below the preset bar, which stays undimmed. A window shorter than the bar gives
    // height 0, not a negative one.
    dimOverlay.setBounds(0, presetBarHeight, windowBounds.getWidth(),
                         juce::jmax(0, windowBounds.getHeight() - presetBarHeight));

    inMeter.toBehind(&input);
    outMeter.toBehind(&output);
}

void PedalFace::tick(juce::uint32 now)
{
    dimOverlay.tick(now);
    input.tick(now);
    output.tick(now);
}

void PedalFace::slowTick(juce::uint32 now)
{
    // Updated before the meters tick, since their second source reads this flag.
    playing = processor.isPlayHeadActive();
    inMeter.tick(now);
    outMeter.tick(now);
}

bool PedalFace::refreshBypass()
{
    const bool bypass = isParameterOn(bypassParameter);
    if (bypass == cachedBypass)
        return false;
    cachedBypass = bypass;
    led.setVisible(!bypass);
    // applyBypassDimming may have set the overlay already without touching cachedBypass. The
    // change is then still reported, but the fade is not started a second time.
    if (bypass != dimShown)
    {
        dimShown = bypass;
        if (bypass)
            dimOverlay.showPersistent(bypassDimAlpha);
        else
            dimOverlay.fadeOut();
    }
    return true;
}

// Sets the overlay, footswitch and LED from the parameter without comparing against a cache, so it
// also repairs state that was changed elsewhere.
void PedalFace::applyBypassDimming()
{
    dimOverlay.fillColour = halvex::ui::palette::black;
    dimOverlay.repaint();
    dimOverlay.setInterceptsMouseClicks(false, false);
    footswitch.setInterceptsMouseClicks(true, true);

    const bool bypassed = isParameterOn(bypassParameter);
    // Without a notification, so the attachment does not take this for a click and write the
    // parameter.
    footswitch.setToggleState(bypassed, juce::dontSendNotification);
    led.setVisible(!bypassed);
    dimShown = bypassed;

    if (bypassed)
        dimOverlay.showPersistent(bypassDimAlpha);
    else
        dimOverlay.fadeOut();
}

void PedalFace::toggleBypass()
{
    if (bypassParameter == nullptr)
        return;
    bypassParameter->beginChangeGesture();
    // Kept between the begin and end of a gesture so the host sees one complete edit. A value of
    // 0.0 becomes 1.0, and 0.5 or more becomes 0.0.
    bypassParameter->setValueNotifyingHost(bypassParameter->getValue() < 0.5f ? 1.0f : 0.0f);
    bypassParameter->endChangeGesture();
}

void PedalFace::clearMeterSources()
{
    inMeter.clearSources();
    outMeter.clearSources();
}

// Runs before resetAttachments, because a slider attachment is what passes the end of a drag on to
// the parameter.
void PedalFace::endSliderDrags()
{
    for (juce::Slider* slider :
         {static_cast<juce::Slider*>(&drive), static_cast<juce::Slider*>(&amount),
          static_cast<juce::Slider*>(&freq), static_cast<juce::Slider*>(&input),
          static_cast<juce::Slider*>(&output)})
        endSliderDrag(*slider);
}

void PedalFace::resetAttachments()
{
    for (auto* slider : {&driveAttachment, &amountAttachment, &freqAttachment, &inputAttachment,
                         &outputAttachment})
        slider->reset();
    bypassAttachment.reset();
}

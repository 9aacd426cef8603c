/*
 * Builds the advanced panel and keeps its buttons, small knobs and delay control in step with the
 * parameters. Attachments carry most edits; the limiter and the delay are written by this class
 * instead. refreshParameterControls compares each parameter with a cached value and restyles what
 * changed, and followBusLayout does the same for the channel counts. The editor drives tick, and
 * host.isClosing() stops clicks and panel changes during shutdown. Teardown is split into steps,
 * and the open delay gesture must end before detachCallbacks removes the path it ends through.
 */
#include "editor/panels/AdvancedPanel.h"

#include "editor/BarFont.h"
#include "editor/ComponentThreadAccess.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/panels/ButtonStyles.h"
#include "editor/panels/PanelFade.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/HalvexWhiteSmallKnobVectorLNF.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/SliderDragEnd.h"
#include "processor/parameters/ParameterIds.h"

#include <cmath>

namespace palette = halvex::ui::palette;

namespace
{
// Indexed by the limiter parameter's choice, so the order must match its choices: index 2 reads
// AGGRO.
const char* const limiterTexts[] = {"OFF", "SAFE", "AGGRO"};
} // namespace

AdvancedPanel::AdvancedPanel(VyrAudioProcessor& p, juce::Component& windowToUse, Host& hostToUse,
                             ButtonFlash& flash)
    : processor(p), window(windowToUse), host(hostToUse), buttonFlash(flash),
      toggleButton("+", barFont(23.0f)), channelButton("STEREO", barFont(15.0f)),
      limiter("SAFE", barFont(15.0f)), polarity("PH 0", barFont(15.0f)),
      filterPlacement("FILTERS: POST", barFont(15.0f))
{
    delay.setOpaque(false);
    delay.setWantsKeyboardFocus(false);
    delay.setMouseClickGrabsKeyboardFocus(false);
    delay.dragExtent = 750;
    delay.dragExtentShift = 6000;
    delay.dragExtentInUse = 750;
    delay.wheelExtentInUse = 750;
    delay.wheelIdleMs = 250;

    auto& tree = processor.parameters;
    // The limiter and the delay have no attachment, so their link to a parameter for automation
    // clicks is set here by hand.
    hvxAaxAutomation::setParameterProperty(limiter, tree, ParameterIds::limiterMode);
    hvxAaxAutomation::setParameterProperty(delay, tree, ParameterIds::delayMs);

    filterPlacementParameter = tree.getParameter(ParameterIds::filterPlacement);
    polarityParameter = tree.getParameter(ParameterIds::wetPolarity);
    channelModeParameter = tree.getParameter(ParameterIds::channelMode);
    limiterParameter = tree.getParameter(ParameterIds::limiterMode);
    // Null when the parameter is not a choice; getChoiceIndex is given both pointers.
    limiterChoiceParameter = dynamic_cast<juce::AudioParameterChoice*>(limiterParameter);
    delayParameter = tree.getParameter(ParameterIds::delayMs);
    // Each cache starts as the opposite of its parameter, so a first refreshParameterControls that
    // finds the value unchanged still sets the text and colours. With the filter parameter on, the
    // cache holds false and the button is styled.
    cachedFilterPost = !isParameterOn(filterPlacementParameter);
    cachedPolarityInverted = !isParameterOn(polarityParameter);
    cachedChannelMode = !isParameterOn(channelModeParameter);

    advancedPanel.setOpaque(false);
    advancedPanel.setVisible(false);

    advancedPanel.addAndMakeVisible(channelButton);
    channelButton.addListener(this);
    channelButton.setClickingTogglesState(true);
    channelButton.filledStyle = true;
    channelButton.disableHoverOutline();
    channelModeAttachment =
        attachControl<ButtonAttachment>(tree, ParameterIds::channelMode, channelButton);

    advancedPanel.addAndMakeVisible(limiter);
    limiter.addListener(this);
    limiter.filledStyle = true;
    limiter.setAutoContrastText(true);

    // Returns the attachment for the caller to store. If it were dropped, the button would lose
    // its link to the parameter at once.
    const auto addAttachedToggle = [this, &tree](BarButton& button, const char* id)
    {
        advancedPanel.addAndMakeVisible(button);
        button.addListener(this);
        button.setClickingTogglesState(true);
        button.filledStyle = true;
        button.setAutoContrastText(true);
        return attachControl<ButtonAttachment>(tree, id, button);
    };
    polarityAttachment = addAttachedToggle(polarity, ParameterIds::wetPolarity);
    advancedPanel.addAndMakeVisible(delay);
    filterAttachment = addAttachedToggle(filterPlacement, ParameterIds::filterPlacement);

    // Row i configures knobs[i] and knobOverlays[i]. The order hpf, mix, lpf must agree with the
    // named indexes layOut uses, or a knob would sit under another one's caption.
    const struct
    {
        const char* id;
        const char* suffix;
        const char* caption;
        bool percent;
    } smallKnobs[] = {{ParameterIds::hpfHz, "Hz", "hpf", false},
                      {ParameterIds::globalMix, "%", "mix", true},
                      {ParameterIds::lpfHz, "Hz", "lpf", false}};
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        auto& overlay = knobOverlays[i];
        knob.setWantsKeyboardFocus(false);
        knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        knob.repaint();
        // This look and feel lives outside the panel, and the knob keeps a plain pointer to it
        // until teardownWidgets clears it.
        knob.setLookAndFeel(&halvex::ui::whiteSmallKnobLookAndFeel);
        knob.setTextValueSuffix(smallKnobs[i].suffix);
        knobAttachments[i] = attachControl<SliderAttachment>(tree, smallKnobs[i].id, knob);
        setDefaultOnDoubleClick(tree, knob, smallKnobs[i].id);
        advancedPanel.addAndMakeVisible(knob);
        advancedPanel.addAndMakeVisible(overlay);
        overlay.caption = smallKnobs[i].caption;
        overlay.percentMode = smallKnobs[i].percent;
        overlay.repaint();
        // The overlay keeps a pointer to the knob, so the two arrays have to live together.
        overlay.slider = &knob;
    }

    advancedPanel.addAndMakeVisible(version);
    version.setText("VYR v" + juce::String(JucePlugin_VersionString), juce::dontSendNotification);
    version.setFont(juce::Font(halvex::ui::montserratBoldFont(16.0f)));
    version.setColour(juce::Label::textColourId, palette::white);
    version.setJustificationType(juce::Justification::centred);
    // The label lets clicks through to what lies beneath.
    version.setInterceptsMouseClicks(false, false);

    toggleButton.addListener(this);
    toggleButton.setClickingTogglesState(true);
    toggleButton.outlineHoverFill = true;
    // The click has already flipped the toggle state when this runs, so the state read is the one
    // wanted. The button is not made a child of the panel here, so hiding the panel does not hide
    // it.
    toggleButton.onClick = [this]
    {
        setAdvancedPanelOpen(toggleButton.getToggleState());
    };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& overlay = knobOverlays[i];
        // The lambdas hold a reference to the array element, not to the loop's local name, so they
        // stay valid after the loop for as long as the panel lives.
        knobs[i].onDragStart = [&overlay]
        {
            overlay.beginDrag();
        };
        knobs[i].onValueChange = [&overlay]
        {
            overlay.refreshText();
        };
        knobs[i].onDragEnd = [&overlay]
        {
            overlay.endDrag(juce::Time::getMillisecondCounter());
        };
    }
    // The delay control reaches its parameter through these four calls: read, write, and the begin
    // and end of a gesture. They capture this, which is why detachCallbacks clears them.
    delay.setCallbacks([this] { return delayGetValue(); }, [this](float ms) { delaySetValue(ms); },
                       [this] { delayBeginGesture(); }, [this] { delayEndGesture(); });

    // Taken as the starting point, so followBusLayout reacts to later changes of the layout.
    readMainBusChannels(busInputs, busOutputs);
}

AdvancedPanel::~AdvancedPanel() = default;

void AdvancedPanel::layOut()
{
    advancedPanel.setBounds(256, 72, 240, 344);
    // Child bounds are relative to the panel, which is 240 wide: 56 + 128 + 56. The polarity
    // button and the delay share one such row as 60 + 8 + 60.
    channelButton.setBounds(56, 24, 128, 32);
    limiter.setBounds(56, 64, 128, 32);
    polarity.setBounds(56, 104, 60, 32);
    delay.setBounds(124, 104, 60, 32);
    filterPlacement.setBounds(56, 144, 128, 32);
    // Three knobs of 64 with gaps of 8 and margins of 16 fill the width: 16 + 64 + 8 + 64 + 8 + 64
    // + 16 = 240.
    knobs[hpfOverlay].setBounds(16, 200, 64, 64);
    knobs[mixOverlay].setBounds(88, 200, 64, 64);
    knobs[lpfOverlay].setBounds(160, 200, 64, 64);
    knobOverlays[hpfOverlay].setBounds(16, 272, 64, 16);
    knobOverlays[mixOverlay].setBounds(88, 272, 64, 16);
    knobOverlays[lpfOverlay].setBounds(160, 272, 64, 16);
    version.setBounds(16, 304, 208, 16);
}

// Handles what the attachments do not. The polarity and filter buttons need no branch: their
// attachments write the parameters, and refreshParameterControls picks up the change.
void AdvancedPanel::buttonClicked(juce::Button* button)
{
    if (host.isClosing() || button == nullptr)
        return;
    if (dynamic_cast<BarButton*>(button) != nullptr)
        buttonFlash.flashButton(button, 0.4f);

    if (button == &limiter)
    {
        // The limiter has more than two states, so a click steps the choice instead of toggling,
        // and the text is renewed at once rather than at the next refresh.
        cycleChoiceParameter(processor.parameters, ParameterIds::limiterMode);
        updateLimiterButton();
    }
    else if (button == &channelButton)
        asyncUpdateChannelModeButton();
}

void AdvancedPanel::setAdvancedPanelOpen(bool open)
{
    if (host.isClosing())
        return;
    toggleButton.setButtonText(open ? "-" : "+");
    if (open)
    {
        // Done before the fade starts, so the panel does not appear with outdated texts.
        host.refreshParameterControls();
        panelFade::openPanel(animator, advancedPanel);
    }
    else
        panelFade::closePanel(animator, advancedPanel);
    // Runs after opening and closing alike, so the host can put its layers back in order.
    host.restackLayers();
}

void AdvancedPanel::refreshParameterControls()
{
    const bool filterPost = isParameterOn(filterPlacementParameter);
    const bool polarityInverted = isParameterOn(polarityParameter);
    // Both buttons are restyled by one method, so a change in either value updates the pair.
    if (filterPost != cachedFilterPost || polarityInverted != cachedPolarityInverted)
    {
        cachedFilterPost = filterPost;
        cachedPolarityInverted = polarityInverted;
        updateFilterAndPolarityButtons();
    }

    // The limiter is compared by index, since an on/off test could not tell SAFE from AGGRO.
    const int limiterIndex = getChoiceIndex(limiterChoiceParameter, limiterParameter);
    if (limiterIndex != cachedLimiterIndex)
    {
        cachedLimiterIndex = limiterIndex;
        updateLimiterButton();
    }

    const bool channelMode = isParameterOn(channelModeParameter);
    if (channelMode != cachedChannelMode)
    {
        cachedChannelMode = channelMode;
        updateChannelModeButton();
    }
}

void AdvancedPanel::followBusLayout()
{
    int inputs = 0, outputs = 0;
    readMainBusChannels(inputs, outputs);
    // A change on either side counts: going from 2 in, 2 out to 1 in, 2 out turns the button to
    // MONO.
    if (inputs != busInputs || outputs != busOutputs)
    {
        busInputs = inputs;
        busOutputs = outputs;
        updateChannelModeButton();
    }
}

void AdvancedPanel::tick(juce::uint32 now)
{
    for (auto& overlay : knobOverlays)
        overlay.tick(now);
    // The delay control's tick runs its hover fade, closes an idle wheel
    // gesture through its gesture-end callback and polls its value.
    delay.tick(now);
}

void AdvancedPanel::readMainBusChannels(int& inputs, int& outputs) const
{
    // The main buses' channel counts, as the bus layout gives them, read
    // without building a whole layout on every tick.
    inputs = processor.getChannelCountOfBus(true, 0);
    outputs = processor.getChannelCountOfBus(false, 0);
}
// Chooses between a working two-state button and a fixed MONO label. Both branches set the same
// properties, so nothing from the other layout lingers when the buses change; a property added to
// one needs its counterpart in the other.
void AdvancedPanel::updateChannelModeButton()
{
    if (host.isClosing())
        return;

    int inputs = 0, outputs = 0;
    readMainBusChannels(inputs, outputs);
    // Both main buses need exactly two channels; 1 in and 2 out counts as mono.
    const bool stereo = inputs == 2 && outputs == 2;

    const bool on = channelModeParameter != nullptr ? isParameterOn(channelModeParameter)
                                                    : channelButton.getToggleState();
    // Set without a notification, so showing the state does not write the parameter. It is set for
    // mono as well, so a return to stereo shows the mode the parameter holds.
    channelButton.setToggleState(on, juce::dontSendNotification);

    channelButton.hoverOutline = false;
    channelButton.useCustomColours = true;
    if (stereo)
    {
        channelButton.setInterceptsMouseClicks(true, true);
        channelButton.setToggleable(true);
        channelButton.autoContrastText = true;
        channelButton.setButtonText(on ? "DUAL MONO" : "STEREO");
        channelButton.customBackground = on ? palette::light : palette::panel;
        channelButton.customText = on ? palette::black : palette::white;
    }
    else
    {
        channelButton.setToggleable(false);
        // The button takes no more clicks, so a hover fade under way is stopped as well.
        channelButton.setInterceptsMouseClicks(false, false);
        channelButton.stopHoverFade();
        channelButton.autoContrastText = false;
        channelButton.setButtonText("MONO");
        // 0x8c is 140 of 255, about 55 percent opacity, which makes the label look disabled.
        channelButton.customBackground = palette::panel.withAlpha((juce::uint8)0x8c);
        channelButton.customText = palette::grey;
    }
    channelButton.repaint();
}

// Posted rather than called, so all listeners of the click, the attachment among them, have run
// before the parameter is read. The window serves as the lifetime check.
void AdvancedPanel::asyncUpdateChannelModeButton()
{
    callAsyncWhileAlive(window, [this] { updateChannelModeButton(); });
}

void AdvancedPanel::updateFilterAndPolarityButtons()
{
    const bool filterOn = isParameterOn(filterPlacementParameter);
    const bool polarityOn = isParameterOn(polarityParameter);
    filterPlacement.setButtonText(filterOn ? "FILTERS: POST" : "FILTERS: PRE");
    applyButtonStyle(filterPlacement, onOffButtonStyle(filterOn));
    polarity.setButtonText(polarityOn ? "PH 180" : "PH 0");
    applyButtonStyle(polarity, onOffButtonStyle(polarityOn));
}

void AdvancedPanel::updateLimiterButton()
{
    const int index = getChoiceIndex(limiterChoiceParameter, limiterParameter);
    limiter.setButtonText(limiterTexts[index]);
    applyButtonStyle(limiter, limiterButtonStyle(index));
}

float AdvancedPanel::delayGetValue() const
{
    // The parameter holds a normalised 0..1 value, while the delay control works in milliseconds.
    // Without a parameter it reads 0.
    if (delayParameter != nullptr)
        return delayParameter->convertFrom0to1(delayParameter->getValue());
    return 0.0f;
}

void AdvancedPanel::delaySetValue(float milliseconds)
{
    if (delayParameter == nullptr)
        return;
    // Tested before the clamp, because a NaN would pass through jlimit unchanged. NaN and both
    // infinities become 0, -3 becomes 0, and a value above maxDelayMs becomes maxDelayMs.
    const float ms = std::isfinite(milliseconds)
                         ? juce::jlimit(0.0f, MsDelayForPhaseControl::maxDelayMs, milliseconds)
                         : 0.0f;
    delayParameter->setValueNotifyingHost(delayParameter->convertTo0to1(ms));
}

void AdvancedPanel::delayBeginGesture()
{
    if (delayParameter != nullptr)
        delayParameter->beginChangeGesture();
}

void AdvancedPanel::delayEndGesture()
{
    if (delayParameter != nullptr)
        delayParameter->endChangeGesture();
}

// Must run before detachCallbacks, which removes the gesture-end callback and just clears the
// wheel flag without telling the parameter.
void AdvancedPanel::endOpenGesture()
{
    // A drag or wheel gesture still open would leave the host writing
    // automation for the delay.
    delay.endOpenGesture();
}

void AdvancedPanel::detachCallbacks()
{
    // Running fades jump to their end state, so none is left to work on the panel later.
    animator.cancelAllAnimations(true);
    toggleButton.onClick = nullptr;
    for (auto& knob : knobs)
    {
        knob.onValueChange = nullptr;
        knob.onDragStart = nullptr;
        knob.onDragEnd = nullptr;
    }
    delay.setCallbacks(nullptr, nullptr, nullptr, nullptr);
    // The callbacks are gone, so the state of a drag, hover fade or wheel gesture is cleared here
    // and a later tick has nothing to finish.
    delay.dragging = false;
    delay.hoverAnimating = false;
    delay.wheelGestureOpen = false;
    // The buttons hold plain listener pointers to this panel, so each addListener in the
    // constructor is undone here.
    for (auto* button : {&toggleButton, &channelButton, &limiter, &polarity, &filterPlacement})
        button->removeListener(this);
}

// Belongs before resetAttachments, while the end of a drag can still reach the parameter through
// its attachment.
void AdvancedPanel::endSliderDrags()
{
    for (auto& knob : knobs)
        endSliderDrag(knob);
}

void AdvancedPanel::resetAttachments()
{
    for (auto& attachment : knobAttachments)
        attachment.reset();
    // Pointers to the owners, since a unique_ptr cannot be copied into the list. The limiter and
    // the delay have none to reset.
    for (auto* button : {&polarityAttachment, &filterAttachment, &channelModeAttachment})
        button->reset();
}

void AdvancedPanel::teardownWidgets()
{
    for (auto& knob : knobs)
        knob.setLookAndFeel(nullptr);
    // Ends any value display at once, leaving no drag or fade state in the overlays.
    for (auto& overlay : knobOverlays)
    {
        overlay.state = SmallKnobTextOverlay::State::idle;
        overlay.valueAlpha = 0.0f;
        overlay.repaint();
    }
}

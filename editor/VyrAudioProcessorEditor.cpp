#include "editor/VyrAudioProcessorEditor.h"

#include "editor/ComponentThreadAccess.h"
#include "editor/EditorImages.h"
#include "editor/InfoKeyListener.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/HalvexWhiteSmallKnobVectorLNF.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/SliderDragEnd.h"

namespace
{
juce::Font barFont(float height)
{
    return juce::Font(halvex::ui::montserratFont(height));
}
} // namespace

VyrAudioProcessorEditor::VyrAudioProcessorEditor(VyrAudioProcessor& p)
    : hvxAaxAutomation::Editor(p), processor(p), presetManager(p.getPresetManager()),
      presetDisplayButton("Default", barFont(17.0f)), previousPresetButton("<", barFont(18.0f)),
      nextPresetButton(">", barFont(18.0f)), slotAButton("A", barFont(18.0f)),
      slotBButton("B", barFont(18.0f)), advancedToggleButton("+", barFont(23.0f)),
      channelModeButton("STEREO", barFont(15.0f)), limiterButton("SAFE", barFont(15.0f)),
      polarityButton("PH 0", barFont(15.0f)),
      filterPlacementButton("FILTERS: POST", barFont(15.0f)),
      calloutLookAndFeel(TransparentCalloutLookAndFeel::getShared()),
      manualButton("MANUAL", barFont(15.0f)), websiteButton("WEBSITE", barFont(15.0f)),
      shortcutsButton("SHORTCUTS", barFont(15.0f))
{
    delayControl.setOpaque(false);
    delayControl.setWantsKeyboardFocus(false);
    delayControl.setMouseClickGrabsKeyboardFocus(false);
    delayControl.dragExtent = 750;
    delayControl.dragExtentShift = 6000;
    delayControl.dragExtentInUse = 750;
    delayControl.wheelExtentInUse = 750;
    delayControl.wheelIdleMs = 250;

    hvxAaxAutomation::setParameterProperty(limiterButton, processor.parameters,
                                           ParameterIds::limiterMode);
    hvxAaxAutomation::setParameterProperty(delayControl, processor.parameters,
                                           ParameterIds::delayMs);

    setLookAndFeel(&vunkLookAndFeel);
    halvex::ui::preloadEmbeddedTypefaces();
    bindParameterPointers();
    processor.addChangeListener(this);
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(true);
    keyListener = std::make_unique<InfoKeyListener>(this);
    addKeyListener(keyListener.get());

    backgroundImage = editorImages::background();
    ledImageSource = editorImages::led();
    toggleImageSource = editorImages::footswitch();
    setOpaque(backgroundImage.isValid());

    buildControls();
    buildPanels();
    buildPresetBar();
    buildOverlays();
    installControlCallbacks();

    applyBypassDimming();

    for (int slot = 0; slot < 2; ++slot)
    {
        slotHasBaselineCopy[slot] = false;
        slotModified[slot] = false;
        std::fill(std::begin(slotBaselineCopy[slot]), std::end(slotBaselineCopy[slot]), 0.0f);
    }
    rebuildSlotBaseline(0);
    rebuildSlotBaseline(1);
    if (!slotHasBaselineCopy[activeSlot])
    {
        syncSlotPresetKey(activeSlot);
        syncSlotBaseline(activeSlot);
    }
    updatePresetDisplay();

    readMainBusChannels(mainBusInputChannels, mainBusOutputChannels);
    updateChannelModeButton();

    setSize(editorWidth, editorHeight);
    refreshParameterControls();

    lastSlowTick = juce::Time::getMillisecondCounter();
    startTimer(16);
    timerCallback();
}

VyrAudioProcessorEditor::~VyrAudioProcessorEditor()
{
    lockMessageManagerForTeardown();
    isClosing = true;
    const bool holding = mayTouchComponentsNow();

    // The shield must not follow the editor's children while they go.
    if (holding)
        releaseGestureShield();

    if (holding)
        setGlobalMouseCloserActive(false);
    else
        globalMouseCloserActive = false;

    inputMeter.clearSources();
    outputMeter.clearSources();

    // A drag or wheel gesture still open would leave the host writing
    // automation for the delay.
    delayControl.endOpenGesture();

    if (holding)
    {
        stopTimer();
        cancelPendingUpdate();
        animator.cancelAllAnimations(true);
        detachCallbacks();
        // An attachment deleted mid-drag never ends its gesture: in touch or
        // latch automation the host would keep the parameter held.
        endSliderDrags();
        resetAttachments();
        closePresetMenu();
        closeStateMenu();
        teardownWidgets();
        for (auto& host : modalStack)
        {
            host->setLookAndFeel(nullptr);
            removeChildComponent(host.get());
        }
        modalStack.clear();
        modalStackChanged();
    }
    else
    {
        presetCallout = nullptr;
        stateCallout = nullptr;
        modalStack.clear();
        topModal = nullptr;
        modalCount = 0;
        resetAttachments();
    }

    processor.removeChangeListener(this);

    if (holding)
        removeKeyListener(keyListener.get());
    keyListener.reset();

    if (holding)
    {
        infoHitbox.setLookAndFeel(nullptr);
        hitboxLookAndFeel.reset();
        setLookAndFeel(nullptr);
    }
}

void VyrAudioProcessorEditor::buildControls()
{
    const struct
    {
        InteractiveSlider* knob;
        const char* id;
        std::unique_ptr<SliderAttachment> VyrAudioProcessorEditor::*attachment;
    } bigKnobs[] = {{&driveKnob, ParameterIds::driveDb, &VyrAudioProcessorEditor::driveAttachment},
                    {&amountKnob, ParameterIds::amount, &VyrAudioProcessorEditor::amountAttachment},
                    {&freqKnob, ParameterIds::frequency, &VyrAudioProcessorEditor::freqAttachment}};
    for (const auto& big : bigKnobs)
    {
        addBigKnob(*big.knob);
        storeAttachment(this->*big.attachment, attachSlider(big.id, *big.knob));
        setDefaultOnDoubleClick(*big.knob, big.id);
    }

    addAndMakeVisible(inputSlider);
    inputSlider.setTrackWidth(16);
    storeAttachment(inputAttachment, attachSlider(ParameterIds::inputGain, inputSlider));
    addAndMakeVisible(outputSlider);
    outputSlider.setTrackWidth(16);
    storeAttachment(outputAttachment, attachSlider(ParameterIds::outputGain, outputSlider));

    addAndMakeVisible(inputMeter);
    inputMeter.toBehind(&inputSlider);
    addAndMakeVisible(outputMeter);
    outputMeter.toBehind(&outputSlider);

    addAndMakeVisible(ledImage);
    ledImage.setImage(ledImageSource);
    ledImage.setInterceptsMouseClicks(false, false);

    addAndMakeVisible(bypassButton);
    bypassButton.onImage = toggleImageSource;
    bypassButton.offImage = toggleImageSource;
    bypassButton.imageOnlyWhileDown = true;
    bypassButton.repaint();
    storeAttachment(bypassAttachment, attachButton(ParameterIds::bypass, bypassButton));
}

void VyrAudioProcessorEditor::buildPanels()
{
    for (auto* panel : {&advancedPanel, &infoPanel})
    {
        addAndMakeVisible(*panel);
        panel->setOpaque(false);
        panel->setVisible(false);
    }

    addAndMakeVisible(infoHitbox);
    infoHitbox.setButtonText({});
    const juce::Colour clear{0x00000000u};
    infoHitbox.setColour(juce::TextButton::buttonColourId, clear);
    infoHitbox.setColour(juce::TextButton::buttonOnColourId, clear);
    infoHitbox.setColour(juce::TextButton::textColourOffId, clear);
    infoHitbox.setColour(juce::TextButton::textColourOnId, clear);
    infoHitbox.setWantsKeyboardFocus(false);
    hitboxLookAndFeel = halvex::ui::createHitboxLookAndFeel();
    infoHitbox.setLookAndFeel(hitboxLookAndFeel.get());

    for (auto* button : {&manualButton, &websiteButton, &shortcutsButton})
    {
        infoPanel.addAndMakeVisible(*button);
        button->addListener(this);
        button->filledStyle = true;
        button->accentStyle = true;
        button->setAutoContrastText(true);
    }
    shortcutsButton.getProperties().set("role", "shortcut");
    updateShortcutsButton();

    advancedPanel.addAndMakeVisible(channelModeButton);
    channelModeButton.addListener(this);
    channelModeButton.setClickingTogglesState(true);
    channelModeButton.filledStyle = true;
    channelModeButton.disableHoverOutline();
    storeAttachment(channelModeAttachment,
                    attachButton(ParameterIds::channelMode, channelModeButton));

    advancedPanel.addAndMakeVisible(limiterButton);
    limiterButton.addListener(this);
    limiterButton.filledStyle = true;
    limiterButton.setAutoContrastText(true);

    const auto addAttachedToggle =
        [this](BarButton& button, const char* id, std::unique_ptr<ButtonAttachment>& member)
    {
        advancedPanel.addAndMakeVisible(button);
        button.addListener(this);
        button.setClickingTogglesState(true);
        button.filledStyle = true;
        button.setAutoContrastText(true);
        storeAttachment(member, attachButton(id, button));
    };
    addAttachedToggle(polarityButton, ParameterIds::wetPolarity, polarityAttachment);
    advancedPanel.addAndMakeVisible(delayControl);
    addAttachedToggle(filterPlacementButton, ParameterIds::filterPlacement, filterAttachment);

    const struct
    {
        InteractiveSlider* knob;
        const char* id;
        const char* suffix;
        std::unique_ptr<SliderAttachment> VyrAudioProcessorEditor::*attachment;
        KnobOverlay overlay;
        const char* caption;
        bool percent;
    } smallKnobs[] = {{&hpfKnob, ParameterIds::hpfHz, "Hz", &VyrAudioProcessorEditor::hpfAttachment,
                       hpfOverlay, "hpf", false},
                      {&mixKnob, ParameterIds::globalMix, "%",
                       &VyrAudioProcessorEditor::mixAttachment, mixOverlay, "mix", true},
                      {&lpfKnob, ParameterIds::lpfHz, "Hz", &VyrAudioProcessorEditor::lpfAttachment,
                       lpfOverlay, "lpf", false}};
    for (const auto& small : smallKnobs)
    {
        styleSmallKnob(*small.knob);
        small.knob->setLookAndFeel(&halvex::ui::whiteSmallKnobLookAndFeel);
        small.knob->setTextValueSuffix(small.suffix);
        storeAttachment(this->*small.attachment, attachSlider(small.id, *small.knob));
        setDefaultOnDoubleClick(*small.knob, small.id);
        advancedPanel.addAndMakeVisible(*small.knob);
        addKnobOverlay(knobOverlays[(size_t)small.overlay], *small.knob, small.caption,
                       small.percent);
    }

    advancedPanel.addAndMakeVisible(versionLabel);
    versionLabel.setText("VYR v" + juce::String(JucePlugin_VersionString),
                         juce::dontSendNotification);
    versionLabel.setFont(juce::Font(halvex::ui::montserratBoldFont(16.0f)));
    versionLabel.setColour(juce::Label::textColourId, halvex::ui::palette::white);
    versionLabel.setJustificationType(juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks(false, false);
}

void VyrAudioProcessorEditor::buildPresetBar()
{
    addBarButton(previousPresetButton, false);
    addBarButton(nextPresetButton, false);
    for (auto* arrow : {&previousPresetButton, &nextPresetButton})
    {
        arrow->alwaysLightText = true;
        arrow->setWantsKeyboardFocus(false);
    }

    addBarButton(presetDisplayButton, false);
    presetDisplayButton.alwaysLightText = true;
    presetDisplayButton.setTriggeredOnMouseDown(true);
    presetDisplayButton.getProperties().set("isPresetDisplay", true);

    addBarButton(slotAButton, false);
    addBarButton(slotBButton, false);
    const bool slotA = processor.isSlotAActive();
    slotAButton.setActive(slotA);
    slotBButton.setActive(!slotA);
    activeSlot = slotA ? 0 : 1;

    addBarButton(advancedToggleButton, true);

    for (auto* button : {&previousPresetButton, &nextPresetButton, &presetDisplayButton,
                         &slotAButton, &slotBButton, &advancedToggleButton})
        button->outlineHoverFill = true;

    presetDisplayButton.cornerRadius = 0.0f;
    presetDisplayButton.setRoundedCorners(false, false, false, false);
    previousPresetButton.setRoundedCorners(true, false, false, true);
    slotAButton.setRoundedCorners(true, false, false, true);
    nextPresetButton.setRoundedCorners(false, true, true, false);
    slotBButton.setRoundedCorners(false, true, true, false);
}

void VyrAudioProcessorEditor::buildOverlays()
{
    for (auto* overlay : {&bypassDimOverlay, &presetFlashOverlay, &buttonFlashOverlay})
    {
        addAndMakeVisible(*overlay);
        overlay->setVisible(false);
    }

    bypassDimOverlay.setInterceptsMouseClicks(false, false);
    bypassDimOverlay.setWantsKeyboardFocus(true);
    bypassDimOverlay.fillColour = halvex::ui::palette::black;
    bypassDimOverlay.cornerRadius = 0.0f;

    presetFlashOverlay.fillColour = halvex::ui::palette::white;
    presetFlashOverlay.cornerRadius = 0.0f;
    presetFlashOverlay.roundTopLeft = presetFlashOverlay.roundTopRight = false;
    presetFlashOverlay.roundBottomLeft = presetFlashOverlay.roundBottomRight = false;
}

std::unique_ptr<VyrAudioProcessorEditor::SliderAttachment>
VyrAudioProcessorEditor::attachSlider(const juce::String& parameterId, juce::Slider& slider)
{
    return attach<SliderAttachment>(parameterId, slider);
}

std::unique_ptr<VyrAudioProcessorEditor::ButtonAttachment>
VyrAudioProcessorEditor::attachButton(const juce::String& parameterId, juce::Button& button)
{
    return attach<ButtonAttachment>(parameterId, button);
}

void VyrAudioProcessorEditor::resetAttachments()
{
    for (auto* slider : {&driveAttachment, &amountAttachment, &freqAttachment, &inputAttachment,
                         &outputAttachment, &hpfAttachment, &lpfAttachment, &mixAttachment})
        slider->reset();
    for (auto* button :
         {&bypassAttachment, &polarityAttachment, &filterAttachment, &channelModeAttachment})
        button->reset();
}

void VyrAudioProcessorEditor::endSliderDrags()
{
    for (juce::Slider* slider :
         {static_cast<juce::Slider*>(&driveKnob), static_cast<juce::Slider*>(&amountKnob),
          static_cast<juce::Slider*>(&freqKnob), static_cast<juce::Slider*>(&inputSlider),
          static_cast<juce::Slider*>(&outputSlider), static_cast<juce::Slider*>(&hpfKnob),
          static_cast<juce::Slider*>(&mixKnob), static_cast<juce::Slider*>(&lpfKnob)})
        endSliderDrag(*slider);
}

void VyrAudioProcessorEditor::addBarButton(BarButton& button, bool clickTogglesState)
{
    addAndMakeVisible(button);
    button.addListener(this);
    if (clickTogglesState)
        button.setClickingTogglesState(true);
}

void VyrAudioProcessorEditor::addBigKnob(InteractiveSlider& knob)
{
    addAndMakeVisible(knob);
    styleSmallKnob(knob);
}

void VyrAudioProcessorEditor::styleSmallKnob(InteractiveSlider& knob)
{
    knob.setWantsKeyboardFocus(false);
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob.repaint();
}

void VyrAudioProcessorEditor::setDefaultOnDoubleClick(juce::Slider& slider,
                                                      const juce::String& parameterId)
{
    double value = slider.getValue();
    if (auto* parameter = processor.parameters.getParameter(parameterId))
        value = parameter->convertFrom0to1(parameter->getDefaultValue());
    slider.setDoubleClickReturnValue(true, value);
}

void VyrAudioProcessorEditor::addKnobOverlay(SmallKnobTextOverlay& overlay, juce::Slider& slider,
                                             const juce::String& caption, bool percentMode)
{
    advancedPanel.addAndMakeVisible(overlay);
    overlay.caption = caption;
    overlay.percentMode = percentMode;
    overlay.repaint();
    overlay.slider = &slider;
}

void VyrAudioProcessorEditor::bindParameterPointers()
{
    auto& tree = processor.parameters;
    bypassParameter = tree.getParameter(ParameterIds::bypass);
    filterPlacementParameter = tree.getParameter(ParameterIds::filterPlacement);
    polarityParameter = tree.getParameter(ParameterIds::wetPolarity);
    channelModeParameter = tree.getParameter(ParameterIds::channelMode);
    limiterParameter = tree.getParameter(ParameterIds::limiterMode);
    limiterChoiceParameter = dynamic_cast<juce::AudioParameterChoice*>(limiterParameter);
    for (size_t i = 0; i < trackedParameters.size(); ++i)
        trackedParameters[i] = tree.getParameter(ParameterIds::slotTracked[i]);

    cachedBypass = !isParameterOn(bypassParameter);
    cachedFilterPost = !isParameterOn(filterPlacementParameter);
    cachedPolarityInverted = !isParameterOn(polarityParameter);
    cachedChannelMode = !isParameterOn(channelModeParameter);
    cachedLimiterIndex = -1;
}

bool VyrAudioProcessorEditor::isParameterOn(const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

VyrAudioProcessorEditor*
VyrAudioProcessorEditor::asVyrEditor(const juce::Component::SafePointer<juce::Component>& c)
{
    return dynamic_cast<VyrAudioProcessorEditor*>(c.getComponent());
}

void VyrAudioProcessorEditor::detachCallbacks()
{
    advancedToggleButton.onClick = nullptr;
    infoHitbox.onClick = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    for (auto* knob : {&hpfKnob, &mixKnob, &lpfKnob})
    {
        knob->onValueChange = nullptr;
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
    }
    delayControl.setCallbacks(nullptr, nullptr, nullptr, nullptr);
    delayControl.dragging = false;
    delayControl.hoverAnimating = false;
    delayControl.wheelGestureOpen = false;

    for (auto* button :
         {&previousPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton,
          &slotBButton, &advancedToggleButton, &manualButton, &websiteButton, &shortcutsButton,
          &channelModeButton, &limiterButton, &polarityButton, &filterPlacementButton})
        button->removeListener(this);
}

void VyrAudioProcessorEditor::teardownWidgets()
{
    if (!mayTouchComponentsNow())
        return;

    stopTimer();
    inputMeter.clearSources();
    outputMeter.clearSources();
    for (auto* knob : {&hpfKnob, &mixKnob, &lpfKnob})
    {
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
        knob->onValueChange = nullptr;
        knob->setLookAndFeel(nullptr);
    }
    for (auto& overlay : knobOverlays)
    {
        overlay.state = SmallKnobTextOverlay::State::idle;
        overlay.valueAlpha = 0.0f;
        overlay.repaint();
    }
}

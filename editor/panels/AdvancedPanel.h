/*
 * Declares the owner of the advanced panel's widgets, which it holds by value and hands out by
 * reference for others to place, show or test. Parameter pointers, cached button states and cached
 * bus counts sit beside the widgets, so a refresh has an earlier value to compare with. What the
 * panel needs from the window goes through the nested Host interface. Shutdown is split into
 * separate calls instead of being left to the destructor, and their order matters.
 */
#pragma once

#include "editor/ParameterAttachments.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "processor/VyrAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A forward declaration is enough here because the class only holds a reference to it.
class ButtonFlash;

// The advanced panel and its "+" toggle in the bar: channel mode, limiter,
// polarity, delay, filter placement, the small knobs with their value
// overlays and the version. Each state button shows its parameter.
class AdvancedPanel : public juce::Button::Listener
{
public:
    struct Host
    {
        virtual ~Host() = default;
        virtual bool isClosing() const = 0;
        virtual void refreshParameterControls() = 0;
        virtual void restackLayers() = 0;
    };

    // All four arguments are kept as references, so each must outlive this object.
    AdvancedPanel(VyrAudioProcessor& processor, juce::Component& window, Host& host,
                  ButtonFlash& flash);
    ~AdvancedPanel() override;

    InfoPanel& panel() { return advancedPanel; }
    BarButton& advancedToggleButton() { return toggleButton; }
    BarButton& channelModeButton() { return channelButton; }
    BarButton& limiterButton() { return limiter; }
    BarButton& polarityButton() { return polarity; }
    BarButton& filterPlacementButton() { return filterPlacement; }
    MsDelayForPhaseControl& delayControl() { return delay; }
    // The enum value is the index: hpfOverlay is 0, so this is knobs[0], and knobOverlay(0) is the
    // overlay with the same number.
    InteractiveSlider& hpfKnob() { return knobs[hpfOverlay]; }
    InteractiveSlider& mixKnob() { return knobs[mixOverlay]; }
    InteractiveSlider& lpfKnob() { return knobs[lpfOverlay]; }
    // The index is not range checked; i must be 0, 1 or 2, best passed as a KnobOverlay value.
    SmallKnobTextOverlay& knobOverlay(int i) { return knobOverlays[(size_t)i]; }
    juce::Label& versionLabel() { return version; }

    void buttonClicked(juce::Button* button) override;
    void setAdvancedPanelOpen(bool open);
    void layOut();

    // The buttons that show a parameter, when it moved.
    void refreshParameterControls();
    // The channel mode button, when the main buses' channel counts moved.
    void followBusLayout();
    // Returns the stored count without asking the processor; it is -1 until a count has been
    // stored.
    int mainBusInputChannels() const { return busInputs; }
    int mainBusOutputChannels() const { return busOutputs; }
    void tick(juce::uint32 nowMs);
    void updateChannelModeButton();
    void updateFilterAndPolarityButtons();
    void updateLimiterButton();

    float delayGetValue() const;
    void delaySetValue(float milliseconds);

    // The window is going, in this order.
    void endOpenGesture();
    void detachCallbacks();
    void endSliderDrags();
    void resetAttachments();
    void teardownWidgets();

    // Unscoped so the values convert to array indices. They run from 0 to 2 and must match the
    // size of knobs, knobOverlays and knobAttachments; a fourth knob needs a new value here and
    // all three sizes raised.
    enum KnobOverlay
    {
        hpfOverlay,
        mixOverlay,
        lpfOverlay
    };

private:
    // Gives both counts through its reference arguments. Being const, it cannot update busInputs
    // and busOutputs itself, so storing the result is up to the caller.
    void readMainBusChannels(int& inputs, int& outputs) const;
    void asyncUpdateChannelModeButton();
    void delayBeginGesture();
    void delayEndGesture();

    VyrAudioProcessor& processor;
    juce::Component& window;
    Host& host;
    ButtonFlash& buttonFlash;
    // These pointers are not owned and start as null, so a parameter that was not found stays
    // distinguishable from one that was.
    juce::RangedAudioParameter* filterPlacementParameter = nullptr;
    juce::RangedAudioParameter* polarityParameter = nullptr;
    juce::RangedAudioParameter* channelModeParameter = nullptr;
    juce::RangedAudioParameter* limiterParameter = nullptr;
    juce::AudioParameterChoice* limiterChoiceParameter = nullptr;
    juce::RangedAudioParameter* delayParameter = nullptr;
    bool cachedFilterPost = false;
    bool cachedPolarityInverted = false;
    bool cachedChannelMode = false;
    // -1 lies outside the 0 to 2 that limiterButtonStyle tells apart, so it cannot be taken for a
    // real limiter position.
    int cachedLimiterIndex = -1;
    // -1 is no possible channel count, which keeps "not read yet" apart from a bus with 0
    // channels.
    int busInputs = -1;
    int busOutputs = -1;

    InfoPanel advancedPanel;
    BarButton toggleButton, channelButton, limiter, polarity;
    MsDelayForPhaseControl delay;
    BarButton filterPlacement;
    std::array<InteractiveSlider, 3> knobs;
    std::array<SmallKnobTextOverlay, 3> knobOverlays;
    juce::Label version;
    // Declared after the buttons and knobs on purpose to keep: members are destroyed in reverse
    // order, so an attachment still held at that point goes before the widget it is tied to.
    std::unique_ptr<ButtonAttachment> polarityAttachment, filterAttachment, channelModeAttachment;
    std::array<std::unique_ptr<SliderAttachment>, 3> knobAttachments;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE(AdvancedPanel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A click-through text strip under a small knob: it shows the knob's caption
// and, while and shortly after the knob is dragged, cross-fades to the knob's
// value text. It has no timer: the owner calls tick with the framework's
// millisecond counter from its animation step.
class SmallKnobTextOverlay : public juce::Component
{
public:
    enum class State
    {
        idle,
        dragging,
        released,
        fading
    };

    SmallKnobTextOverlay();

    void beginDrag();
    void refreshText();
    void endDrag(juce::uint32 nowMs);

    // One animation step. A release or fade start that lies after nowMs counts
    // as no time elapsed.
    void tick(juce::uint32 nowMs);

    juce::String getValueText() const;

    void paint(juce::Graphics& g) override;

    // The knob whose value is shown; not owned, and forgotten when it goes.
    juce::Component::SafePointer<juce::Slider> slider;
    juce::String caption;
    juce::String valueText;
    bool percentMode = false;
    State state = State::idle;
    // Opacity of the value text; the caption gets 1 - valueAlpha.
    float valueAlpha = 0.0f;
    juce::uint32 releaseMs = 0;
    juce::uint32 fadeStartMs = 0;
    float fadeStartAlpha = 1.0f;

    static constexpr juce::uint32 holdMs = 1500;
    static constexpr int fadeMs = 250;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SmallKnobTextOverlay)
};

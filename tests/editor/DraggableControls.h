#pragma once

#include "EditorTestAccess.h"

#include <atomic>

// Every control of the editor that the user can hold down and drag, with the
// parameter its drag is a gesture of.
struct DraggableControl
{
    const char* parameterId;
    juce::Component& (*control)(VyrEditorTestAccess&);
};

inline const DraggableControl draggableControls[] = {
    {ParameterIds::driveDb,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.driveKnob();
     }},
    {ParameterIds::amount,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.amountKnob();
     }},
    {ParameterIds::frequency,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.freqKnob();
     }},
    {ParameterIds::inputGain,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.inputSlider();
     }},
    {ParameterIds::outputGain,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.outputSlider();
     }},
    {ParameterIds::hpfHz,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.hpfKnob();
     }},
    {ParameterIds::globalMix,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.mixKnob();
     }},
    {ParameterIds::lpfHz,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.lpfKnob();
     }},
    {ParameterIds::delayMs,
     [](VyrEditorTestAccess& a) -> juce::Component&
     {
         return a.delayControl();
     }},
};

// A left-button event on the component, in its own coordinates.
inline juce::MouseEvent leftButtonAt(juce::Component& c, juce::Point<float> p, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            now, p, now, 1, dragged);
}

// Presses the control and drags it upwards, leaving the button held. The
// small knobs and the delay control live on the advanced panel, which is
// opened first.
inline void pressAndDrag(VyrEditorTestAccess& ui, const DraggableControl& row)
{
    auto& control = row.control(ui);
    if (ui.advancedPanel().isParentOf(&control))
        ui.editor.advancedPanel().setAdvancedPanelOpen(true);
    const auto centre = control.getLocalBounds().getCentre().toFloat();
    control.mouseDown(leftButtonAt(control, centre, false));
    control.mouseDrag(leftButtonAt(control, centre.translated(0.0f, -40.0f), true));
}

// The host's count of gestures on one parameter, from whichever thread sends
// them.
struct HostGestureCounter : juce::AudioProcessorListener
{
    explicit HostGestureCounter(int parameterIndex) : watchedIndex(parameterIndex) {}

    const int watchedIndex;
    std::atomic<int> begins{0}, ends{0}, others{0};

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        ++(index == watchedIndex ? begins : others);
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        ++(index == watchedIndex ? ends : others);
    }
};

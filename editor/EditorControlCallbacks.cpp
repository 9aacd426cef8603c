/*
 * Connects the editor's controls to member functions. A button click ends in a panel change or a
 * state menu, and a small knob's events go to the text overlay paired with it. The meters and the
 * delay control are handed getters for levels, play state and delay in milliseconds. Delay changes
 * reach the host through the parameter, with separate calls to begin and end a gesture.
 */
#include "editor/VyrAudioProcessorEditor.h"

#include <cmath>

namespace
{
constexpr float maxDelayMs = 6.0f;
} // namespace

void VyrAudioProcessorEditor::installControlCallbacks()
{
    infoHitbox.onClick = [this]
    {
        onInfoHitboxClick();
    };
    advancedToggleButton.onClick = [this]
    {
        onAdvancedToggleClick();
    };
    slotAButton.onRightClick = [this](const juce::MouseEvent& e)
    {
        onSlotARightClick(e);
    };
    slotBButton.onRightClick = [this](const juce::MouseEvent& e)
    {
        onSlotBRightClick(e);
    };

    const std::pair<InteractiveSlider*, KnobOverlay> smallKnobs[] = {
        {&hpfKnob, hpfOverlay}, {&mixKnob, mixOverlay}, {&lpfKnob, lpfOverlay}};
    for (auto [knob, which] : smallKnobs)
    {
        // Capturing this reference by reference binds the lambdas to the array element, not to the
        // loop's local name, so they stay valid after the iteration. The overlays must therefore
        // not move in memory while the knobs can fire.
        auto& overlay = knobOverlays[(size_t)which];
        knob->onDragStart = [this, &overlay]
        {
            onSmallKnobDragStart(overlay);
        };
        knob->onValueChange = [this, &overlay]
        {
            onSmallKnobValueChange(overlay);
        };
        knob->onDragEnd = [this, &overlay]
        {
            onSmallKnobDragEnd(overlay);
        };
    }

    inputMeter.setSources([this] { return inputMeterLevel(); }, [this] { return meterActive(); });
    outputMeter.setSources([this] { return outputMeterLevel(); }, [this] { return meterActive(); });

    delayControl.setCallbacks([this] { return delayGetValue(); },
                              [this](float ms) { delaySetValue(ms); },
                              [this] { delayBeginGesture(); }, [this] { delayEndGesture(); });
}

void VyrAudioProcessorEditor::onInfoHitboxClick()
{
    toggleInfoPanel();
}

void VyrAudioProcessorEditor::onAdvancedToggleClick()
{
    // The button's toggle state decides, so the panel follows the button instead of keeping a
    // toggle of its own.
    setAdvancedPanelOpen(advancedToggleButton.getToggleState());
}

void VyrAudioProcessorEditor::onSlotARightClick(const juce::MouseEvent&)
{
    showStateMenu(0, &slotAButton);
}

void VyrAudioProcessorEditor::onSlotBRightClick(const juce::MouseEvent&)
{
    showStateMenu(1, &slotBButton);
}

void VyrAudioProcessorEditor::onSmallKnobDragStart(SmallKnobTextOverlay& overlay)
{
    overlay.beginDrag();
}

void VyrAudioProcessorEditor::onSmallKnobValueChange(SmallKnobTextOverlay& overlay)
{
    overlay.refreshText();
}

void VyrAudioProcessorEditor::onSmallKnobDragEnd(SmallKnobTextOverlay& overlay)
{
    overlay.endDrag(juce::Time::getMillisecondCounter());
}

float VyrAudioProcessorEditor::inputMeterLevel() const
{
    return processor.getInputMeterDisplay();
}

float VyrAudioProcessorEditor::outputMeterLevel() const
{
    return processor.getOutputMeterDisplay();
}

bool VyrAudioProcessorEditor::meterActive() const
{
    return hostPlaying;
}

float VyrAudioProcessorEditor::delayGetValue() const
{
    // The parameter stores a normalised 0 to 1 value, so it is converted to milliseconds here and
    // back again in delaySetValue.
    if (auto* parameter = processor.parameters.getParameter(ParameterIds::delayMs))
        return parameter->convertFrom0to1(parameter->getValue());
    return 0.0f;
}

void VyrAudioProcessorEditor::delaySetValue(float milliseconds)
{
    auto* parameter = processor.parameters.getParameter(ParameterIds::delayMs);
    if (parameter == nullptr)
        return;
    // A request of 7.5 becomes 6.0 and -1 becomes 0. NaN and both infinities become 0, so infinity
    // does not end at the maximum.
    const float ms =
        std::isfinite(milliseconds) ? juce::jlimit(0.0f, maxDelayMs, milliseconds) : 0.0f;
    parameter->setValueNotifyingHost(parameter->convertTo0to1(ms));
}

// Must be paired with delayEndGesture, so the host sees the value changes between them as one user
// edit.
void VyrAudioProcessorEditor::delayBeginGesture()
{
    if (auto* parameter = processor.parameters.getParameter(ParameterIds::delayMs))
        parameter->beginChangeGesture();
}

void VyrAudioProcessorEditor::delayEndGesture()
{
    if (auto* parameter = processor.parameters.getParameter(ParameterIds::delayMs))
        parameter->endChangeGesture();
}

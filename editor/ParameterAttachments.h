#pragma once

#include "editor/automation/AutomationEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

// An attachment for a parameter of the tree (none when it lacks it), with the
// control marked for the gesture shield.
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attachControl(juce::AudioProcessorValueTreeState& tree,
                                          const juce::String& parameterId, Control& control)
{
    if (tree.getParameter(parameterId) == nullptr)
        return nullptr;
    auto attachment = std::make_unique<Attachment>(tree, parameterId, control);
    hvxAaxAutomation::setParameterProperty(control, tree, parameterId);
    return attachment;
}

// A double-click takes the slider back to the parameter's default.
inline void setDefaultOnDoubleClick(juce::AudioProcessorValueTreeState& tree, juce::Slider& slider,
                                    const juce::String& parameterId)
{
    double value = slider.getValue();
    if (auto* parameter = tree.getParameter(parameterId))
        value = parameter->convertFrom0to1(parameter->getDefaultValue());
    slider.setDoubleClickReturnValue(true, value);
}

inline bool isParameterOn(const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

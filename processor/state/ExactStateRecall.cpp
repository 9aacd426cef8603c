/*
 * Restores a parameter tree through the framework, then sends the exact normalised stored value to
 * each named parameter that still differs from it.
 */
#include "processor/state/ExactStateRecall.h"

#include "processor/state/DocumentNames.h"

#include <vector>

void replaceStateExactly(juce::AudioProcessorValueTreeState& parameters,
                         const juce::ValueTree& state, const juce::StringArray& keptLive)
{
    // Read before the replace: the framework writes its own values back into
    // the tree it takes over.
    std::vector<std::pair<juce::RangedAudioParameter*, float>> targets;
    for (const auto& child : state)
    {
        if (!child.hasType(ParameterDocumentNames::parameter) ||
            !child.hasProperty(ParameterDocumentNames::value))
            continue;
        const auto identifier = child.getProperty(ParameterDocumentNames::id).toString();
        auto* parameter = parameters.getParameter(identifier);
        // Unknown identifiers and those kept live get no correction here, though replaceState
        // below still receives the whole tree.
        if (parameter == nullptr || keptLive.contains(identifier))
            continue;
        const auto value = static_cast<float>(
            static_cast<double>(child.getProperty(ParameterDocumentNames::value)));
        targets.emplace_back(parameter, parameter->convertTo0to1(value));
    }

    parameters.replaceState(state);

    // Parameters already at their exact value are skipped, so the host gets no needless
    // notification from this pass.
    for (const auto& [parameter, normalised] : targets)
        if (!juce::exactlyEqual(parameter->getValue(), normalised))
            parameter->setValueNotifyingHost(normalised);
}

#include "editor/VyrAudioProcessorEditor.h"

#include <cmath>

// Minimal until the state menu lands.
void VyrAudioProcessorEditor::showStateMenu(int, juce::Component*) {}

void VyrAudioProcessorEditor::closeStateMenu()
{
    stateCallout = nullptr;
}

bool readStateParameterValue(const juce::ValueTree& tree, const juce::Identifier& parameterId,
                             float& out)
{
    const auto entry = tree.getChildWithProperty("id", parameterId.toString());
    if (!entry.isValid() || !entry.hasProperty("value"))
        return false;

    const auto& stored = entry.getProperty("value");
    double value = 0.0;
    if (stored.isInt() || stored.isDouble())
    {
        value = (double)stored;
    }
    else
    {
        const auto text = stored.toString().trim();
        if (text.isEmpty())
            return false;
        value = text.getDoubleValue();
    }

    const auto result = (float)value;
    if (!std::isfinite(result))
        return false;
    out = result;
    return true;
}

bool VyrAudioProcessorEditor::rebuildSlotBaseline(int slot)
{
    if (slot != 0 && slot != 1)
        return false;

    juce::ValueTree tree;
    if (!processor.getSlotStateTree(slot, tree))
        return false;

    juce::String keys[2];
    processor.getSlotPresetNames(keys[0], keys[1]);
    const auto key = keys[slot].trim();
    slotPresetKeys[slot] = key.isNotEmpty() ? key : juce::String("Factory/Default");

    if (processor.slotHasBaselineValues(slot))
    {
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
            slotBaselineCopy[slot][i] = processor.getSlotBaselineValue(slot, i);
    }
    else
    {
        slotHasBaselineCopy[slot] = false;
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        {
            auto* parameter = trackedParameters[(size_t)i];
            float value = 0.0f;
            float stored = 0.0f;
            if (parameter == nullptr)
                value = 0.0f;
            else if (readStateParameterValue(tree, parameter->getParameterID(), stored))
            {
                value = parameter->convertTo0to1(stored);
                if (!std::isfinite(value) || value < 0.0f)
                    value = 0.0f;
                else if (value > 1.0f)
                    value = 1.0f;
                if (std::abs(value) < 1.0e-12f)
                    value = 0.0f;
            }
            else
                value = parameter->getValue();
            slotBaselineCopy[slot][i] = value;
        }
    }

    slotHasBaselineCopy[slot] = true;
    slotModified[slot] = processor.isSlotDirty(slot);
    return true;
}

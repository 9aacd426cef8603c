#include "editor/VyrAudioProcessorEditor.h"

bool splitPresetKey(const juce::String& key, juce::String& folder, juce::String& name)
{
    const int slash = key.indexOfChar('/');
    if (slash <= 0 || slash >= key.length() - 1)
        return false;
    folder = key.substring(0, slash);
    name = key.fromLastOccurrenceOf("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

bool isFactoryPresetKey(const juce::String& key)
{
    const auto cleaned = key.trim().replaceCharacter('\\', '/');
    return cleaned.containsChar('/') && !cleaned.startsWithIgnoreCase("User/");
}

// Minimal until the preset bar lands.
void VyrAudioProcessorEditor::closePresetMenu()
{
    presetCallout = nullptr;
}

void VyrAudioProcessorEditor::togglePresetMenu() {}

void VyrAudioProcessorEditor::stepPreset(int) {}

void VyrAudioProcessorEditor::componentVisibilityChanged(juce::Component&) {}

void VyrAudioProcessorEditor::componentBeingDeleted(juce::Component& component)
{
    if (presetCallout == &component)
        presetCallout = nullptr;
    if (stateCallout == &component)
        stateCallout = nullptr;
}

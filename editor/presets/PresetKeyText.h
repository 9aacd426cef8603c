#pragma once

#include "processor/presets/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// Key helpers of the preset bar; keys use "/" between folder and name.
bool splitPresetKey(const juce::String& key, juce::String& folder, juce::String& name);
bool isFactoryPresetKey(const juce::String& key);
// Whether a key's resolved file is there: an unresolved key gives an empty path.
bool namesExistingFile(const juce::File& file);

using PresetFolderMap = std::map<juce::String, std::vector<PresetEntry>>;

// The browser's rows before they are laid out: presets by folder, and those
// without one.
struct PresetMenuModel
{
    PresetFolderMap folders;
    std::vector<PresetEntry> loosePresets;
};

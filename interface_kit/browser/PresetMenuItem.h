#pragma once

#include <juce_core/juce_core.h>

// One row of the preset browser, as the editor lists it.
struct PresetMenuItem
{
    enum Kind
    {
        folderHeader = 0,
        preset = 1,
        separator = 2,
        savePreset = 3,
        deleteCurrentPreset = 4
    };

    int kind = preset;
    // A preset's key, or a header's folder key (which may be empty).
    juce::String key;
    juce::String label;
    bool isCurrent = false;
    // A factory preset; not read by the browser.
    bool isFactory = false;

    // Headers without a key are told apart by their label.
    juce::String folderKey() const { return key.isNotEmpty() ? key : label; }
};

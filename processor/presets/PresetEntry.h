/*
 * Describes a preset as the editor's lists show it and supplies the searches and orderings for
 * those lists. The templates work in place on random-access iterators over entries or bare keys.
 * Some orderings compare the key, which includes the folder, and others the name, so the choice
 * decides whether folders stay together.
 */
#pragma once

#include "processor/presets/DefaultPresetKey.h"
#include <juce_core/juce_core.h>

#include <algorithm>

// One preset in the editor's lists.
struct PresetEntry
{
    juce::String key;
    juce::String name;
    bool isFactory = false;
};

// The text after a key's last "/", or the whole key.
juce::String presetKeyLeaf(const juce::String& key);

// Compares only the last part of the key, ignoring case, so "User/Fat Snare" matches "fat snare".
// Returns end when nothing matches.
template <typename Iterator>
Iterator findPresetNamedIn(Iterator begin, Iterator end, const juce::StringArray& names)
{
    return std::find_if(begin, end,
                        [&](const PresetEntry& entry)
                        { return names.contains(presetKeyLeaf(entry.key), true); });
}

// Moves the kept entries to the front and returns their new end. The container keeps its size
// until the caller erases from there on.
template <typename Iterator>
Iterator removePresetsNamedIn(Iterator begin, Iterator end, const juce::StringArray& names)
{
    return std::remove_if(begin, end,
                          [&](const PresetEntry& entry)
                          { return names.contains(presetKeyLeaf(entry.key), true); });
}

// Orders by the whole key, so "Factory/Zed" comes before "User/Alpha".
template <typename Iterator>
void sortPresetEntriesByName(Iterator begin, Iterator end)
{
    std::sort(begin, end,
              [](const PresetEntry& a, const PresetEntry& b)
              { return a.key.compareNatural(b.key, false) < 0; });
}

// By name, ignoring case and reading digits as numbers; the factory default
// first when asked.
inline bool presetEntryLess(bool defaultFirst, const PresetEntry& a, const PresetEntry& b)
{
    if (defaultFirst)
    {
        const bool aDefault = a.key.equalsIgnoreCase(PresetKeys::factoryDefault);
        const bool bDefault = b.key.equalsIgnoreCase(PresetKeys::factoryDefault);
        // Two defaults, or none, fall through to the names, which keeps the ordering consistent as
        // std::sort requires.
        if (aDefault != bDefault)
            return aDefault;
    }
    // Digits compare as numbers: "Kick 2" comes before "Kick 10".
    return a.name.toLowerCase().compareNatural(b.name.toLowerCase(), false) < 0;
}

template <typename Iterator>
void sortPresetEntriesDefaultFirst(Iterator begin, Iterator end, bool defaultFirst)
{
    std::sort(begin, end,
              [defaultFirst](const PresetEntry& a, const PresetEntry& b)
              { return presetEntryLess(defaultFirst, a, b); });
}

template <typename Iterator>
void sortPresetKeys(Iterator begin, Iterator end)
{
    std::sort(begin, end,
              [](const juce::String& a, const juce::String& b)
              { return a.toLowerCase().compareNatural(b.toLowerCase(), false) < 0; });
}

template <typename Iterator>
void sortPresetMenuEntries(Iterator begin, Iterator end)
{
    std::sort(begin, end,
              [](const PresetEntry& a, const PresetEntry& b)
              { return a.key.toLowerCase().compareNatural(b.key.toLowerCase(), false) < 0; });
}

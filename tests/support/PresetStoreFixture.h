/*
 * Gives tests the preset store and the files behind it: the folder under the temporary HOME, the
 * shipped presets in the source tree, raw file bytes, and parameter values in real units. A test
 * can change something through store(), look at what landed on disk, then call rebuildProcessor()
 * to see what a new processor picks up from the same HOME.
 */
#pragma once

#include "ProcessorFixture.h"

#include "processor/presets/PresetManager.h"

// A processor (and so a preset store) under a fresh HOME, with helpers for
// the files it keeps there.
class PresetStoreFixture : public ProcessorFixture
{
protected:
    // Asks the current processor on each call, so it still holds after rebuildProcessor(); a
    // reference kept from before does not follow.
    PresetManager& store() { return *processor->getPresetManager(); }

    juce::File presets() const { return home.path().getChildFile(".config/Halvex/VYR/Presets"); }

    static juce::File assetsFolder()
    {
        return juce::File(VYR_SOURCE_DIR).getChildFile("assets/presets");
    }

    static juce::MemoryBlock bytesOf(const juce::File& file)
    {
        juce::MemoryBlock block;
        // The result is not checked, so a missing file gives an empty block.
        file.loadFileAsData(block);
        return block;
    }

    void rebuildProcessor()
    {
        // The old processor goes first. Assigning the new one directly would build it while the
        // old one was still alive.
        processor.reset();
        processor = std::make_unique<VyrAudioProcessor>();
    }

    float value(const char* identifier)
    {
        auto& p = parameter(identifier);
        return p.convertFrom0to1(p.getValue());
    }

    static const juce::StringArray& factoryFileNames()
    {
        static const juce::StringArray names{"Bass But Bigger.hvx", "Bass Grind.hvx",
                                             "Clanky Bass.hvx",     "Default.hvx",
                                             "El Basico.hvx",       "Fat Snare.hvx",
                                             "Guitar Presence.hvx", "Huge Drum Rooms.hvx",
                                             "Kick Click.hvx",      "Kick Drum Enlarger.hvx",
                                             "Low End Mess.hvx",    "Push Dem Mids.hvx",
                                             "Rat Parade.hvx",      "Vyrageddon.hvx"};
        return names;
    }
};

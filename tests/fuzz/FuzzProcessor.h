#pragma once

#include "processor/VyrAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

// One processor for the whole fuzzing run, under a HOME of its own.
inline VyrAudioProcessor& fuzzProcessor()
{
    static VyrAudioProcessor* processor = []
    {
        const auto home = juce::File::createTempFile("vyr-fuzz-home");
        home.createDirectory();
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        // Kept until the process ends: static destructors would run the
        // framework's shutdown after its own statics are gone.
        new juce::ScopedJuceInitialiser_GUI();
        return new VyrAudioProcessor();
    }();
    return *processor;
}

// libFuzzer target: the bytes of a preset file, as the preset store reads them.

#include "processor/VyrAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
VyrAudioProcessor* processor = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const auto home = juce::File::createTempFile("vyr-fuzz-home");
    home.createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Kept until the process ends: static destructors would run the
    // framework's shutdown after its own statics are gone.
    new juce::ScopedJuceInitialiser_GUI();
    processor = new VyrAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes(data, size);
    processor->getPresetManager()->loadPresetBytes(bytes, "User/Fuzz");
    return 0;
}

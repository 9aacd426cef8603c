// libFuzzer target: the bytes of a preset file, as the preset store reads them.

#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes(data, size);
    fuzzProcessor().getPresetManager()->loadPresetBytes(bytes, "User/Fuzz");
    return 0;
}

// libFuzzer target: any bytes a host may hand back as a state block.

#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzProcessor().setStateInformation(data, static_cast<int>(std::min<size_t>(size, 0x7fffffff)));
    juce::MemoryBlock saved;
    fuzzProcessor().getStateInformation(saved);
    return 0;
}

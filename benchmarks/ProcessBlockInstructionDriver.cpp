// Runs processBlock on stereo 48 kHz noise for a given number of blocks, for
// scripts/bench-instructions to count the instructions inside it under
// callgrind. Arguments: static | limiter | ramping, the block size, the number
// of blocks.

#include "HostAutomation.h"
#include "processor/VyrAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

int run(const char* scenario, int blockSize, int blocks)
{
    VyrAudioProcessor processor;
    if (std::strcmp(scenario, "limiter") == 0)
    {
        auto* limiter = processor.parameters.getParameter("limiterButton");
        limiter->setValueNotifyingHost(limiter->convertTo0to1(1.0f));
    }
    const bool ramping = std::strcmp(scenario, "ramping") == 0;
    processor.setPlayConfigDetails(2, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> source(2, blockSize), buffer(2, blockSize);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample(ch, i, dist(rng));

    juce::MidiBuffer midi;
    HostAutomation automation(processor, sampleRate, blockSize);
    float sink = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        if (ramping)
            automation.deliverNextBlock();
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom(ch, 0, source, ch, 0, blockSize);
        processor.processBlock(buffer, midi);
        sink += buffer.getSample(0, blockSize - 1);
    }
    std::printf("%g\n", static_cast<double>(sink));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "static") != 0 && std::strcmp(argv[1], "limiter") != 0 &&
                      std::strcmp(argv[1], "ramping") != 0))
    {
        std::fprintf(stderr, "usage: %s static|limiter|ramping <block size> <blocks>\n", argv[0]);
        return 2;
    }
    const int blockSize = std::atoi(argv[2]);
    const int blocks = std::atoi(argv[3]);
    if (blockSize <= 0 || blockSize > 8192 || blocks <= 0)
    {
        std::fprintf(stderr, "block size must be 1 to 8192 and blocks at least 1\n");
        return 2;
    }

    // A processor installs presets under HOME: keep it away from the real one.
    const auto home = juce::File::createTempFile("vyr-bench-home");
    home.createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = run(argv[1], blockSize, blocks);
    }
    home.deleteRecursively();
    return result;
}

// Runs processBlock on stereo 48 kHz noise for a given number of blocks, for
// scripts/bench-instructions to count the instructions inside it under
// callgrind. Arguments: static | limiter | ramping, the block size, the number
// of blocks.

#include "HostAutomation.h"
#include "ProcessBlockScenario.h"
#include "processor/VyrAudioProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace
{
using processBlockScenario::sampleRate;
using processBlockScenario::Scenario;

std::optional<Scenario> scenarioNamed(const char* name)
{
    if (std::strcmp(name, "static") == 0)
        return Scenario::staticParameters;
    if (std::strcmp(name, "limiter") == 0)
        return Scenario::limiter;
    if (std::strcmp(name, "ramping") == 0)
        return Scenario::ramping;
    return std::nullopt;
}

int run(Scenario scenario, int blockSize, int blocks)
{
    VyrAudioProcessor processor;
    processBlockScenario::prepare(processor, scenario, blockSize);

    const auto source = processBlockScenario::makeNoise(blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    HostAutomation automation(processor, sampleRate, blockSize);
    float sink = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        if (scenario == Scenario::ramping)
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
    const auto scenario = argc == 4 ? scenarioNamed(argv[1]) : std::nullopt;
    if (!scenario)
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
    const TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    return run(*scenario, blockSize, blocks);
}

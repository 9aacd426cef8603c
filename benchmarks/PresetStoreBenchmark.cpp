// Processor construction (which installs or verifies the factory presets)
// and a preset load.

#include "processor/VyrAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// The factory folder is already in place from an earlier construction.
void constructionWithInstalledProfile(benchmark::State& state)
{
    {
        VyrAudioProcessor warmUp;
    }
    for (auto _ : state)
    {
        VyrAudioProcessor processor;
        benchmark::DoNotOptimize(&processor);
    }
}

void constructionOnFreshProfile(benchmark::State& state)
{
    // Copied into a string of its own, because the setenv calls in the loop may invalidate the
    // storage that getenv points to.
    const auto previousHome = juce::String(std::getenv("HOME"));
    for (auto _ : state)
    {
        // The clock stands still while the new, empty HOME is made and, further down, while it is
        // deleted, so neither counts as construction time.
        state.PauseTiming();
        const auto home = juce::File::createTempFile("vyr-bench-fresh");
        home.createDirectory();
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        state.ResumeTiming();
        {
            // The inner scope ends the processor's life before its HOME is deleted. Its
            // destruction falls inside the timed span too.
            VyrAudioProcessor processor;
            benchmark::DoNotOptimize(&processor);
        }
        state.PauseTiming();
        home.deleteRecursively();
        state.ResumeTiming();
    }
    ::setenv("HOME", previousHome.toRawUTF8(), 1);
}

void presetLoad(benchmark::State& state)
{
    VyrAudioProcessor processor;
    auto& store = *processor.getPresetManager();
    // Resolved once ahead of the loop, so the iterations time loadPresetFile alone and not the
    // lookup of the name.
    const auto file = store.resolvePresetFile("Factory/Rat Parade");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadPresetFile(file));
}

BENCHMARK(constructionWithInstalledProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(constructionOnFreshProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(presetLoad)->Unit(benchmark::kMicrosecond);
} // namespace

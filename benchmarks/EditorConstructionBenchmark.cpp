// Editor construction, as the processor builds it when a host opens the
// window (repetitions give the median; scripts/bench runs several).

#include "processor/VyrAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void editorConstruction(benchmark::State& state)
{
    VyrAudioProcessor processor;
    // The first editor decodes the embedded images into the image cache and
    // loads the typefaces; a host's later openings find them there.
    std::unique_ptr<juce::AudioProcessorEditor>(processor.createEditor()).reset();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(editorConstruction)->Unit(benchmark::kMillisecond);

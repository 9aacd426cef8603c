// Editor construction, as the processor builds it when a host opens the
// window (repetitions give the median; scripts/bench runs several).

#include "processor/VyrAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// The first editor decodes the embedded images into the framework's image
// cache and loads the typefaces; later openings find them there unless the
// cache has let the images go, which `decodeImages` forces every time.
void editorConstruction(benchmark::State& state, bool decodeImages)
{
    VyrAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor>(processor.createEditor()).reset();
    for (auto _ : state)
    {
        if (decodeImages)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK_CAPTURE(editorConstruction, cached_images, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(editorConstruction, decoding_images, true)->Unit(benchmark::kMillisecond);

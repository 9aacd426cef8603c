// How long each reader of outside documents takes to refuse a crafted one,
// against its size: a host state block, a preset file's bytes and a slot
// blob, each with distinct element names, distinct attribute names or as
// much content as its format allows. The cost should grow linearly and stay
// at a few milliseconds for the largest block a host may hand back (4 MiB).

#include "processor/VyrAudioProcessor.h"
#include "tests/support/CraftedDocuments.h"

#include <benchmark/benchmark.h>

namespace
{
using crafted::Kind;
using crafted::Shape;

VyrAudioProcessor& sharedProcessor()
{
    static VyrAudioProcessor processor;
    return processor;
}

void refuse(Kind kind, const juce::MemoryBlock& block)
{
    auto& processor = sharedProcessor();
    switch (kind)
    {
    case Kind::hostBlock:
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        break;
    case Kind::presetFile:
        benchmark::DoNotOptimize(
            processor.getPresetManager()->loadPresetBytes(block, "User/Crafted"));
        break;
    case Kind::slotBlob:
        benchmark::DoNotOptimize(processor.applyStateBlob(block));
        break;
    }
}

template <Kind kind, Shape shape>
void craftedRefusal(benchmark::State& state)
{
    const auto block = crafted::document(kind, shape, static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        refuse(kind, block);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(block.getSize()));
}

// 64 KiB to 4 MiB; above 1 MiB the parameter documents are refused by their
// size alone.
void sizes(benchmark::internal::Benchmark* b)
{
    for (const int64_t size : {0x10000, 0x40000, 0x100000, 0x200000, 0x400000})
        b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(craftedRefusal<Kind::hostBlock, Shape::distinctElementNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::hostBlock, Shape::distinctAttributeNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::hostBlock, Shape::longContent>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::presetFile, Shape::distinctElementNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::presetFile, Shape::distinctAttributeNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::presetFile, Shape::longContent>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::slotBlob, Shape::distinctElementNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::slotBlob, Shape::distinctAttributeNames>)->Apply(sizes);
BENCHMARK(craftedRefusal<Kind::slotBlob, Shape::longContent>)->Apply(sizes);
} // namespace

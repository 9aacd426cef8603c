/*
 * Runs the whole processor on random blocks for each combination of sample rate and prepared block
 * size, in stereo and then in mono, and stops a case at its first non-finite output sample.
 * Settings, block lengths and samples are drawn from one generator, so adding or removing a draw
 * changes everything that follows it.
 */
#include "support/AudioFixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
class OutputSafetySweepTest : public AudioFixture,
                              public ::testing::WithParamInterface<std::tuple<double, int>>
{
};

// Random automation of every parameter, hostile input, host blocks up to
// twice the prepared size: no output sample may be NaN or infinite.
TEST_P(OutputSafetySweepTest, NoOutputSampleIsEverNonFinite)
{
    const auto [rate, blockSize] = GetParam();
    // The seed depends only on the case, so a failing one can be run again by itself with the same
    // sequence.
    std::mt19937 rng(static_cast<unsigned>(rate) * 31u + static_cast<unsigned>(blockSize));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    const auto randomise = [&]
    {
        // About 30% of the parameters change per call. Of these, 15% are rounded to 0 or 1 so that
        // the ends of the ranges are reached often.
        for (auto* p : processor->getParameters())
            if (unit(rng) < 0.3f)
                p->setValueNotifyingHost(unit(rng) < 0.15f ? std::round(unit(rng)) : unit(rng));
    };

    for (int channels : {2, 1})
    {
        randomise();
        prepare(rate, blockSize, channels);
        // A quarter of a second, but at least four prepared blocks: 8000 Hz with 4096 samples runs
        // 16384 samples instead of 2000.
        const int totalSamples = std::max(static_cast<int>(rate * 0.25), 4 * blockSize);
        int processed = 0;
        juce::AudioBuffer<float> buffer(channels, 2 * blockSize);
        while (processed < totalSamples)
        {
            const int n = 1 + static_cast<int>(unit(rng) * static_cast<float>(2 * blockSize - 1));
            // This buffer refers to the first n samples of the larger one without copying, so
            // changing the length allocates no sample memory.
            juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), channels, 0, n);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float roll = unit(rng);
                    // Ordinary samples reach from -2 to 2. About 0.2% each become NaN, negative
                    // infinity, 1000 or a subnormal number.
                    float x = (unit(rng) - 0.5f) * 4.0f;
                    if (roll < 0.002f)
                        x = std::numeric_limits<float>::quiet_NaN();
                    else if (roll < 0.004f)
                        x = -std::numeric_limits<float>::infinity();
                    else if (roll < 0.006f)
                        x = 1000.0f;
                    else if (roll < 0.008f)
                        x = 1e-40f;
                    block.setSample(ch, i, x);
                }
            if (unit(rng) < 0.25f)
                randomise();
            process(block);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE(std::isfinite(block.getSample(ch, i)))
                        << rate << " Hz, block " << blockSize << ", " << channels << " ch, sample "
                        << processed + i;
            processed += n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, OutputSafetySweepTest,
                         ::testing::Combine(::testing::Values(8000.0, 22050.0, 44100.0, 48000.0,
                                                              96000.0, 192000.0),
                                            ::testing::Values(1, 7, 32, 128, 511, 1024, 4096)));
} // namespace

/*
 * Tests the pieces behind the processor by comparing two routes to the same numbers. A bare chain
 * is fed the settings and audio that a processor gets, and its samples must match bit for bit.
 * Each smoother is then ramped alone, once step by step and once through the lanes, with exact
 * equality required. The last test checks how raw parameter pointers turn into settings when they
 * are null, NaN or out of range.
 */
#include "processor/dsp/SignalChain.h"
#include "processor/dsp/SmoothedLanes.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/RawParameters.h"
#include "support/AudioFixture.h"

#include <limits>

// The chain and its smoothers on their own, without a processor.
namespace
{
using ChainTest = AudioFixture;

TEST_F(ChainTest, TheChainAloneGivesTheProcessorsOutput)
{
    // The processor reads its settings from the parameters each block; the
    // chain given the same settings must produce the same samples.
    set("vyrDriveDb", 24.0f);
    set("hpfHz", 120.0f);
    set("limiterButton", 2.0f);
    set("msDelayForPhase", 2.5f);
    // The parameters are set before either side is prepared, so both start at these values instead
    // of ramping towards them.
    prepare(48000.0, 128);

    // The array holds pointers to the parameters' live atomics, so it is filled once and
    // readChainSettings(raw) still sees the later set() calls.
    RawParameterValues raw{};
    for (int i = 0; i < numRawParameters; ++i)
        raw[static_cast<size_t>(i)] = processor->parameters.getRawParameterValue(
            rawParameterId(static_cast<RawParameter>(i)));
    SignalChain chain;
    chain.prepare(48000.0, 128, readChainSettings(raw));

    for (int block = 0; block < 40; ++block)
    {
        // A change lands before both process calls of its block, so the ramps it starts begin at
        // the same sample on each side.
        if (block == 10)
            set("vyrFreq", 2500.0f);
        if (block == 20)
            set("channelMode", 1.0f);
        auto viaProcessor = noise(2, 128, static_cast<unsigned>(block + 20));
        auto alone = viaProcessor;
        process(viaProcessor);
        BlockPeaks peaks;
        chain.process(alone, 48000.0, readChainSettings(raw), peaks);
        // Stops at the first differing block, because filter and delay state would carry the
        // difference into the later ones.
        ASSERT_TRUE(bitIdentical(viaProcessor, alone)) << "block " << block;
    }
}

TEST(SmoothedValuesTest, EverySmootherTakesPartInTheRampTestAndBothPaths)
{
    for (int k = 0; k < numSmoothed; ++k)
    {
        const auto which = static_cast<Smoothed>(k);
        SmoothedValues values;
        for (int i = 0; i < numSmoothed; ++i)
        {
            auto& s = values[static_cast<Smoothed>(i)];
            s.reset(8);
            s.setCurrentAndTargetValue(0.5f);
        }
        values[which].setTargetValue(1.5f);

        // A mono block never moves the channel-mode crossfade.
        const bool monoCounts = which != Smoothed::dualMono;
        EXPECT_TRUE(values.anyRamps(true)) << k;
        EXPECT_EQ(values.anyRamps(false), monoCounts) << k;

        // A copy taken before any step, so that both routes start from the same ramp.
        SmoothedValues stepwise = values;
        SmoothedFrame frame{};
        std::uint32_t ended = 0;
        std::vector<float> steps;
        for (int i = 0; i < 8; ++i)
        {
            ended |= stepwise.advance(frame, true);
            steps.push_back(frame[which]);
        }
        // Each step reports the smoothers that ended on it as bits; gathered over the whole ramp,
        // only the moving one may show up.
        EXPECT_EQ(ended, SmoothedValues::bit(which)) << k;
        EXPECT_EQ(steps.back(), 1.5f) << k;
        EXPECT_FALSE(stepwise.anyRamps(true)) << k;

        // A run in lanes gives the same values, up to the step the ramp ends
        // on, which the smoother takes itself.
        SmoothedFrame first{};
        values.advance(first, true);
        SmoothedLanes::Values stepSizes{}, current{};
        const int run = values.stepsBeforeAnyEnd(8, stepSizes, true);
        // Of 8 steps one is taken and 7 remain; the last belongs to the smoother itself, which
        // leaves 6 for the lanes. The values then number 1 + 6 + 1 = 8.
        EXPECT_EQ(run, 6) << k;
        SmoothedLanes lanes(first.values, stepSizes);
        std::vector<float> viaLanes{first[which]};
        for (int i = 0; i < run; ++i)
        {
            lanes.advance();
            lanes.storeTo(current);
            viaLanes.push_back(current[static_cast<size_t>(k)]);
        }
        // The smoothers did not move while the lanes ran, so they must be told the count and the
        // values reached before they take the final step.
        values.tookSteps(run, current, true);
        values.advance(first, true);
        viaLanes.push_back(first[which]);
        ASSERT_EQ(viaLanes.size(), steps.size()) << k;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(viaLanes[static_cast<size_t>(i)], steps[static_cast<size_t>(i)])
                << k << ":" << i;
    }
}

TEST(RawParametersTest, MissingOrBrokenValuesReadAsTheLayoutDefaults)
{
    RawParameterValues none{};
    const auto defaults = readChainSettings(none);
    EXPECT_EQ(defaults.driveDb, 18.0f);
    EXPECT_EQ(defaults.frequencyHz, 1000.0f);
    EXPECT_EQ(defaults.mixPercent, 100.0f);
    EXPECT_EQ(defaults.lpfHz, 20001.0f);
    EXPECT_FALSE(defaults.bypass);

    // The atomics may start without a value, so each is stored before its pointer is handed out,
    // and the array must outlive the reads through raw.
    std::array<std::atomic<float>, numRawParameters> storage;
    RawParameterValues raw{};
    for (size_t i = 0; i < storage.size(); ++i)
    {
        storage[i].store(std::numeric_limits<float>::quiet_NaN());
        raw[i] = &storage[i];
    }
    storage[rawInputGain].store(99.0f);
    storage[rawLimiterMode].store(1.6f);
    const auto read = readChainSettings(raw);
    // Usable numbers are brought into range, not replaced: 99 dB is clamped to 30 and mode 1.6
    // rounds to 2. Only the NaN entries fall back to defaults.
    EXPECT_EQ(read.inputGainDb, 30.0f);
    EXPECT_EQ(read.limiterMode, 2);
    EXPECT_EQ(read.driveDb, 18.0f);
    EXPECT_EQ(read.amount, 0.5f);
    EXPECT_FALSE(read.polarityInverted);
    EXPECT_STREQ(rawParameterId(rawFrequency), ParameterIds::frequency);
}
} // namespace

#include "support/AudioFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// A single huge but finite sample, as an unstable plug-in upstream sends just
// before it blows up, must leave no trace once the chain's own tails have
// died away: no filter, delay or limiter state may overflow and stay
// non-finite, and neither the output nor the meters may go non-finite.
namespace
{
class HugeInputRecoveryTest : public AudioFixture
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    struct Outcome
    {
        int nonFiniteSamples = 0;
        int firstNonFinite = -1;
        int insaneMeterBlocks = 0;
        float tailPeak = 0.0f;
        float tailSample = 0.0f;
    };

    // The spike, then one second of silence in host blocks; in stereo the
    // right channel gets the spike with the other sign. halfway runs between
    // the blocks half a second in.
    Outcome feedSpikeThenSilence(float spike, int channels,
                                 const std::function<void()>& halfway = {})
    {
        juce::AudioBuffer<float> signal(channels, block + static_cast<int>(rate));
        signal.clear();
        signal.setSample(0, 0, spike);
        if (channels == 2)
            signal.setSample(1, 0, -spike);

        Outcome outcome;
        for (int start = 0; start < signal.getNumSamples(); start += block)
        {
            if (halfway && start == block * (static_cast<int>(rate) / block / 2))
                halfway();
            juce::AudioBuffer<float> part(signal.getArrayOfWritePointers(), channels, start,
                                          std::min(block, signal.getNumSamples() - start));
            process(part);
            const float displays[] = {access.meters().inputMeterDisplay.load(),
                                      access.meters().outputMeterDisplay.load()};
            const bool displaysSane = std::all_of(std::begin(displays), std::end(displays),
                                                  [](float d) { return d >= 0.0f && d <= 1.0f; });
            if (!std::isfinite(access.inputPeakLevel()) ||
                !std::isfinite(access.outputPeakLevel()) || !displaysSane)
                ++outcome.insaneMeterBlocks;
        }

        const int tailStart = signal.getNumSamples() - block;
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < signal.getNumSamples(); ++i)
                if (!std::isfinite(signal.getSample(ch, i)) && outcome.nonFiniteSamples++ == 0)
                    outcome.firstNonFinite = i;
            const float tail = signal.getMagnitude(ch, tailStart, block);
            if (!(tail < outcome.tailPeak))
            {
                outcome.tailPeak = tail;
                outcome.tailSample = signal.getSample(ch, signal.getNumSamples() - 1);
            }
        }
        return outcome;
    }
};

TEST_F(HugeInputRecoveryTest, OneHugeSampleDiesAwayWithinASecond)
{
    struct Settings
    {
        const char* name;
        std::vector<std::pair<const char*, float>> values;
    };
    const Settings settings[] = {
        {"defaults", {}},
        {"maximum drive and input gain, limiter on",
         {{"vyrDriveDb", 36.0f}, {"inputGain", 30.0f}, {"limiterButton", 1.0f}}},
        {"filters after the pedal and a delay",
         {{"filterButton", 1.0f},
          {"hpfHz", 120.0f},
          {"lpfHz", 8000.0f},
          {"msDelayForPhase", 3.0f}}},
        {"half mix at full input and output gain",
         {{"globalMix", 50.0f}, {"outputGain", 30.0f}, {"inputGain", 30.0f}}},
    };
    const float spikes[] = {1e10f, 1e30f, 1e37f, std::numeric_limits<float>::max()};

    for (const auto& setting : settings)
        for (const float spike : spikes)
            for (const int channels : {2, 1})
            {
                SCOPED_TRACE(testing::Message() << setting.name << ", spike " << spike << ", "
                                                << channels << " channels");
                for (auto* p : processor->getParameters())
                    p->setValueNotifyingHost(p->getDefaultValue());
                for (const auto& [identifier, value] : setting.values)
                    set(identifier, value);
                prepare(rate, block, channels);

                const auto outcome = feedSpikeThenSilence(spike, channels);
                EXPECT_EQ(outcome.nonFiniteSamples, 0) << "first at " << outcome.firstNonFinite;
                EXPECT_LT(outcome.tailPeak, 1e-4f) << "last sample " << outcome.tailSample;
                EXPECT_EQ(outcome.insaneMeterBlocks, 0);
                // A meter still at full scale a second after one sample would
                // hide every real over that follows.
                EXPECT_LT(access.inputPeakLevel(), 1.0f);
                EXPECT_LT(access.outputPeakLevel(), 1.0f);
            }
}
// The wet path keeps running while bypassed, so a spike then must not be
// waiting in its filters when the bypass is released.
TEST_F(HugeInputRecoveryTest, SpikeWhileBypassedLeavesNothingForTheRelease)
{
    for (const float spike : {1e30f, std::numeric_limits<float>::max()})
    {
        SCOPED_TRACE(testing::Message() << "spike " << spike);
        set("bypassOn", 1.0f);
        prepare(rate, block);
        const auto outcome = feedSpikeThenSilence(spike, 2, [this] { set("bypassOn", 0.0f); });
        EXPECT_EQ(outcome.nonFiniteSamples, 0) << "first at " << outcome.firstNonFinite;
        EXPECT_LT(outcome.tailPeak, 1e-4f) << "last sample " << outcome.tailSample;
        EXPECT_EQ(outcome.insaneMeterBlocks, 0);
    }
}
} // namespace

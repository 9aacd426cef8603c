/*
 * Checks the output limiter one frame at a time and then as part of the full processor. A frame
 * gets its gain from the level: the gain drops at once to threshold / peak when a sample is too
 * loud, and otherwise moves back towards 1 by the release coefficient. Stereo frames blend one
 * gain shared by both channels with a gain for each channel, and reseeding carries the reduction
 * over when the channel mode switches. The chain tests cover the ceiling, switching off and that
 * handover.
 */
#include "processor/dsp/OutputLimiter.h"
#include "support/AudioFixture.h"

#include <cmath>

namespace
{
// The context used by the frame tests below that need a working limiter: switched on, with the
// real threshold and ceiling.
const LimiterContext active{true, limiterThresholdGain, limiterCeilingGain};

TEST(OutputLimiter, Constants)
{
    // The threshold is about -0.01 dB and the ceiling about -0.003 dB. The small gap between them
    // leaves room for rounding when a sample is scaled down to the threshold.
    EXPECT_NEAR(limiterThresholdGain, 0.9988494f, 1e-7f);
    EXPECT_NEAR(limiterCeilingGain, 0.9996547f, 1e-7f);
    EXPECT_GT(limiterCeilingGain, limiterThresholdGain);
}

TEST(OutputLimiter, ReleaseCoefficients)
{
    // The coefficient is exp(-1 / (seconds * rate)). Mode 1 with 0.15 s at 44100 Hz gives
    // exp(-1/6615) = 0.99984884, and mode 2 with 0.01 s gives exp(-1/441) = 0.99773502. Mode 0
    // uses the value of mode 1.
    EXPECT_NEAR(limiterReleaseCoefficient(1, 44100.0f), 0.99984884f, 1e-8f);
    EXPECT_NEAR(limiterReleaseCoefficient(2, 44100.0f), 0.99773502f, 1e-8f);
    EXPECT_NEAR(limiterReleaseCoefficient(1, 48000.0f), 0.99986112f, 1e-8f);
    EXPECT_NEAR(limiterReleaseCoefficient(2, 48000.0f), 0.99791884f, 1e-8f);
    EXPECT_EQ(limiterReleaseCoefficient(0, 48000.0f), limiterReleaseCoefficient(1, 48000.0f));
    // Below 1 Hz the rate counts as 1 Hz.
    EXPECT_EQ(limiterReleaseCoefficient(2, 0.0f), limiterReleaseCoefficient(2, 1.0f));
}

TEST(OutputLimiter, ImpulseJumpsToThresholdThenReleases)
{
    const float r = limiterReleaseCoefficient(1, 44100.0f);
    LimiterGainStates gains;
    float left = 2.0f, right = 0.0f;
    // The bool says whether the frame is stereo. The last two values are the crossfade from the
    // shared gain (0) to the gains per channel (1), and how far the limiter itself is faded in. A
    // new state starts at gain 1, and the sample of 2.0 takes it to 0.9988494 / 2 = 0.49942 within
    // the same frame.
    processLimiterFrame(active, gains, left, right, false, r, 1.0f, 1.0f);
    EXPECT_NEAR(gains.limiterGainLeft, limiterThresholdGain / 2.0f, 1e-7f);
    EXPECT_NEAR(gains.limiterGainLeft, 0.49942f, 1e-5f);
    EXPECT_NEAR(left, limiterThresholdGain, 1e-7f);

    // The reduction then decays with the mode's release time: to 1/e of it
    // after 0.15 s for "Safe", after 10 ms for "Aggro".
    for (auto [mode, seconds] : {std::pair{1, 0.15}, std::pair{2, 0.01}})
    {
        LimiterGainStates states;
        const float release = limiterReleaseCoefficient(mode, 44100.0f);
        float hit = 2.0f, unused = 0.0f;
        processLimiterFrame(active, states, hit, unused, false, release, 1.0f, 1.0f);
        const float reduction = 1.0f - states.limiterGainLeft;
        // The distance of the gain from 1 shrinks by the coefficient on each silent sample, so
        // after 0.15 s, about 6615 samples, or 10 ms, about 441, a factor of exp(-1) = 0.368 is
        // left.
        const int samples = static_cast<int>(seconds * 44100.0);
        for (int i = 0; i < samples; ++i)
        {
            float silent = 0.0f;
            processLimiterFrame(active, states, silent, unused, false, release, 1.0f, 1.0f);
            ASSERT_EQ(silent, 0.0f);
        }
        EXPECT_NEAR((1.0f - states.limiterGainLeft) / reduction, std::exp(-1.0f), 0.002f) << mode;
    }
}

TEST(OutputLimiter, QuietSignalsAndInactiveBlocksAreUntouched)
{
    LimiterGainStates gains;
    // The peaks stay at 0.5 or less, so the gain remains exactly 1 and the samples can be compared
    // with == and no tolerance.
    for (int i = 0; i < 100; ++i)
    {
        float left = 0.5f * std::sin(0.1f * static_cast<float>(i));
        float right = left;
        const float original = left;
        processLimiterFrame(active, gains, left, right, true, 0.999f, 0.0f, 1.0f);
        ASSERT_EQ(left, original);
    }
    EXPECT_EQ(gains.limiterGainLinked, 1.0f);

    LimiterGainStates untouched;
    // A gain other than 1 shows that an inactive frame leaves the state alone as well as the
    // audio: it is not even released towards 1.
    untouched.limiterGainLeft = 0.3f;
    float left = 5.0f, right = 5.0f;
    processLimiterFrame(LimiterContext{false, limiterThresholdGain, limiterCeilingGain}, untouched,
                        left, right, true, 0.999f, 0.0f, 1.0f);
    EXPECT_EQ(left, 5.0f);
    EXPECT_EQ(untouched.limiterGainLeft, 0.3f);
}

TEST(OutputLimiter, LinkedAndPerChannelGains)
{
    {
        LimiterGainStates gains;
        float left = 1.5f, right = 0.1f;
        // With the crossfade at 0 the louder channel decides for both: the gain is 0.9988494 / 1.5
        // = 0.6659, so the quiet right sample falls from 0.1 to about 0.0666 and the stereo
        // balance is kept.
        processLimiterFrame(active, gains, left, right, true, 0.999f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(gains.limiterGainLinked, limiterThresholdGain / 1.5f);
        EXPECT_FLOAT_EQ(left, 1.5f * (limiterThresholdGain / 1.5f));
        EXPECT_FLOAT_EQ(right, 0.1f * (limiterThresholdGain / 1.5f));
    }
    {
        LimiterGainStates gains;
        float left = 1.5f, right = 0.1f;
        processLimiterFrame(active, gains, left, right, true, 0.999f, 1.0f, 1.0f);
        // With the crossfade at 1 each channel follows its own peak, so the quiet right one keeps
        // gain 1.
        EXPECT_EQ(gains.limiterGainRight, 1.0f);
        EXPECT_EQ(right, 0.1f);
        EXPECT_FLOAT_EQ(left, 1.5f * (limiterThresholdGain / 1.5f));
    }
    {
        // Equal magnitudes take the right channel's target, the same value.
        LimiterGainStates gains;
        float left = -2.0f, right = 2.0f;
        processLimiterFrame(active, gains, left, right, true, 0.999f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(gains.limiterGainLinked, limiterThresholdGain / 2.0f);
    }
    {
        // A mono frame ignores the crossfade and the right channel's state.
        LimiterGainStates gains;
        gains.limiterGainRight = 0.25f;
        float left = 0.2f, right = 9.0f;
        processLimiterFrame(active, gains, left, right, false, 0.999f, 0.0f, 1.0f);
        EXPECT_EQ(left, 0.2f);
        EXPECT_EQ(right, 9.0f);
        EXPECT_EQ(gains.limiterGainRight, 0.25f);
    }
    {
        // Half faded in: halfway between limited and unlimited.
        LimiterGainStates gains;
        float left = 2.0f, right = 0.0f;
        processLimiterFrame(active, gains, left, right, false, 0.999f, 0.0f, 0.5f);
        // In numbers, 2.0 + (0.99885 - 2.0) * 0.5 is about 1.4994, so the output may exceed the
        // threshold while the limiter is fading.
        EXPECT_FLOAT_EQ(left, 2.0f + (limiterThresholdGain - 2.0f) * 0.5f);
    }
}

TEST(OutputLimiter, ReseedWhenChannelModeSwitches)
{
    LimiterGainStates gains;
    gains.limiterGainLinked = 0.5f;
    gains.limiterGainLeft = 0.9f;
    gains.limiterGainRight = std::numeric_limits<float>::quiet_NaN();
    // Entering dual mono copies the shared gain to both channels and overwrites what they held,
    // including a NaN.
    gains.reseedForDualMono(true);
    EXPECT_EQ(gains.limiterGainLeft, 0.5f);
    EXPECT_EQ(gains.limiterGainRight, 0.5f);

    gains.limiterGainLeft = 0.7f;
    gains.limiterGainRight = 0.6f;
    gains.limiterGainLinked = std::numeric_limits<float>::infinity();
    // Going back, the shared gain becomes 0.6, the lower of the two channel gains, so neither
    // channel gets louder at the switch. The infinity it held before is discarded.
    gains.reseedForDualMono(false);
    EXPECT_EQ(gains.limiterGainLinked, 0.6f);
}

class LimiterInChainTest : public AudioFixture
{
};

TEST_F(LimiterInChainTest, NoOutputSampleExceedsTheCeiling)
{
    for (int mode : {1, 2})
    {
        set("limiterButton", static_cast<float>(mode));
        set("outputGain", 24.0f);
        prepare(48000.0, 256);
        auto buffer = noise(2, 48000, 30, 1.0f);
        processInBlocks(buffer, 256);
        // The bound is the ceiling and not the slightly lower threshold, and it has to hold from
        // the first sample on.
        EXPECT_LE(buffer.getMagnitude(0, buffer.getNumSamples()), limiterCeilingGain) << mode;
        EXPECT_EQ(access.limiterMode(), mode);
    }
}

TEST_F(LimiterInChainTest, SwitchingOffFadesOutThenResetsTheGains)
{
    set("limiterButton", 1.0f);
    set("outputGain", 20.0f);
    prepare(48000.0, 256);
    auto loud = noise(2, 4096, 31, 1.0f);
    processInBlocks(loud, 256);
    EXPECT_LT(access.limiterGains().limiterGainLinked, 1.0f);

    set("limiterButton", 0.0f);
    // Loud noise keeps running while the limiter fades out, for long enough that the next block
    // starts with the fade finished.
    auto fade = noise(2, 1104 + 256, 32, 1.0f);
    processInBlocks(fade, 256);
    auto after = noise(2, 256, 33, 1.0f);
    process(after);
    // With input this loud a working limiter would hold the gains below 1, so exactly 1 means they
    // were reset. The peak above 1.0 shows that the signal now passes unlimited.
    EXPECT_EQ(access.limiterGains().limiterGainLinked, 1.0f);
    EXPECT_EQ(access.limiterGains().limiterGainLeft, 1.0f);
    EXPECT_GT(after.getMagnitude(0, 256), 1.0f);
}

TEST_F(LimiterInChainTest, SwitchingToDualMonoStartsFromTheLinkedGain)
{
    set("limiterButton", 1.0f);
    prepare(48000.0, 64);
    // Written after prepare, so the shared gain has a known value when the mode switches.
    access.limiterGains().limiterGainLinked = 0.5f;
    set("channelMode", 1.0f);
    // A block of one silent sample allows exactly one release step after the handover: (1 - r) + r
    // * 0.5, about 0.50007. Starting from a fresh gain of 1 would give 1 instead.
    juce::AudioBuffer<float> silence(2, 1);
    silence.clear();
    process(silence);
    EXPECT_EQ(access.dualMonoActive(), 1);
    const float r = limiterReleaseCoefficient(1, 48000.0f);
    EXPECT_FLOAT_EQ(access.limiterGains().limiterGainLeft, (1.0f - r) + r * 0.5f);
    EXPECT_FLOAT_EQ(access.limiterGains().limiterGainRight, (1.0f - r) + r * 0.5f);
    // The crossfade must still be under way after this one sample, so the mode change is gradual.
    EXPECT_TRUE(access.smoother(VyrAudioProcessorTestAccess::Smoother::dualMono).isSmoothing());
}
} // namespace

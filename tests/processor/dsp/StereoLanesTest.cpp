/*
 * Feeds the same generated samples to a two-lane form and to its scalar counterpart, and stops at
 * the first sample whose bits differ. The left lane stands for channel 0 and the right lane for
 * channel 1, each checked against its own reference. State is carried on across coefficient
 * changes, cutoff changes, delay changes and run boundaries, so a mismatch in what is kept between
 * runs shows up in later samples as well as in the current one.
 */
#include "processor/dsp/OutputLimiter.h"
#include "processor/dsp/StereoBiquad.h"
#include "processor/dsp/StereoDelayLine.h"
#include "processor/dsp/StereoStateVariableFilter.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The lane forms of the chain's parts against the per-channel code they
// replace: the framework's filters and delay line, the scalar limiter and
// the scalar forms of min, max and jlimit, compared bit for bit.
namespace
{
// Compares representations, so the sign of a zero counts and a NaN can match, which == would not
// allow.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A small repeatable generator: the same seed gives the same sequence, so a failing run and sample
// index can be reproduced. The order of calls matters, since each one moves the state on.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}

    // Uniform in [-scale, scale).
    float next(float scale = 1.0f)
    {
        // Unsigned arithmetic wraps on overflow by definition, which the sequence relies on.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so no rounding can reach the upper end. A shifted
        // value of 4194304 gives 0.25, then 0.25 * 2 - 1 = -0.5.
        return (static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f) * scale;
    }

    // Mostly audio, with the odd huge, tiny or non-finite value.
    float nextEdgy()
    {
        const float x = next();
        // A second step of the state picks the case, so each call uses up two steps. Seven of the
        // 23 remainders give a special value and the rest give ordinary samples up to 4 in size.
        state = state * 1664525u + 1013904223u;
        switch (state % 23)
        {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        case 2:
            return -std::numeric_limits<float>::infinity();
        case 3:
            return x * 1e30f;
        case 4:
            return x * 1e-30f;
        case 5:
            return -0.0f;
        case 6:
            return 0.0f;
        default:
            return x * 4.0f;
        }
    }

private:
    std::uint32_t state;
};

const float edgeValues[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            1e6f,
                            -1e6f,
                            3e38f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min()};

TEST(StereoLanes, ComparisonsKeepTheScalarOperandOrder)
{
    const float limit = 1e6f;
    for (float a : edgeValues)
        for (float b : edgeValues)
        {
            // y holds the same pair swapped, so one call tests both operand orders: the left lane
            // compares a with b and the right lane b with a.
            const auto x = StereoLanes::of(a, b), y = StereoLanes::of(b, a);
            const auto lesser = lesserOf(x, y), greater = greaterOf(x, y);
            // Order matters where the comparison is false either way. With a NaN and b 1 the
            // result is 1, with a 1 and b NaN it is NaN, and for 0.0f against -0.0f the second
            // operand wins with its sign.
            EXPECT_TRUE(sameBits(lesser.left(), a < b ? a : b)) << a << " " << b;
            EXPECT_TRUE(sameBits(greater.left(), a > b ? a : b)) << a << " " << b;
            EXPECT_TRUE(sameBits(lesser.right(), b < a ? b : a)) << a << " " << b;

            const auto limited = limitedTo(StereoLanes::both(-limit), StereoLanes::both(limit), x);
            // A NaN fails both comparisons in jlimit and comes through unchanged, so the lanes
            // must not turn it into a limit.
            EXPECT_TRUE(sameBits(limited.left(), juce::jlimit(-limit, limit, a))) << a;
            EXPECT_TRUE(sameBits(limited.right(), juce::jlimit(-limit, limit, b))) << b;

            const auto finite = finiteOrZero(x);
            // Infinities and NaN become 0.0f, while -0.0f and the smallest denormal are finite and
            // must keep their bits.
            EXPECT_TRUE(sameBits(finite.left(), std::isfinite(a) ? a : 0.0f)) << a;
            EXPECT_TRUE(sameBits(magnitudeOf(x).right(), std::abs(b))) << b;
        }
}

TEST(StereoLanes, BiquadStepsLikeTheFrameworkFilterOnEachChannel)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    const Coefficients::Ptr designs[] = {
        Coefficients::makeHighPass(48000.0, 20.0f, 0.7f),
        Coefficients::makePeakFilter(44100.0, 850.0f, 0.65f, 1.0f),
        Coefficients::makeBandPass(8000.0, 3900.0f, 1.0f),
        Coefficients::makeLowPass(96000.0, 20000.0f, 0.7f),
    };
    // One coefficient object, rewritten between runs as the band-pass is.
    auto shared = Coefficients::makeHighPass(48000.0, 20.0f, 0.7f);
    // Both filters hold a pointer to the one shared object, so assigning through it below changes
    // their coefficients while their state carries on.
    juce::dsp::IIR::Filter<float> left(shared), right(shared);
    StereoBiquad lanes;
    Noise noise(7);
    for (int run = 0; run < 40; ++run)
    {
        *shared = *designs[run % 4];
        // Taken after the rewrite and once for each run; taps from before it would still describe
        // the previous design.
        const auto taps = StereoBiquad::taps(*shared);
        for (int i = 0; i < 257; ++i)
        {
            // Runs 4, 9, 14 and 19 drive the left channel at 1e6, and as 4 and 5 share no factor
            // these loud runs fall on each of the four designs in turn.
            const float a = noise.next(run % 5 == 4 ? 1e6f : 1.0f), b = noise.next();
            const auto y = lanes.process(StereoLanes::of(a, b), taps);
            const float expectedLeft = left.processSample(a),
                        expectedRight = right.processSample(b);
            ASSERT_TRUE(sameBits(y.left(), expectedLeft)) << "run " << run << " sample " << i;
            ASSERT_TRUE(sameBits(y.right(), expectedRight)) << "run " << run << " sample " << i;
        }
    }
}

TEST(StereoLanes, StateVariableFilterStepsLikeTheFrameworkFilter)
{
    struct Case
    {
        double rate;
        float resonance;
        float cutoffs[3];
    };
    // Each cutoff lies below half its rate, some only just: 3900 Hz at 8000 and 40000 Hz at 96000.
    const Case cases[] = {
        {48000.0, 0.70710677f, {10.0f, 1000.0f, 20000.0f}},
        {8000.0, 0.70710677f, {3900.0f, 25.0f, 1234.5f}},
        {96000.0, 0.5f, {40000.0f, 20.0f, 300.0f}},
    };
    for (const auto& c : cases)
        for (auto type : {juce::dsp::StateVariableTPTFilterType::highpass,
                          juce::dsp::StateVariableTPTFilterType::lowpass})
        {
            juce::dsp::StateVariableTPTFilter<float> reference;
            reference.prepare({c.rate, 512, 2});
            reference.setResonance(c.resonance);
            reference.setType(type);
            StereoStateVariableFilter lanes;
            lanes.prepare(c.rate, c.resonance);
            Noise noise(3);
            // The cutoff changes without a reset, so the later ones start from the state the
            // earlier ones left.
            for (float cutoff : c.cutoffs)
            {
                reference.setCutoffFrequency(cutoff);
                lanes.setCutoffFrequency(cutoff);
                for (int i = 0; i < 500; ++i)
                {
                    // The right channel is a hundred times louder, so a value leaking between
                    // lanes would be plain to see.
                    const float a = noise.next(), b = noise.next(100.0f);
                    const auto x = StereoLanes::of(a, b);
                    const auto y = type == juce::dsp::StateVariableTPTFilterType::highpass
                                       ? lanes.highPass(x)
                                       : lanes.lowPass(x);
                    const float expectedLeft = reference.processSample(0, a);
                    const float expectedRight = reference.processSample(1, b);
                    ASSERT_TRUE(sameBits(y.left(), expectedLeft)) << c.rate << " Hz, " << cutoff;
                    ASSERT_TRUE(sameBits(y.right(), expectedRight)) << c.rate << " Hz, " << cutoff;
                }
            }
        }
}

// Mono stretches move the left channel alone, so the two channels' positions
// part; the line must go on reading each where the framework's would.
TEST(StereoLanes, DelayLineReadsLikeTheFrameworkLineAcrossMonoStretches)
{
    for (int maximum : {0, 1, 296, 584})
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference;
        reference.setMaximumDelayInSamples(maximum);
        reference.prepare({48000.0, 512, 2});
        StereoDelayLine line;
        line.prepare(maximum);
        // Delays below are scaled from the reference's own maximum, so both lines must report the
        // same one, even when 0 was asked for.
        ASSERT_EQ(line.getMaximumDelayInSamples(), reference.getMaximumDelayInSamples());

        Noise noise(11);
        auto cursor = line.cursor();
        for (int stretch = 0; stretch < 30; ++stretch)
        {
            const float delay = stretch % 3 == 0
                                    ? 0.0f
                                    : std::abs(noise.next()) *
                                          static_cast<float>(reference.getMaximumDelayInSamples());
            reference.setDelay(delay);
            cursor.setDelay(delay);
            // Stretch 1 is the first mono one and has 98 samples, after which the left channel is
            // 98 pushes ahead of the right. Later stereo stretches must keep that gap.
            const bool mono = stretch % 4 == 1;
            // Lengths grow from 97 to 126, so stretches end at varying places in the buffer.
            for (int i = 0; i < 97 + stretch; ++i)
            {
                const float a = noise.next(), b = noise.next();
                reference.pushSample(0, a);
                const float expectedLeft = reference.popSample(0);
                if (mono)
                {
                    ASSERT_TRUE(sameBits(cursor.pushAndPop(0, a), expectedLeft));
                    continue;
                }
                reference.pushSample(1, b);
                const float expectedRight = reference.popSample(1);
                const auto y = cursor.pushAndPop(StereoLanes::of(a, b));
                ASSERT_TRUE(sameBits(y.left(), expectedLeft))
                    << maximum << " stretch " << stretch << " sample " << i;
                ASSERT_TRUE(sameBits(y.right(), expectedRight))
                    << maximum << " stretch " << stretch << " sample " << i;
            }
            // A run hands its cursor back and the next one picks it up.
            line.setCursor(cursor);
            cursor = line.cursor();
        }
    }
}

TEST(StereoLanes, LimiterMatchesTheScalarLimiterFrameByFrame)
{
    const LimiterContext context{true, limiterThresholdGain, limiterCeilingGain};
    for (bool stereo : {true, false})
    {
        LimiterGainStates scalar;
        LimiterGainStates laneStates;
        Noise noise(stereo ? 5u : 6u);
        for (int run = 0; run < 200; ++run)
        {
            // The lanes take up the stored gains at the start of a run and write them back at its
            // end, so each run also tests that round trip.
            LimiterLanes lanes(laneStates);
            const float r = run % 2 == 0 ? 0.9997f : 0.99f;
            for (int i = 0; i < 64; ++i)
            {
                float a = noise.nextEdgy(), b = noise.nextEdgy();
                if (i % 9 == 0)
                    b = -a; // equal levels
                const float c = std::abs(noise.next()),
                            w = i % 5 == 0 ? 1.0f : std::abs(noise.next());
                // The lanes go first because processLimiterFrame leaves its output in a and b,
                // which are the inputs here.
                const auto y =
                    stereo ? lanes.process<true>(context, StereoLanes::of(a, b), r, c, w)
                           : lanes.process<false>(context, StereoLanes::of(a, b), r, 1.0f, w);
                processLimiterFrame(context, scalar, a, b, stereo, r, stereo ? c : 1.0f, w);
                ASSERT_TRUE(sameBits(y.left(), a)) << "run " << run << " frame " << i;
                if (stereo)
                    ASSERT_TRUE(sameBits(y.right(), b)) << "run " << run << " frame " << i;
            }
            // All three gains are compared in mono too, so a mono run has to leave each of them
            // just as the scalar limiter does.
            lanes.storeTo(laneStates, stereo);
            ASSERT_TRUE(sameBits(laneStates.limiterGainLeft, scalar.limiterGainLeft)) << run;
            ASSERT_TRUE(sameBits(laneStates.limiterGainRight, scalar.limiterGainRight)) << run;
            ASSERT_TRUE(sameBits(laneStates.limiterGainLinked, scalar.limiterGainLinked)) << run;
            // A NaN gain stays NaN in both forms; start the next run afresh.
            if (!std::isfinite(scalar.limiterGainLeft) || !std::isfinite(scalar.limiterGainRight) ||
                !std::isfinite(scalar.limiterGainLinked))
                scalar.resetToUnity(), laneStates.resetToUnity();
        }
    }
}
} // namespace

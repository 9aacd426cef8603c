/*
 * Steps two equally built sets of smoothers over 120 samples, one with advance on each sample and
 * one with a single advance followed by a run in lanes, then compares the recorded values and the
 * final state. In each turn of the lane loop, advance yields the frame the run starts from,
 * stepsBeforeAnyEnd fills the steps and says how long the run may be, and tookSteps hands the last
 * values back so that the next advance goes on from there.
 */
#include "processor/dsp/SmoothedLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// Runs of steps taken in lanes, as the per-sample path takes them, against
// getNextValue one step at a time: the same floats, bit for bit, and the
// smoothers left in the same state.
namespace
{
// Stricter than ==: 0.0f and -0.0f differ here, while a NaN equals a NaN with the same bits.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Ramps of different lengths that end inside what would be one run, one
// retargeted halfway, and values at rest that an addition could change.
SmoothedValues mixedRamps()
{
    SmoothedValues values;
    for (int k = 0; k < numSmoothed; ++k)
    {
        auto& s = values[static_cast<Smoothed>(k)];
        // Lengths run 3, 8, 13 and so on, so ramps started together end at different samples.
        s.reset(3 + 5 * k);
        s.setCurrentAndTargetValue(0.1f * static_cast<float>(k));
    }
    values[Smoothed::inputGain].setTargetValue(0.7f);
    values[Smoothed::mix].setTargetValue(-3.3f);
    values[Smoothed::delay].setTargetValue(123.4567f);
    values[Smoothed::hpfCutoff].setTargetValue(20000.0f);
    values[Smoothed::dualMono].setTargetValue(1.0f);
    // -0.0f plus 0.0f gives 0.0f, so adding even a zero step to this resting value would show in
    // the bits.
    values[Smoothed::polarity].setCurrentAndTargetValue(-0.0f);
    values[Smoothed::amount].setCurrentAndTargetValue(std::numeric_limits<float>::min() / 4.0f);
    return values;
}

struct Case
{
    bool stereo;
    int limit; // the longest run the caller allows
};

TEST(SmoothedLanesTest, RunsInLanesGiveTheStepwiseValues)
{
    for (const auto c : {Case{true, 1000}, Case{false, 1000}, Case{true, 7}, Case{false, 1}})
    {
        SmoothedValues reference = mixedRamps(), lanes = mixedRamps();
        std::vector<SmoothedLanes::Values> expected, got;
        for (int i = 0; i < 120; ++i)
        {
            if (i == 40)
                reference[Smoothed::mix].setTargetValue(2.0f);
            SmoothedFrame frame;
            reference.advance(frame, c.stereo);
            expected.push_back(frame.values);
        }

        while (got.size() < expected.size())
        {
            SmoothedFrame frame;
            lanes.advance(frame, c.stereo);
            SmoothedLanes::Values steps, last;
            const int left = static_cast<int>(expected.size() - got.size()) - 1;
            // The advance above took one sample that is not in got yet, hence the - 1. With
            // nothing recorded this is 39: one frame plus 39 steps make 40, and the retarget lands
            // before sample 40 as in the reference. Once 40 are recorded it is negative and the
            // cap drops out.
            const int toRetarget = 40 - static_cast<int>(got.size()) - 1;
            int limit = std::min(c.limit, left);
            if (toRetarget >= 0)
                limit = std::min(limit, toRetarget);
            const int run = lanes.stepsBeforeAnyEnd(limit, steps, c.stereo);
            SmoothedLanes stepped(frame.values, steps);
            got.push_back(frame.values);
            for (int t = 0; t < run; ++t)
            {
                stepped.advance();
                stepped.storeTo(last);
                got.push_back(last);
            }
            // last is written only inside the loop, so a run of 0 has nothing to hand back.
            if (run > 0)
                lanes.tookSteps(run, last, c.stereo);
            if (got.size() == 40)
                lanes[Smoothed::mix].setTargetValue(2.0f);
        }

        for (size_t i = 0; i < expected.size(); ++i)
            for (int k = 0; k < numSmoothed; ++k)
                ASSERT_TRUE(
                    sameBits(got[i][static_cast<size_t>(k)], expected[i][static_cast<size_t>(k)]))
                    << "stereo " << c.stereo << " limit " << c.limit << " sample " << i
                    << " smoother " << k << ": " << got[i][static_cast<size_t>(k)] << " vs "
                    << expected[i][static_cast<size_t>(k)];
        for (int k = 0; k < numSmoothed; ++k)
        {
            const auto which = static_cast<Smoothed>(k);
            EXPECT_TRUE(
                sameBits(lanes[which].getCurrentValue(), reference[which].getCurrentValue()))
                << k;
            EXPECT_EQ(lanes[which].getRemainingSteps(), reference[which].getRemainingSteps()) << k;
        }
    }
}
} // namespace

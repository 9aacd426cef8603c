/*
 * Checks the helpers that turn stored raw parameter values into usable numbers. A null pointer,
 * NaN, an infinity or an out-of-range value must still give a result within bounds, so callers
 * need no checks of their own.
 */
#include "processor/parameters/ParameterReaders.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(ParameterReaders, ZeroIfNotFinite)
{
    EXPECT_EQ(zeroIfNotFinite(nan), 0.0f);
    EXPECT_EQ(zeroIfNotFinite(inf), 0.0f);
    EXPECT_EQ(zeroIfNotFinite(-inf), 0.0f);
    EXPECT_EQ(zeroIfNotFinite(-2.5f), -2.5f);
}

TEST(ParameterReaders, ReadParameterClamped)
{
    struct Case
    {
        bool hasPointer;
        float stored, fallback, low, high, expected;
    };
    // The fallback replaces a missing or non-finite value and is then clamped as well, so NaN with
    // fallback 50 gives 10. Infinity gives the fallback 5, not the upper limit.
    const Case cases[] = {
        {false, 0, 5, 0, 10, 5},  {false, 0, 50, 0, 10, 10}, {false, 0, -5, 0, 10, 0},
        {true, 3, 5, 0, 10, 3},   {true, 12, 5, 0, 10, 10},  {true, -1, 5, 0, 10, 0},
        {true, nan, 5, 0, 10, 5}, {true, inf, 5, 0, 10, 5},  {true, nan, 50, 0, 10, 10},
    };
    for (const auto& c : cases)
    {
        std::atomic<float> value{c.stored};
        EXPECT_EQ(readParameterClamped(c.hasPointer ? &value : nullptr, c.fallback, c.low, c.high),
                  c.expected)
            << c.stored << " fallback " << c.fallback;
    }
}

TEST(ParameterReaders, ChoiceIndexFromRaw)
{
    // Values are rounded, then limited to 0 to 2: 2.6 becomes 3 and then 2. Infinity is treated
    // like NaN and gives 0, not the last choice.
    const std::pair<float, int> cases[] = {{2.6f, 2},  {-0.4f, 0}, {nan, 0},   {0.5f, 1},
                                           {1.49f, 1}, {7.0f, 2},  {-3.0f, 0}, {inf, 0}};
    for (auto [stored, expected] : cases)
    {
        std::atomic<float> value{stored};
        EXPECT_EQ(choiceIndexFromRaw(&value, 2), expected) << stored;
    }
    EXPECT_EQ(choiceIndexFromRaw(nullptr, 2), 0);
}

TEST(ParameterReaders, FilterSentinels)
{
    EXPECT_EQ(snapHpfValue(9.49f), 0.0f);
    EXPECT_EQ(snapHpfValue(9.5f), 10.0f);
    EXPECT_EQ(snapHpfValue(30000.0f), 20000.0f);
    EXPECT_EQ(snapLpfValue(20000.4f), 20000.0f);
    EXPECT_EQ(snapLpfValue(20000.5f), 20001.0f);
    EXPECT_EQ(snapLpfValue(2.0f), 10.0f);

    EXPECT_FALSE(isHpfOn(0.0f));
    EXPECT_FALSE(isHpfOn(9.4f));
    EXPECT_TRUE(isHpfOn(9.5f));
    EXPECT_TRUE(isLpfOn(20000.0f));
    EXPECT_FALSE(isLpfOn(20001.0f));

    // A filter that is off still yields a usable cutoff, here the lowest one.
    EXPECT_EQ(hpfCutoffHz(0.0f), 10.0f);
    EXPECT_EQ(hpfCutoffHz(150.4f), 150.0f);
    EXPECT_EQ(hpfCutoffHz(25000.0f), 20000.0f);
    // Off maps to the highest cutoff, limited to 0.49 of the rate: 0.49 x 32000 = 15680.
    EXPECT_EQ(lpfCutoffHz(20001.0f, 32000.0), 15680.0f);
    EXPECT_EQ(lpfCutoffHz(12000.0f, 44100.0), 12000.0f);
    EXPECT_EQ(lpfCutoffHz(20001.0f, 48000.0), 20000.0f);
    EXPECT_EQ(lpfCutoffHz(3.0f, 48000.0), 10.0f);
}
} // namespace

/*
 * Compares fastTanh with the standard tanh, and its two-lane form with the scalar one. Accuracy is
 * measured in ulps, the number of steps between neighbouring floats, over each float from -10 to
 * 10, with the work split among threads. The lane form must agree with the scalar one to the bit.
 */
#include "processor/dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Maps floats to integers that rise in the same order, so neighbours differ by 1. Negative floats
// have the sign bit set and grow downwards, so they are mirrored: -0.0 becomes 0, like 0.0, and
// the smallest negative float becomes -1.
std::int32_t orderedBits(float f)
{
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
}

std::int64_t ulpDistance(float a, float b)
{
    // Subtracts in 64 bits, because two values of opposite sign can lie further apart than 32 bits
    // can hold.
    return std::llabs(static_cast<std::int64_t>(orderedBits(a)) - orderedBits(b));
}

// Two channels through the lane form, as the chain runs them.
void tanhOfPair(float& a, float& b)
{
    const auto result = fastTanhLanes(StereoLanes::of(a, b));
    a = result.left();
    b = result.right();
}

float floatFromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Every float in [0, 10], and by symmetry of the check also [-10, 0].
TEST(FastTanh, WithinTwoUlpOfExactTanhOverEveryFloatInTheAudioRange)
{
    // The bit patterns of positive floats rise with their values, so counting from 0 to the
    // pattern of 10 visits each float between them.
    std::uint32_t top;
    const float ten = 10.0f;
    std::memcpy(&top, &ten, sizeof top);

    // hardware_concurrency() may return 0 when the number is unknown.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::int64_t> worstUlp{0};
    std::atomic<std::uint32_t> worstBits{0};
    std::atomic<std::uint64_t> saturationMismatches{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
    {
        pool.emplace_back(
            [&, t]
            {
                std::int64_t localWorst = 0;
                std::uint32_t localBits = 0;
                std::uint64_t localMismatches = 0;
                // Each thread takes every threads-th pattern: of four, thread 1 takes 1, 5, 9 and
                // so on. The patterns end near 1.09 billion, so the step cannot wrap round 32
                // bits.
                for (std::uint32_t bits = t; bits <= top; bits += threads)
                {
                    for (float x : {floatFromBits(bits), -floatFromBits(bits)})
                    {
                        const float exact = static_cast<float>(std::tanh(static_cast<double>(x)));
                        const float fast = fastTanh(x);
                        const auto distance = ulpDistance(fast, exact);
                        if (distance > localWorst)
                        {
                            localWorst = distance;
                            localBits = bits;
                        }
                        // Where the exact result rounds to 1 or -1, being close is not enough: the
                        // two ulps allowed elsewhere do not apply.
                        if (std::abs(exact) == 1.0f && fast != exact)
                            ++localMismatches;
                    }
                }
                saturationMismatches += localMismatches;
                auto previous = worstUlp.load();
                // Raises the shared maximum without a lock. A failed exchange reloads previous, so
                // the loop ends as soon as another thread has stored a value at least as large.
                while (localWorst > previous &&
                       !worstUlp.compare_exchange_weak(previous, localWorst))
                {
                }
                if (localWorst == worstUlp.load())
                    worstBits = localBits;
            });
    }
    for (auto& thread : pool)
        thread.join();

    EXPECT_LE(worstUlp.load(), 2) << "at x = " << floatFromBits(worstBits.load());
    EXPECT_EQ(saturationMismatches.load(), 0u);
}

TEST(FastTanh, EdgeValues)
{
    EXPECT_EQ(fastTanh(0.0f), 0.0f);
    // 0.0 and -0.0 compare equal, so the sign has to be tested by itself.
    EXPECT_TRUE(std::signbit(fastTanh(-0.0f)));
    EXPECT_EQ(fastTanh(100.0f), 1.0f);
    EXPECT_EQ(fastTanh(-1e30f), -1.0f);
    EXPECT_EQ(fastTanh(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(fastTanh(1e-30f), 1e-30f);
}

TEST(FastTanh, PairMatchesScalarBitForBit)
{
    std::uint32_t state = 12345;
    for (int i = 0; i < 2000000; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, which gives a value from -12 up to 12.
        const float a = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 24.0f;
        state = state * 1664525u + 1013904223u;
        // The exponent runs from -30 to 9, so b covers tiny values as well as ones up to 256 in
        // size.
        const float b = std::ldexp(static_cast<float>(state >> 8) / 16777216.0f - 0.5f,
                                   static_cast<int>(state % 40) - 30);
        float pa = a, pb = b;
        tanhOfPair(pa, pb);
        const float sa = fastTanh(a), sb = fastTanh(b);
        // Comparing bytes also tells 0.0 from -0.0, which == would not.
        ASSERT_EQ(std::memcmp(&pa, &sa, sizeof pa), 0) << a;
        ASSERT_EQ(std::memcmp(&pb, &sb, sizeof pb), 0) << b;
    }
    for (float special : {0.0f, -0.0f, 9.5f, -9.5f, 1e30f, -std::numeric_limits<float>::infinity()})
    {
        float pa = special, pb = -special;
        tanhOfPair(pa, pb);
        const float sa = fastTanh(special), sb = fastTanh(-special);
        EXPECT_EQ(std::memcmp(&pa, &sa, sizeof pa), 0) << special;
        EXPECT_EQ(std::memcmp(&pb, &sb, sizeof pb), 0) << special;
    }
}
} // namespace

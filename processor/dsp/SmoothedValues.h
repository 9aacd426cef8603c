#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>

// Every value the chain ramps, one smoother each. Loops over this list do all
// the work, so a value added here takes part in the per-sample path, the
// block-wise path and the ramp test alike.
enum class Smoothed
{
    inputGain,
    outputGain,
    mix,
    bypassWet,
    filterPlacement,
    polarity,
    delay,
    amount,
    driveDb,
    hpfCutoff,
    lpfCutoff,
    hpfOn,
    lpfOn,
    frequency,
    limiterOn,
    releaseCoefficient,
    // Last: a mono block never moves the channel-mode crossfade.
    dualMono
};

inline constexpr int numSmoothed = static_cast<int>(Smoothed::dualMono) + 1;

constexpr int indexOf(Smoothed value) noexcept
{
    return static_cast<int>(value);
}

// A linear ramp that also tells how many steps it has left, and steps a run
// of samples in registers.
class LinearSmoother : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
    using Base = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

public:
    int getRemainingSteps() const noexcept { return this->countdown; }

    // The framework keeps its step to itself: the same division on the same
    // values gives it bit for bit.
    void setTargetValue(float newValue) noexcept
    {
        if (juce::approximatelyEqual(newValue, this->target))
            return;
        Base::setTargetValue(newValue);
        if (this->countdown > 0)
            runStep = (this->target - this->currentValue) / static_cast<float>(this->countdown);
    }

    // The step of a ramp that does not end on it.
    float getRunStep() const noexcept { return runStep; }

    // Hands back count steps taken elsewhere, none of them a ramp's last,
    // which ended on value.
    void tookSteps(int count, float value) noexcept
    {
        this->countdown -= count;
        this->currentValue = value;
    }

private:
    float runStep = 0.0f;
};

// The limiter's crossfade from linked to per-channel: a mono block has only
// the one channel to limit.
inline float crossfadeOf(float dualMono, bool stereo) noexcept
{
    return stereo ? juce::jlimit(0.0f, 1.0f, dualMono) : 1.0f;
}

// The processed signal's share of the output against the raw input.
inline float wetMixOf(float bypassWet, float mix) noexcept
{
    return juce::jlimit(0.0f, 1.0f, bypassWet * mix);
}

// One value of every smoother, and the two the chain derives from them.
struct SmoothedFrame
{
    std::array<float, numSmoothed> values;
    float crossfade, wetMix;

    float operator[](Smoothed which) const noexcept
    {
        return values[static_cast<size_t>(indexOf(which))];
    }
};

class SmoothedValues
{
public:
    LinearSmoother& operator[](Smoothed which) noexcept
    {
        return smoothers[static_cast<size_t>(indexOf(which))];
    }
    const LinearSmoother& operator[](Smoothed which) const noexcept
    {
        return smoothers[static_cast<size_t>(indexOf(which))];
    }

    bool anyRamps(bool stereo) const noexcept
    {
        const int count = countFor(stereo);
        for (int i = 0; i < count; ++i)
            if (smoothers[static_cast<size_t>(i)].isSmoothing())
                return true;
        return false;
    }

    // The current values, without a step.
    void read(SmoothedFrame& frame, bool stereo) const noexcept
    {
        for (int i = 0; i < numSmoothed; ++i)
            frame.values[static_cast<size_t>(i)] =
                smoothers[static_cast<size_t>(i)].getCurrentValue();
        derive(frame, stereo);
    }

    // One step of every ramp; the result has bit i set when the ramp of
    // smoother i ended on this step.
    std::uint32_t advance(SmoothedFrame& frame, bool stereo) noexcept
    {
        std::uint32_t ended = 0;
        const int count = countFor(stereo);
        for (int i = 0; i < count; ++i)
        {
            auto& smoother = smoothers[static_cast<size_t>(i)];
            auto& value = frame.values[static_cast<size_t>(i)];
            if (!smoother.isSmoothing())
            {
                value = smoother.getTargetValue();
                continue;
            }
            value = smoother.getNextValue();
            if (!smoother.isSmoothing())
                ended |= 1u << static_cast<unsigned>(i);
        }
        if (count < numSmoothed)
            frame.values[static_cast<size_t>(indexOf(Smoothed::dualMono))] =
                smoothers[static_cast<size_t>(indexOf(Smoothed::dualMono))].getCurrentValue();
        derive(frame, stereo);
        return ended;
    }

    // The most steps, up to limit, that can follow this one without a ramp
    // ending, and the step of each smoother in them: -0.0f for one at rest
    // or left alone, which leaves its value as it is.
    int stepsBeforeAnyEnd(int limit, std::array<float, numSmoothed>& steps,
                          bool stereo) const noexcept
    {
        const int used = countFor(stereo);
        for (int k = 0; k < numSmoothed; ++k)
        {
            const auto& smoother = smoothers[static_cast<size_t>(k)];
            const bool ramps = k < used && smoother.isSmoothing();
            steps[static_cast<size_t>(k)] = ramps ? smoother.getRunStep() : -0.0f;
            if (ramps)
                limit = std::min(limit, smoother.getRemainingSteps() - 1);
        }
        return std::max(limit, 0);
    }

    // Hands back count such steps of every ramp, which ended on values.
    void tookSteps(int count, const std::array<float, numSmoothed>& values, bool stereo) noexcept
    {
        const int used = countFor(stereo);
        for (int k = 0; k < used; ++k)
        {
            auto& smoother = smoothers[static_cast<size_t>(k)];
            if (smoother.isSmoothing())
                smoother.tookSteps(count, values[static_cast<size_t>(k)]);
        }
    }

    static constexpr std::uint32_t bit(Smoothed which) noexcept
    {
        return 1u << static_cast<unsigned>(indexOf(which));
    }

private:
    static int countFor(bool stereo) noexcept { return stereo ? numSmoothed : numSmoothed - 1; }
    static void derive(SmoothedFrame& frame, bool stereo) noexcept
    {
        frame.crossfade = crossfadeOf(frame[Smoothed::dualMono], stereo);
        frame.wetMix = wetMixOf(frame[Smoothed::bypassWet], frame[Smoothed::mix]);
    }

    std::array<LinearSmoother, numSmoothed> smoothers;
};

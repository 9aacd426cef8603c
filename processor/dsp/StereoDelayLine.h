#pragma once

#include "processor/dsp/StereoLanes.h"

#include <vector>

// The framework's linearly interpolating delay line
// (juce::dsp::DelayLine<float, Linear>) for two channels, both channels of a
// position side by side so that one read serves both. Each channel keeps its
// own position, as there: a mono block moves the left channel alone.
class StereoDelayLine
{
public:
    // The positions and the delay, with the samples they point into: a run of
    // samples works on a copy in registers and hands it back.
    class Cursor
    {
    public:
        int getMaximumDelayInSamples() const noexcept { return totalSize - 2; }
        // Cheap enough for every sample of a ramp: past the clamp to zero and
        // up, truncation is the floor.
        void setDelay(float delayInSamples) noexcept
        {
            const auto upper = static_cast<float>(getMaximumDelayInSamples());
            const float delay =
                delayInSamples < 0.0f ? 0.0f : (upper < delayInSamples ? upper : delayInSamples);
            delayInt = static_cast<int>(delay);
            delayFrac = delay - static_cast<float>(delayInt);
            frac = StereoLanes::both(delayFrac);
        }

        // Writes a sample of each channel and reads both back delayed.
        StereoLanes pushAndPop(StereoLanes x) noexcept
        {
            const int p = position[0];
            if (p != position[1])
                return StereoLanes::of(pushAndPop(0, x.left()), pushAndPop(1, x.right()));

            x.storePair(samples + 2 * p);
            const auto [first, second] = readIndices(p);
            const auto a = StereoLanes::loadPair(samples + 2 * first);
            const auto b = StereoLanes::loadPair(samples + 2 * second);
            position[0] = position[1] = previous(p);
            return a + frac * (b - a);
        }

        // The same for one channel alone.
        float pushAndPop(int channel, float x) noexcept
        {
            const int p = position[channel];
            samples[2 * p + channel] = x;
            const auto [first, second] = readIndices(p);
            const float a = samples[2 * first + channel];
            const float b = samples[2 * second + channel];
            position[channel] = previous(p);
            return a + delayFrac * (b - a);
        }

    private:
        friend class StereoDelayLine;

        struct Indices
        {
            int first, second;
        };

        Indices readIndices(int p) const noexcept
        {
            int first = p + delayInt;
            int second = first + 1;
            // Both stay below twice the size: one subtraction wraps them.
            if (second >= totalSize)
            {
                first -= first >= totalSize ? totalSize : 0;
                second -= totalSize;
            }
            return {first, second};
        }

        int previous(int p) const noexcept { return p == 0 ? totalSize - 1 : p - 1; }

        float* samples = nullptr;
        int totalSize = 4;
        int position[2] = {0, 0};
        int delayInt = 0;
        float delayFrac = 0.0f;
        StereoLanes frac = StereoLanes::both(0.0f);
    };

    // Allocates: not on the audio thread.
    void prepare(int maximumDelayInSamples);
    void reset() noexcept;

    int getMaximumDelayInSamples() const noexcept { return state.getMaximumDelayInSamples(); }
    void setDelay(float delayInSamples) noexcept { state.setDelay(delayInSamples); }

    const Cursor& cursor() const noexcept { return state; }
    void setCursor(const Cursor& moved) noexcept { state = moved; }

private:
    std::vector<float> storage;
    Cursor state;
};

#include "processor/dsp/StereoDelayLine.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void StereoDelayLine::prepare(int maximumDelayInSamples)
{
    state.totalSize = std::max(4, maximumDelayInSamples + 2);
    storage.assign(static_cast<size_t>(2 * state.totalSize), 0.0f);
    state.samples = storage.data();
    reset();
}

void StereoDelayLine::reset() noexcept
{
    std::fill(storage.begin(), storage.end(), 0.0f);
    state.position[0] = state.position[1] = 0;
}

void StereoDelayLine::Cursor::setDelay(float delayInSamples) noexcept
{
    const float delay =
        juce::jlimit(0.0f, static_cast<float>(getMaximumDelayInSamples()), delayInSamples);
    delayInt = static_cast<int>(std::floor(delay));
    delayFrac = delay - static_cast<float>(delayInt);
    frac = StereoLanes::both(delayFrac);
}

#include "processor/dsp/StereoDelayLine.h"

#include <algorithm>

void StereoDelayLine::prepare(int maximumDelayInSamples)
{
    state.totalSize = std::max(4, maximumDelayInSamples + 2);
    storage.assign(static_cast<size_t>(2 * state.totalSize), 0.0f);
    state.samples = storage.data();
    // Reads wrap by one subtraction: the delay must fit the new size.
    state.setDelay(static_cast<float>(state.delayInt) + state.delayFrac);
    reset();
}

void StereoDelayLine::reset() noexcept
{
    std::fill(storage.begin(), storage.end(), 0.0f);
    state.position[0] = state.position[1] = 0;
}

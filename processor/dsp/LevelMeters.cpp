/*
 * Moves the meters along two paths that share the same atomic levels. While audio runs,
 * publishBlock feeds in the peaks and stamps the time; decayWhenIdle, run by a timer, takes over
 * once that stamp is 50 ms old. Both compute the shown position from the stored level, so the fall
 * continues from where the last block left it.
 */
#include "processor/dsp/LevelMeters.h"
#include "processor/dsp/MeterBallistics.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
double nowSeconds() noexcept
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

// Meters hold this long after the last block before they start to fall.
constexpr double idleHoldSeconds = 0.05;
constexpr double idleStopSeconds = 0.2;
// Time constant of the fall and also the longest step counted, so a late timer lowers the level to
// no less than about 0.37 of itself.
constexpr double idleFallSeconds = 0.15;
} // namespace

LevelMeters::LevelMeters() noexcept
{
    const double now = nowSeconds();
    lastProcessTime.store(now);
    lastMeterDecayTime.store(now);
}

float LevelMeters::decayFactor(double sampleRate, int blockLength) noexcept
{
    // The cache fields are plain members, so this belongs on the thread that calls publishBlock.
    if (juce::exactlyEqual(sampleRate, meterDecayCacheRate) && blockLength == meterDecayCacheBlock)
        return meterDecayCacheFactor;
    meterDecayCacheRate = sampleRate;
    meterDecayCacheBlock = blockLength;
    meterDecayCacheFactor = meterDecayFactorFor(sampleRate, blockLength);
    return meterDecayCacheFactor;
}

void LevelMeters::publishBlock(float inputPeak, float outputPeak, double sampleRate,
                               int blockLength) noexcept
{
    const float k = decayFactor(sampleRate, blockLength);
    updateMeterBallistics(inputPeakLevel, inputMeterDisplay, inputPeak, k, 0.0f);
    updateMeterBallistics(outputPeakLevel, outputMeterDisplay, outputPeak, k, 0.0f);
    lastProcessTime.store(nowSeconds(), std::memory_order_relaxed);
}

void LevelMeters::reset() noexcept
{
    inputPeakLevel.store(0.0f, std::memory_order_relaxed);
    outputPeakLevel.store(0.0f, std::memory_order_relaxed);
    inputMeterDisplay.store(0.0f, std::memory_order_relaxed);
    outputMeterDisplay.store(0.0f, std::memory_order_relaxed);
    const double now = nowSeconds();
    lastProcessTime.store(now, std::memory_order_relaxed);
    lastMeterDecayTime.store(now, std::memory_order_relaxed);
}

void LevelMeters::decayWhenIdle() noexcept
{
    const double now = nowSeconds();
    const double since = now - lastProcessTime.load(std::memory_order_relaxed);

    if (since >= idleStopSeconds)
        playHeadActive.store(false, std::memory_order_relaxed);

    // The decay time moves along during the hold, so the first fall step covers one timer interval
    // instead of the whole pause. A 16 ms step gives a factor of about 0.90.
    if (since < idleHoldSeconds)
    {
        lastMeterDecayTime.store(now, std::memory_order_relaxed);
        return;
    }

    const double lastDecay = lastMeterDecayTime.load(std::memory_order_relaxed);
    const double dt = lastDecay > 0.0 ? now - lastDecay : 1.0 / 60.0;
    lastMeterDecayTime.store(now, std::memory_order_relaxed);

    const float g =
        static_cast<float>(std::exp(-juce::jlimit(0.0, idleFallSeconds, dt) / idleFallSeconds));
    const float inputLevel = inputPeakLevel.load(std::memory_order_relaxed) * g;
    const float outputLevel = outputPeakLevel.load(std::memory_order_relaxed) * g;

    // 1e-5 is -100 dB, below the -80 dB foot of the scale. Snapping to zero ends the endless
    // exponential tail.
    if (inputLevel < 1e-5f && outputLevel < 1e-5f)
    {
        inputPeakLevel.store(0.0f, std::memory_order_relaxed);
        outputPeakLevel.store(0.0f, std::memory_order_relaxed);
        inputMeterDisplay.store(0.0f, std::memory_order_relaxed);
        outputMeterDisplay.store(0.0f, std::memory_order_relaxed);
        return;
    }

    inputPeakLevel.store(inputLevel, std::memory_order_relaxed);
    outputPeakLevel.store(outputLevel, std::memory_order_relaxed);
    inputMeterDisplay.store(meterDisplayFromLevel(inputLevel), std::memory_order_relaxed);
    outputMeterDisplay.store(meterDisplayFromLevel(outputLevel), std::memory_order_relaxed);
}

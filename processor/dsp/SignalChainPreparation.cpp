/*
 * Brings the chain to rest at a sample rate: filters are designed, smoothers start on the values
 * the settings ask for, and the cached values that later blocks compare against are filled in or
 * made invalid. The order matters in places: the filters learn the rate before their cutoffs, and
 * the longest delay is known before the delay smoother is seeded. The cutoff and delay helpers
 * also serve the processing code, so both apply the same rules.
 */
#include "processor/dsp/SignalChain.h"
#include "processor/parameters/ParameterReaders.h"

#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Ramp lengths whose durations are single-precision constants come out a
// sample shorter at some rates than the double-precision ones; both are kept
// as they are heard.
int rampSamplesSingle(double sampleRate, float seconds)
{
    // At 48 kHz, 0.02f is slightly below 0.02 and gives 959 samples, where the double gives 960.
    return static_cast<int>(std::floor(sampleRate * static_cast<double>(seconds)));
}

int rampSamplesDouble(double sampleRate, double seconds)
{
    return static_cast<int>(std::floor(sampleRate * seconds));
}

void prepareSmoother(LinearSmoother& smoother, int rampSamples, float value)
{
    smoother.reset(rampSamples);
    smoother.setCurrentAndTargetValue(value);
}

constexpr float svfResonance = 0.70710677f;
} // namespace

double SignalChain::sanitisedSampleRate(double sampleRate) noexcept
{
    // Processing sends its rate through here too, so designs and ramps agree on the fallback. NaN
    // and infinity also end at 44100.
    return (std::isfinite(sampleRate) && sampleRate >= 8000.0) ? sampleRate : 44100.0;
}

void SignalChain::setStereoFilterCoefficients(StereoFilterPair& pair,
                                              const Coefficients::Ptr& coefficients)
{
    // updateBandPass later assigns a new design into this object, so one must be in place before
    // the first block.
    pair.coefficients = coefficients;
    pair.lanes.reset();
}

void SignalChain::updateFilterCutoffs(float hpfCutoff, float lpfCutoff, bool force)
{
    // Exact comparison skips the redesign while a cutoff stands still. The filter after the pedal
    // takes its setting from the one before it, so the cutoff is worked out once for both.
    if (force || !juce::exactlyEqual(hpfCutoff, lastHpfCutoff))
    {
        preHighPass.setCutoffFrequency(hpfCutoff);
        postHighPass.setCutoffLike(preHighPass);
        lastHpfCutoff = hpfCutoff;
    }
    if (force || !juce::exactlyEqual(lpfCutoff, lastLpfCutoff))
    {
        preLowPass.setCutoffFrequency(lpfCutoff);
        postLowPass.setCutoffLike(preLowPass);
        lastLpfCutoff = lpfCutoff;
    }
}

// Nothing in the chain depends on the block size.
void SignalChain::prepare(double sampleRate, int, const ChainSettings& settings)
{
    const double fs = sanitisedSampleRate(sampleRate);
    const float fsSingle = static_cast<float>(fs);

    dualMonoActive = settings.channelMode != 0 ? 1 : 0;
    prepareSmoother(smoothers[Smoothed::dualMono], rampSamplesSingle(fs, 0.023f),
                    static_cast<float>(dualMonoActive));

    setStereoFilterCoefficients(preDriveHighPass, Coefficients::makeHighPass(fs, 20.0f, 0.7f));
    setStereoFilterCoefficients(postDriveHighPass, Coefficients::makeHighPass(fs, 12.0f, 0.707f));
    // With a gain of 1 this peak filter is flat. It only holds the place until the first
    // updateBandPass puts the real band-pass there.
    setStereoFilterCoefficients(driveBandPass,
                                Coefficients::makePeakFilter(fs, 850.0f, 0.65f, 1.0f));
    // The corner stays below Nyquist: 15680 Hz at a rate of 32 kHz, and 20 kHz from about 41 kHz
    // upwards.
    setStereoFilterCoefficients(
        wetLowPass, Coefficients::makeLowPass(fs, std::min(0.49f * fsSingle, 20000.0f), 0.7f));

    const float hpfCutoff = svfHighPassCutoffHz(settings.hpfHz, fsSingle);
    const float lpfCutoff = lpfCutoffHz(settings.lpfHz, fsSingle);

    for (auto* filter : {&preHighPass, &postHighPass, &preLowPass, &postLowPass})
        filter->prepare(fs, svfResonance);
    // Forced, because a new sample rate needs new coefficients even when the cutoff in Hz equals
    // the last one.
    updateFilterCutoffs(hpfCutoff, lpfCutoff, true);
    filterUpdateCountdown = 0;

    prepareSmoother(smoothers[Smoothed::hpfCutoff], rampSamplesDouble(fs, 0.02), hpfCutoff);
    prepareSmoother(smoothers[Smoothed::lpfCutoff], rampSamplesDouble(fs, 0.02), lpfCutoff);
    prepareSmoother(smoothers[Smoothed::hpfOn], rampSamplesDouble(fs, 0.04),
                    isHpfOn(settings.hpfHz) ? 1.0f : 0.0f);
    prepareSmoother(smoothers[Smoothed::lpfOn], rampSamplesDouble(fs, 0.02),
                    isLpfOn(settings.lpfHz) ? 1.0f : 0.0f);
    prepareSmoother(smoothers[Smoothed::filterPlacement], rampSamplesDouble(fs, 0.02),
                    settings.filterPlacement != 0 ? 1.0f : 0.0f);

    limiterGains.resetToUnity();

    const int pedalRamp = rampSamplesSingle(fs, 0.02f);
    prepareSmoother(smoothers[Smoothed::driveDb], pedalRamp, settings.driveDb);
    prepareSmoother(smoothers[Smoothed::frequency], pedalRamp, settings.frequencyHz);
    prepareSmoother(smoothers[Smoothed::amount], pedalRamp, settings.amount);
    // The gain and its decibel value are set as a pair: processing recomputes the gain only when
    // the smoothed drive differs from driveGainDb.
    driveGainDb = settings.driveDb;
    driveGain = juce::Decibels::decibelsToGain(driveGainDb);
    bandPassUpdateCountdown = 0;
    // No real rate, centre or Q is negative, so the next updateBandPass cannot return early and
    // keep the flat design.
    bandPassSampleRate = bandPassFrequency = bandPassQ = -1.0f;

    prepareSmoother(smoothers[Smoothed::inputGain], rampSamplesSingle(fs, 0.02f),
                    juce::Decibels::decibelsToGain(settings.inputGainDb));
    prepareSmoother(smoothers[Smoothed::outputGain], rampSamplesSingle(fs, 0.02f),
                    juce::Decibels::decibelsToGain(settings.outputGainDb));

    prepareSmoother(smoothers[Smoothed::releaseCoefficient], rampSamplesSingle(fs, 0.023f),
                    limiterReleaseCoefficient(settings.limiterMode, fsSingle));
    prepareSmoother(smoothers[Smoothed::limiterOn], rampSamplesSingle(fs, 0.023f),
                    settings.limiterMode != 0 ? 1.0f : 0.0f);
    // Must match the coefficient seeded above, since a block sets a new release target only when
    // its mode differs from this one.
    limiterMode = settings.limiterMode;

    prepareSmoother(smoothers[Smoothed::mix], rampSamplesSingle(fs, 0.02f),
                    settings.mixPercent / 100.0f);
    prepareSmoother(smoothers[Smoothed::bypassWet], rampSamplesSingle(fs, 0.02f),
                    settings.bypass ? 0.0f : 1.0f);
    // A flip ramps through 0, so the delayed signal fades out and back in inverted instead of
    // jumping.
    prepareSmoother(smoothers[Smoothed::polarity], rampSamplesSingle(fs, 0.05f),
                    settings.polarityInverted ? -1.0f : 1.0f);

    // Room for 6 ms, rounded up: 264.6 samples at 44.1 kHz become 265. It is set before
    // delaySamples below, which limits to it.
    maxPhaseDelaySamples = juce::jlimit(0, 8192, static_cast<int>(std::ceil(fsSingle * 0.006f)));
    // The line's own bound is the chain's: it holds a ramp's last steps, which
    // single-precision rounding can carry a little past the largest target.
    phaseDelay.prepare(maxPhaseDelaySamples);
    prepareSmoother(smoothers[Smoothed::delay], rampSamplesSingle(fs, 0.023f),
                    delaySamples(settings.delayMs, fsSingle));
}

float SignalChain::delaySamples(float delayMs, float sampleRate) const noexcept
{
    // At 48 kHz the limit is 288 samples: 2 ms gives 96, 10 ms is held to 288, and a negative
    // delay gives 0.
    return std::max(
        0.0f, std::min(static_cast<float>(maxPhaseDelaySamples), delayMs * 0.001f * sampleRate));
}

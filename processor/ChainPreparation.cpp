/*
 * Builds the starting state of the audio chain when the host announces a sample rate and block
 * size. prepareToPlay replaces unusable host values, then derives filters, gains and the delay
 * from the current parameters and puts the smoothers straight on their values, so playback starts
 * without a glide. Small readers turn the stored raw parameters into clamped numbers, choice
 * indices or plain values with a fallback. preparedBlockSize brackets the work: it is 0 from early
 * in the preparation and receives the block length as the last step.
 */
#include "ParameterReaders.h"
#include "VyrAudioProcessor.h"

#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Ramp lengths whose durations are single-precision constants come out a
// sample shorter at some rates than the double-precision ones; both are kept
// as they are heard.
int rampSamplesSingle(double sampleRate, float seconds)
{
    // Widening the float keeps its rounding error, and floor makes it visible: 0.02f is slightly
    // below 0.02, so at 44100 Hz the product is about 881.99998 and gives 881, where
    // rampSamplesDouble gives 882.
    return static_cast<int>(std::floor(sampleRate * static_cast<double>(seconds)));
}

int rampSamplesDouble(double sampleRate, double seconds)
{
    return static_cast<int>(std::floor(sampleRate * seconds));
}

// The ramp length is a number of samples and stays in force for later target changes. The value is
// set after reset, so current and target agree and no ramp is pending.
template <typename Smoother>
void prepareSmoother(Smoother& smoother, int rampSamples, float value)
{
    smoother.reset(rampSamples);
    smoother.setCurrentAndTargetValue(value);
}

// This is 1/sqrt(2), the Q at which a second-order filter has no peak at its cutoff.
constexpr float svfResonance = 0.70710677f;
} // namespace

// NaN, infinities and rates below 8000 Hz all become 44100 Hz, so the ramp and coefficient maths
// below never divides by or multiplies with such a rate. There is no upper limit here.
double VyrAudioProcessor::sanitisedSampleRate(double sampleRate) noexcept
{
    return (std::isfinite(sampleRate) && sampleRate >= 8000.0) ? sampleRate : 44100.0;
}

float VyrAudioProcessor::readRaw(RawParameter which, float fallback, float low,
                                 float high) const noexcept
{
    return readParameterClamped(rawParameterValues[static_cast<size_t>(which)], fallback, low,
                                high);
}

int VyrAudioProcessor::readChoice(RawParameter which, int highestIndex) const noexcept
{
    return choiceIndexFromRaw(rawParameterValues[static_cast<size_t>(which)], highestIndex);
}

// Unlike readRaw, this returns the stored value without clamping, so callers must compare it with
// a threshold or limit it themselves.
float VyrAudioProcessor::rawOr(RawParameter which, float missingValue) const noexcept
{
    const auto* raw = rawParameterValues[static_cast<size_t>(which)];
    return raw != nullptr ? raw->load(std::memory_order_relaxed) : missingValue;
}

// Left and right point to one shared, reference-counted coefficient object but keep separate
// histories. The resets come after the assignment because reset sizes the filter state for the
// order of the new coefficients as well as clearing it.
void VyrAudioProcessor::setStereoFilterCoefficients(StereoFilterPair& pair,
                                                    const Coefficients::Ptr& coefficients)
{
    pair.left.coefficients = coefficients;
    pair.right.coefficients = coefficients;
    pair.left.reset();
    pair.right.reset();
}

// Sets the pre and post filters together so that both placements have the same cutoff. The exact
// comparison skips the recalculation only for an unchanged value; force writes the cutoffs even
// then, which brings filters and remembered values into agreement after a preparation. The filters
// must already be prepared, since the cutoff is converted with their sample rate.
void VyrAudioProcessor::updateFilterCutoffs(float hpfCutoff, float lpfCutoff, bool force)
{
    if (force || !juce::exactlyEqual(hpfCutoff, lastHpfCutoff))
    {
        preHighPass.setCutoffFrequency(hpfCutoff);
        postHighPass.setCutoffFrequency(hpfCutoff);
        lastHpfCutoff = hpfCutoff;
    }
    if (force || !juce::exactlyEqual(lpfCutoff, lastLpfCutoff))
    {
        preLowPass.setCutoffFrequency(lpfCutoff);
        postLowPass.setCutoffFrequency(lpfCutoff);
        lastLpfCutoff = lpfCutoff;
    }
}

void VyrAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    const double fs = sanitisedSampleRate(sampleRate);
    const float fsSingle = static_cast<float>(fs);
    const int block = samplesPerBlock < 1 ? 64 : samplesPerBlock;

    // Zero marks the chain as unprepared while the fields below are being replaced.
    preparedBlockSize.store(0, std::memory_order_relaxed);

    // Both slots hold valid settings from the first preparation on, even when
    // the host never restored a state.
    if (!firstPrepareDone)
        seedEmptySlotBlobs();

    resetMeters();

    const juce::dsp::ProcessSpec spec{fs, static_cast<juce::uint32>(block), 2};

    dualMonoActive = readChoice(rawChannelMode, 1) != 0 ? 1 : 0;
    prepareSmoother(dualMonoSmoother, rampSamplesSingle(fs, 0.023f),
                    static_cast<float>(dualMonoActive));

    for (auto* pair : {&preDriveHighPass, &postDriveHighPass, &driveBandPass, &wetLowPass})
    {
        pair->left.reset();
        pair->right.reset();
    }

    setStereoFilterCoefficients(preDriveHighPass, Coefficients::makeHighPass(fs, 20.0f, 0.7f));
    setStereoFilterCoefficients(postDriveHighPass, Coefficients::makeHighPass(fs, 12.0f, 0.707f));
    // A peak gain of 1.0 makes this filter flat, so it passes the signal unchanged until other
    // coefficients are set.
    setStereoFilterCoefficients(driveBandPass,
                                Coefficients::makePeakFilter(fs, 850.0f, 0.65f, 1.0f));
    // The cutoff has to stay below half the sample rate: 44100 Hz would allow 21609 Hz and is held
    // to 20000 Hz, while 8000 Hz gives 3920 Hz.
    setStereoFilterCoefficients(
        wetLowPass, Coefficients::makeLowPass(fs, std::min(0.49f * fsSingle, 20000.0f), 0.7f));

    // The raw values are kept beside the cutoffs because the on/off smoothers below decide from
    // the raw value, not from the converted frequency.
    const float hpfValue = rawOr(rawHpfHz, 0.0f);
    const float lpfValue = rawOr(rawLpfHz, 20001.0f);
    const float hpfCutoff = svfHighPassCutoffHz(hpfValue, fsSingle);
    const float lpfCutoff = lpfCutoffHz(lpfValue, fsSingle);

    for (auto* filter : {&preHighPass, &postHighPass, &preLowPass, &postLowPass})
    {
        filter->prepare(spec);
        filter->setResonance(svfResonance);
    }
    preHighPass.setType(juce::dsp::StateVariableTPTFilterType::highpass);
    postHighPass.setType(juce::dsp::StateVariableTPTFilterType::highpass);
    preLowPass.setType(juce::dsp::StateVariableTPTFilterType::lowpass);
    postLowPass.setType(juce::dsp::StateVariableTPTFilterType::lowpass);
    // Forced, because the parameters may be unchanged since the last preparation while the sample
    // rate is not.
    updateFilterCutoffs(hpfCutoff, lpfCutoff, true);
    filterUpdateCountdown = 0;
    for (auto* filter : {&preHighPass, &postHighPass, &preLowPass, &postLowPass})
        filter->reset();

    prepareSmoother(hpfCutoffSmoother, rampSamplesDouble(fs, 0.02), hpfCutoff);
    prepareSmoother(lpfCutoffSmoother, rampSamplesDouble(fs, 0.02), lpfCutoff);
    prepareSmoother(hpfOnSmoother, rampSamplesDouble(fs, 0.04), isHpfOn(hpfValue) ? 1.0f : 0.0f);
    prepareSmoother(lpfOnSmoother, rampSamplesDouble(fs, 0.02), isLpfOn(lpfValue) ? 1.0f : 0.0f);
    prepareSmoother(filterPlacementSmoother, rampSamplesDouble(fs, 0.02),
                    readChoice(rawFilterPlacement, 1) != 0 ? 1.0f : 0.0f);

    limiterGains.resetToUnity();

    const float amount = readRaw(rawAmount, 0.5f, 0.0f, 1.0f);
    const float frequency = readRaw(rawFrequency, 1000.0f, 30.0f, 5000.0f);
    const float drive = readRaw(rawDriveDb, 18.0f, 0.0f, 36.0f);
    const int pedalRamp = rampSamplesSingle(fs, 0.02f);
    prepareSmoother(driveDbSmoother, pedalRamp, drive);
    prepareSmoother(frequencySmoother, pedalRamp, frequency);
    prepareSmoother(amountSmoother, pedalRamp, amount);
    driveGain = juce::Decibels::decibelsToGain(drive);
    bandPassUpdateCountdown = 0;
    // No real rate, frequency or Q is negative, so these remembered values cannot equal a real
    // setting.
    bandPassSampleRate = bandPassFrequency = bandPassQ = -1.0f;

    prepareSmoother(inputGainSmoother, rampSamplesSingle(fs, 0.02f),
                    juce::Decibels::decibelsToGain(readRaw(rawInputGain, 0.0f, -30.0f, 30.0f)));
    prepareSmoother(outputGainSmoother, rampSamplesSingle(fs, 0.02f),
                    juce::Decibels::decibelsToGain(readRaw(rawOutputGain, 0.0f, -30.0f, 30.0f)));

    // Mode 0 means the limiter is off, yet the release coefficient is still set for it, so that
    // smoother also holds a defined value.
    const int mode = readChoice(rawLimiterMode, 2);
    prepareSmoother(releaseCoefficientSmoother, rampSamplesSingle(fs, 0.023f),
                    limiterReleaseCoefficient(mode, fsSingle));
    prepareSmoother(limiterOnSmoother, rampSamplesSingle(fs, 0.023f), mode != 0 ? 1.0f : 0.0f);
    limiterMode = mode;

    prepareSmoother(mixSmoother, rampSamplesSingle(fs, 0.02f),
                    readRaw(rawGlobalMix, 100.0f, 0.0f, 100.0f) / 100.0f);
    // This is the wet share, so it runs opposite to the parameter: bypass on gives 0, bypass off
    // gives 1.
    prepareSmoother(bypassWetSmoother, rampSamplesSingle(fs, 0.02f),
                    rawOr(rawBypass, 0.0f) > 0.5f ? 0.0f : 1.0f);
    // Polarity is a gain of 1 or -1, so a later switch ramps through zero instead of jumping.
    prepareSmoother(polaritySmoother, rampSamplesSingle(fs, 0.05f),
                    rawOr(rawWetPolarity, 0.0f) > 0.5f ? -1.0f : 1.0f);

    // Room for the longest delay of 6 ms, rounded up: 44100 Hz gives 264.6 and so 265 samples. The
    // delay line gets 8 samples more than the limit applied to delaySamples.
    maxPhaseDelaySamples = juce::jlimit(0, 8192, static_cast<int>(std::ceil(fsSingle * 0.006f)));
    phaseDelay.setMaximumDelayInSamples(maxPhaseDelaySamples + 8);
    phaseDelay.prepare(spec);
    phaseDelay.reset();
    // Milliseconds become fractional samples, so 3 ms at 48000 Hz is about 144. The upper bound
    // matters when the 8192 cap has cut the maximum below 6 ms.
    const float delaySamples =
        std::max(0.0f, std::min(static_cast<float>(maxPhaseDelaySamples),
                                readRaw(rawDelayMs, 0.0f, 0.0f, 6.0f) * 0.001f * fsSingle));
    prepareSmoother(delaySmoother, rampSamplesSingle(fs, 0.023f), delaySamples);

    preparedBlockSize.store(block, std::memory_order_relaxed);
}

/*
 * Runs the audio callback: it reads the parameters, drives the signal through filters, a
 * band-pass, saturation and a short delay, adds this to the dry signal, limits the sum and feeds
 * the meters. processBlock sets the smoother targets first and then picks one of two paths. If a
 * smoother is ramping, processChain steps them all sample by sample and cuts the block where
 * filter coefficients change; otherwise it reads them once for the whole block. Both paths end in
 * processSegment, which carries filter, delay and limiter state from one segment to the next, so
 * segments must run in order.
 */
#include "FastTanh.h"
#include "LevelMeters.h"
#include "ParameterReaders.h"
#include "VyrAudioProcessor.h"

#include <cmath>

namespace
{
// Replaces NaN and infinity, which would otherwise stay in the feedback of a recursive filter.
inline float finiteOr(float x, float fallback) noexcept
{
    return std::isfinite(x) ? x : fallback;
}

inline float dbToGain(float decibels) noexcept
{
    return juce::Decibels::decibelsToGain(decibels);
}

// A crossfade weight at or below this counts as zero, which lets the stage behind it be skipped.
constexpr float inactiveWeight = 1e-6f;
// After an update this many samples pass before the next one, so updates lie 32 samples apart.
constexpr int coefficientUpdateInterval = 31;

// Q rises from 0.4 at 12 dB of drive to 1.0 at 24 dB.
inline float bandPassQFor(float driveDb) noexcept
{
    // For example, 18 dB gives 0.4 + 6 * 0.6 / 12 = 0.7. Drive above 24 dB keeps the Q at 1.0.
    const float q = juce::jlimit(0.0f, 24.0f, driveDb);
    return q <= 12.0f ? 0.4f : 0.4f + (q - 12.0f) * 0.6f / 12.0f;
}

// The centre stays below Nyquist at the lowest host rates.
inline float bandPassCentreFor(float frequencyHz, float sampleRate) noexcept
{
    // At a rate of 8000 Hz a requested 5000 Hz becomes 0.49 * 8000 = 3920 Hz.
    return std::min(juce::jlimit(30.0f, 5000.0f, frequencyHz), 0.49f * sampleRate);
}

// Steps a smoother and tells whether this step finished its ramp. The state must be read before
// the step, or a smoother that was already at rest would look the same as one that has just
// arrived.
template <typename Smoother>
inline bool nextValueEndsRamp(Smoother& smoother, float& value) noexcept
{
    const bool wasRamping = smoother.isSmoothing();
    value = smoother.getNextValue();
    return wasRamping && !smoother.isSmoothing();
}
} // namespace

// The smoothed parameters for one sample. Cutoffs, frequency and driveDb feed the coefficient
// updates, while wetMix is the product of bypassWet and mix.
struct VyrAudioProcessor::FrameValues
{
    float inputGain, outputGain, mix, bypassWet, placement, polarity, delay, amount;
    float driveDb, hpfCutoff, lpfCutoff, hpfOn, lpfOn, frequency, limiterOn, release;
    float crossfade, wetMix;
};

// The per-sample values of a run of samples between coefficient updates. The
// chain runs stage by stage over such a run: every filter sees the same
// inputs in the same order as sample by sample, but independent work of
// neighbouring samples and of both channels can overlap.
struct VyrAudioProcessor::Segment
{
    // A fixed size lets the arrays live on the stack, so the audio thread allocates nothing for
    // them. No segment may hold more samples than this.
    static constexpr int capacity = 64;

    float inputGain[capacity], outputGain[capacity], placement[capacity];
    float polarity[capacity], delay[capacity], amount[capacity], hpfOn[capacity], lpfOn[capacity];
    float limiterOn[capacity], release[capacity], crossfade[capacity], wetMix[capacity];

    void store(int i, const FrameValues& v) noexcept
    {
        inputGain[i] = v.inputGain;
        outputGain[i] = v.outputGain;
        placement[i] = v.placement;
        polarity[i] = v.polarity;
        // The delay must stay within the line's length, and a value that is not finite becomes 0.
        delay[i] = juce::jlimit(0.0f, maxDelay, finiteOr(v.delay, 0.0f));
        amount[i] = v.amount;
        hpfOn[i] = v.hpfOn;
        lpfOn[i] = v.lpfOn;
        limiterOn[i] = v.limiterOn;
        release[i] = v.release;
        crossfade[i] = v.crossfade;
        wetMix[i] = v.wetMix;
    }

    // Must be set before the first store, because a limit of 0 would clamp every delay to 0.
    float maxDelay = 0.0f;
};

namespace
{
// Reads a per-sample value from a segment, or the one value of a block.
template <bool perSample>
struct ValueSource;

// Holds a reference, so one instance stays valid while processChain refills the same segment after
// each flush.
template <>
struct ValueSource<true>
{
    const VyrAudioProcessor::Segment& s;
    float inputGain(int i) const noexcept { return s.inputGain[i]; }
    float outputGain(int i) const noexcept { return s.outputGain[i]; }
    float placement(int i) const noexcept { return s.placement[i]; }
    float polarity(int i) const noexcept { return s.polarity[i]; }
    float amount(int i) const noexcept { return s.amount[i]; }
    float hpfOn(int i) const noexcept { return s.hpfOn[i]; }
    float lpfOn(int i) const noexcept { return s.lpfOn[i]; }
    float limiterOn(int i) const noexcept { return s.limiterOn[i]; }
    float release(int i) const noexcept { return s.release[i]; }
    float crossfade(int i) const noexcept { return s.crossfade[i]; }
    float wetMix(int i) const noexcept { return s.wetMix[i]; }
};

// Ignores the index and offers the same accessors as the per-sample form, so processSegment is
// written once for both.
template <>
struct ValueSource<false>
{
    const VyrAudioProcessor::FrameValues& v;
    float inputGain(int) const noexcept { return v.inputGain; }
    float outputGain(int) const noexcept { return v.outputGain; }
    float placement(int) const noexcept { return v.placement; }
    float polarity(int) const noexcept { return v.polarity; }
    float amount(int) const noexcept { return v.amount; }
    float hpfOn(int) const noexcept { return v.hpfOn; }
    float lpfOn(int) const noexcept { return v.lpfOn; }
    float limiterOn(int) const noexcept { return v.limiterOn; }
    float release(int) const noexcept { return v.release; }
    float crossfade(int) const noexcept { return v.crossfade; }
    float wetMix(int) const noexcept { return v.wetMix; }
};
} // namespace

// Redesigns the band-pass and remembers the rate, the limited centre and the Q it was built from.
// setBlockTargets compares against these to avoid a needless redesign.
void VyrAudioProcessor::updateBandPass(float driveDb, float frequencyHz, float sampleRate)
{
    const float q = bandPassQFor(driveDb);
    const float f = bandPassCentreFor(frequencyHz, sampleRate);
    *driveBandPass.left.coefficients =
        juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass(sampleRate, f, q);
    bandPassSampleRate = sampleRate;
    bandPassFrequency = f;
    bandPassQ = q;
}

// Leaves the audio as it is apart from zeroing samples that are not finite. It runs while a state
// load is in progress and touches neither the smoothers nor the filters.
void VyrAudioProcessor::processPassThrough(juce::AudioBuffer<float>& buffer, int channels,
                                           float& inputPeak, float (&outputPeaks)[2]) noexcept
{
    const float gain = dbToGain(readRaw(rawInputGain, 0.0f, -30.0f, 30.0f));
    const int n = buffer.getNumSamples();
    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer(ch);
        for (int i = 0; i < n; ++i)
        {
            const float x = finiteOr(data[i], 0.0f);
            data[i] = x;
            // The input gain is applied for the input meter alone, so that meter reads as it does
            // in normal processing while the audio passes without gain.
            const float in = std::abs(x * gain);
            if (std::isfinite(in))
                inputPeak = std::max(inputPeak, in);
            outputPeaks[ch] = std::max(outputPeaks[ch], std::abs(x));
        }
    }
}

// Reads the parameters once per block and turns them into smoother targets. It must run before
// anything asks whether a smoother is ramping, because a new target is what starts a ramp.
void VyrAudioProcessor::setBlockTargets(bool stereo, float fsSingle) noexcept
{
    // Bypass is a fade of the wet weight to 0, not a switch.
    bypassWetSmoother.setTargetValue(rawOr(rawBypass, 0.0f) > 0.5f ? 0.0f : 1.0f);
    inputGainSmoother.setTargetValue(dbToGain(readRaw(rawInputGain, 0.0f, -30.0f, 30.0f)));
    outputGainSmoother.setTargetValue(dbToGain(readRaw(rawOutputGain, 0.0f, -30.0f, 30.0f)));
    mixSmoother.setTargetValue(readRaw(rawGlobalMix, 100.0f, 0.0f, 100.0f) / 100.0f);

    const int mode = readChoice(rawLimiterMode, 2);
    limiterOnSmoother.setTargetValue(mode != 0 ? 1.0f : 0.0f);
    // The release coefficient is worked out again only when the mode differs from the one last
    // seen.
    if (mode != limiterMode)
    {
        limiterMode = mode;
        releaseCoefficientSmoother.setTargetValue(limiterReleaseCoefficient(mode, fsSingle));
    }

    // Dual mono needs two channels, so a mono block counts as linked. The gains are reseeded once
    // per switch, before the crossfade gets its new target.
    const int dualMono = (stereo && readChoice(rawChannelMode, 1) == 1) ? 1 : 0;
    if (stereo && dualMono != dualMonoActive)
    {
        limiterGains.reseedForDualMono(dualMono == 1);
        dualMonoActive = dualMono;
    }
    dualMonoSmoother.setTargetValue(static_cast<float>(dualMono));

    const float drive = readRaw(rawDriveDb, 18.0f, 0.0f, 36.0f);
    const float frequency = readRaw(rawFrequency, 1000.0f, 30.0f, 5000.0f);
    const float amount = readRaw(rawAmount, 0.5f, 0.0f, 1.0f);
    // The comparison needs the old targets, so it must come before the new ones are set. A
    // countdown of 0 makes the first sample of the ramp update the coefficients instead of waiting
    // up to 31 samples.
    if (!juce::exactlyEqual(drive, driveDbSmoother.getTargetValue()) ||
        !juce::exactlyEqual(frequency, frequencySmoother.getTargetValue()))
        bandPassUpdateCountdown = 0;
    driveDbSmoother.setTargetValue(drive);
    frequencySmoother.setTargetValue(frequency);
    amountSmoother.setTargetValue(amount);

    // With both smoothers at rest the per-sample path may not run, so a filter built for another
    // rate, centre or Q is brought up to date here. The centre is compared after limiting, since
    // that is the form updateBandPass stores.
    if (!driveDbSmoother.isSmoothing() && !frequencySmoother.isSmoothing())
    {
        const float currentDrive = driveDbSmoother.getCurrentValue();
        const float currentFrequency = frequencySmoother.getCurrentValue();
        if (!juce::exactlyEqual(fsSingle, bandPassSampleRate) ||
            !juce::exactlyEqual(bandPassCentreFor(currentFrequency, fsSingle), bandPassFrequency) ||
            !juce::exactlyEqual(bandPassQFor(currentDrive), bandPassQ))
            updateBandPass(currentDrive, currentFrequency, fsSingle);
    }

    // 0 places the filter pair before the drive and 1 places it after; values between blend the
    // two.
    filterPlacementSmoother.setTargetValue(readChoice(rawFilterPlacement, 1) != 0 ? 1.0f : 0.0f);
    // The sign is smoothed as well: a ramp from 1 to -1 passes through zero, so the wet signal
    // fades out and returns inverted.
    polaritySmoother.setTargetValue(rawOr(rawWetPolarity, 0.0f) > 0.5f ? -1.0f : 1.0f);

    const float hpf = rawOr(rawHpfHz, 0.0f);
    const float lpf = rawOr(rawLpfHz, 20001.0f);
    const bool hpfOn = isHpfOn(hpf);
    const bool lpfOn = isLpfOn(lpf);
    // A filter that is off keeps its last cutoff target, so it fades out at the frequency it had
    // instead of sweeping away. As above, the countdown check has to precede the new target.
    if (hpfOn)
    {
        const float cutoff = svfHighPassCutoffHz(hpf, fsSingle);
        if (!juce::exactlyEqual(cutoff, hpfCutoffSmoother.getTargetValue()))
            filterUpdateCountdown = 0;
        hpfCutoffSmoother.setTargetValue(cutoff);
    }
    if (lpfOn)
    {
        const float cutoff = lpfCutoffHz(lpf, fsSingle);
        if (!juce::exactlyEqual(cutoff, lpfCutoffSmoother.getTargetValue()))
            filterUpdateCountdown = 0;
        lpfCutoffSmoother.setTargetValue(cutoff);
    }
    hpfOnSmoother.setTargetValue(hpfOn ? 1.0f : 0.0f);
    lpfOnSmoother.setTargetValue(lpfOn ? 1.0f : 0.0f);

    // Milliseconds become samples: 6 ms at 48000 Hz is 288, limited to what the delay line can
    // hold.
    const float delay =
        std::max(0.0f, std::min(static_cast<float>(maxPhaseDelaySamples),
                                readRaw(rawDelayMs, 0.0f, 0.0f, 6.0f) * 0.001f * fsSingle));
    delaySmoother.setTargetValue(delay);
}

// One running ramp is enough to send the whole block down the per-sample path.
bool VyrAudioProcessor::anySmootherRamps(bool stereo) const noexcept
{
    // A mono block never moves the channel-mode crossfade, so it must not
    // keep the block on the per-sample path.
    return inputGainSmoother.isSmoothing() || outputGainSmoother.isSmoothing() ||
           mixSmoother.isSmoothing() || bypassWetSmoother.isSmoothing() ||
           filterPlacementSmoother.isSmoothing() || polaritySmoother.isSmoothing() ||
           delaySmoother.isSmoothing() || amountSmoother.isSmoothing() ||
           driveDbSmoother.isSmoothing() || hpfCutoffSmoother.isSmoothing() ||
           lpfCutoffSmoother.isSmoothing() || hpfOnSmoother.isSmoothing() ||
           lpfOnSmoother.isSmoothing() || frequencySmoother.isSmoothing() ||
           limiterOnSmoother.isSmoothing() || releaseCoefficientSmoother.isSmoothing() ||
           (stereo && dualMonoSmoother.isSmoothing());
}

// Fills the values for a block in which nothing ramps. It reads without stepping, so it must not
// be used while a smoother that matters to the block is moving.
void VyrAudioProcessor::readSmoothersOnce(FrameValues& v, bool stereo) noexcept
{
    v.inputGain = inputGainSmoother.getCurrentValue();
    v.outputGain = outputGainSmoother.getCurrentValue();
    v.mix = mixSmoother.getCurrentValue();
    v.bypassWet = bypassWetSmoother.getCurrentValue();
    v.placement = filterPlacementSmoother.getCurrentValue();
    v.polarity = polaritySmoother.getCurrentValue();
    v.delay = delaySmoother.getCurrentValue();
    v.amount = amountSmoother.getCurrentValue();
    v.driveDb = driveDbSmoother.getCurrentValue();
    v.hpfCutoff = hpfCutoffSmoother.getCurrentValue();
    v.lpfCutoff = lpfCutoffSmoother.getCurrentValue();
    v.hpfOn = hpfOnSmoother.getCurrentValue();
    v.lpfOn = lpfOnSmoother.getCurrentValue();
    v.frequency = frequencySmoother.getCurrentValue();
    v.limiterOn = limiterOnSmoother.getCurrentValue();
    v.release = releaseCoefficientSmoother.getCurrentValue();
    v.crossfade = stereo ? juce::jlimit(0.0f, 1.0f, dualMonoSmoother.getCurrentValue()) : 1.0f;
    // Bypass and mix share one weight: a mix of 0.5 gives 0.5 when active and 0 when bypassed.
    v.wetMix = juce::jlimit(0.0f, 1.0f, v.bypassWet * v.mix);

    updateFilterCutoffs(v.hpfCutoff, v.lpfCutoff, false);
    // The delay is set here once, because processSegment sets it only in its per-sample form.
    phaseDelay.setDelay(
        juce::jlimit(0.0f, static_cast<float>(maxPhaseDelaySamples), finiteOr(v.delay, 0.0f)));
}

// Steps the smoothers by one sample and reports which coefficients are due. It must be called
// exactly once per sample, or the ramps would run at the wrong speed. In mono the channel-mode
// smoother is not stepped and the crossfade is fixed at 1.
void VyrAudioProcessor::advanceSmoothers(FrameValues& v, bool stereo, bool& bandPassDue,
                                         bool& filtersDue, bool& filtersForced) noexcept
{
    v.inputGain = inputGainSmoother.getNextValue();
    v.outputGain = outputGainSmoother.getNextValue();
    v.mix = mixSmoother.getNextValue();
    v.bypassWet = bypassWetSmoother.getNextValue();
    v.placement = filterPlacementSmoother.getNextValue();
    v.polarity = polaritySmoother.getNextValue();
    v.delay = delaySmoother.getNextValue();
    v.amount = amountSmoother.getNextValue();
    const bool driveRampEnded = nextValueEndsRamp(driveDbSmoother, v.driveDb);
    const bool hpfRampEnded = nextValueEndsRamp(hpfCutoffSmoother, v.hpfCutoff);
    const bool lpfRampEnded = nextValueEndsRamp(lpfCutoffSmoother, v.lpfCutoff);
    v.hpfOn = hpfOnSmoother.getNextValue();
    v.lpfOn = lpfOnSmoother.getNextValue();
    const bool frequencyRampEnded = nextValueEndsRamp(frequencySmoother, v.frequency);
    v.limiterOn = limiterOnSmoother.getNextValue();
    v.release = releaseCoefficientSmoother.getNextValue();
    v.crossfade = stereo ? juce::jlimit(0.0f, 1.0f, dualMonoSmoother.getNextValue()) : 1.0f;
    v.wetMix = juce::jlimit(0.0f, 1.0f, v.bypassWet * v.mix);

    // Both follow a ramp every 32 samples, right after a new target, and
    // exactly on the sample where the ramp ends.
    bandPassDue = !(bandPassUpdateCountdown > 0 && !driveRampEnded && !frequencyRampEnded);
    // Only the counting down happens here; processChain reloads a countdown once it has made the
    // update.
    if (!bandPassDue)
        --bandPassUpdateCountdown;

    // The end of either cutoff ramp overrides the countdown, so the filters settle on the final
    // cutoff and not on one from up to 31 samples earlier.
    filtersForced = hpfRampEnded || lpfRampEnded;
    filtersDue = !(filterUpdateCountdown > 0 && !filtersForced);
    if (!filtersDue)
        --filterUpdateCountdown;
}

// Runs the whole chain over at most Segment::capacity samples, in place. Coefficients and drive
// gain must stay constant during the call, so the caller splits the block wherever they change.
template <bool stereo, bool perSample, typename Values>
void VyrAudioProcessor::processSegment(float* const* data, int start, int count,
                                       const Values& values, const LimiterContext& limiter,
                                       float& inputPeak, float (&outputPeaks)[2]) noexcept
{
    constexpr int channels = stereo ? 2 : 1;
    // x keeps the input before any gain for the final mix, dry keeps it with input gain, and w is
    // the wet signal that each stage overwrites.
    float x[2][Segment::capacity], dry[2][Segment::capacity], w[2][Segment::capacity];

    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < channels; ++ch)
        {
            const float in = finiteOr(data[ch][start + i], 0.0f);
            const float gained = in * values.inputGain(i);
            const float magnitude = std::abs(gained);
            // A finite sample can still overflow when multiplied by the gain, and the peak must
            // not take that value.
            if (std::isfinite(magnitude))
                inputPeak = std::max(inputPeak, magnitude);
            x[ch][i] = in;
            dry[ch][i] = gained;
            w[ch][i] = gained;
        }

    // Both filters run whatever their on weight, so their state follows the signal and switching
    // one on is a plain crossfade. With hpfOn at 1 and lpfOn at 0, b equals the high-pass output,
    // and a weight of 0.25 moves the sample a quarter of the way towards it.
    const auto filterBlock = [&](juce::dsp::StateVariableTPTFilter<float>& highPass,
                                 juce::dsp::StateVariableTPTFilter<float>& lowPass, int i,
                                 float weight)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const float s = w[ch][i];
            const float h = highPass.processSample(ch, s);
            const float a = s + values.hpfOn(i) * (h - s);
            const float p = lowPass.processSample(ch, a);
            const float b = a + values.lpfOn(i) * (p - a);
            w[ch][i] = s + weight * (b - s);
        }
    };

    for (int i = 0; i < count; ++i)
    {
        // The weights of this pair and of the one after the saturation add up to 1. At either end
        // of the placement one pair does all the work and the other is skipped; during the
        // crossfade both run.
        const float preWeight = 1.0f - values.placement(i);
        if (preWeight > inactiveWeight)
            filterBlock(preHighPass, preLowPass, i, preWeight);
    }

    // One read is enough, as processChain changes the drive gain between segments and not within
    // one.
    const float gain = driveGain;
    // The linear stages each finish the segment before the next begins. Their order matters: the
    // drive gain comes ahead of the later filters, and all of them shape what reaches the
    // saturation.
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < channels; ++ch)
            w[ch][i] = preDriveHighPass.channel(ch).processSample(w[ch][i]) * gain;
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < channels; ++ch)
            w[ch][i] = postDriveHighPass.channel(ch).processSample(w[ch][i]);
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < channels; ++ch)
            w[ch][i] = driveBandPass.channel(ch).processSample(w[ch][i]);
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < channels; ++ch)
            w[ch][i] = wetLowPass.channel(ch).processSample(w[ch][i]);

    // Saturated even while bypassed: the filters and the delay line behind
    // it must hold what they would hold had the wet path kept running, or
    // the drive-boosted signal bursts out when the bypass is released.
    for (int i = 0; i < count; ++i)
    {
        if constexpr (stereo)
            fastTanhPair(w[0][i], w[1][i]);
        else
            w[0][i] = fastTanh(w[0][i]);
    }

    for (int i = 0; i < count; ++i)
    {
        // Reads the placement directly, where the stage before the drive used its complement.
        const float postWeight = values.placement(i);
        if (postWeight > inactiveWeight)
            filterBlock(postHighPass, postLowPass, i, postWeight);
    }

    for (int i = 0; i < count; ++i)
    {
        // The delay has to be set before the read below, so that a moving delay takes effect on
        // this very sample.
        if constexpr (perSample)
            phaseDelay.setDelay(values.s.delay[i]);
        float o[2] = {0.0f, 0.0f};
        for (int ch = 0; ch < channels; ++ch)
        {
            // The push comes first, so that a delay of 0 can return the sample just written.
            phaseDelay.pushSample(ch, w[ch][i]);
            const float delayed = phaseDelay.popSample(ch) * values.polarity(i);
            // The wet signal is added to the dry one, not exchanged for it: amount scales the wet
            // part alone, while the output gain covers the sum.
            o[ch] = (delayed * values.amount(i) + dry[ch][i]) * values.outputGain(i);
        }

        // Both channels go in together, so their gains can be linked or separate according to the
        // crossfade. In mono the second value stays at 0.
        processLimiterFrame(limiter, limiterGains, o[0], o[1], stereo, values.release(i),
                            values.crossfade(i), values.limiterOn(i));

        // The blend is against x, which has no input gain: a weight of 0.25 gives a quarter of the
        // processed signal and three quarters of the untouched input.
        const float m = values.wetMix(i);
        for (int ch = 0; ch < channels; ++ch)
        {
            // A weight of exactly 0 must give the input itself, whatever the
            // processed path holds.
            const float out =
                juce::exactlyEqual(m, 0.0f) ? x[ch][i] : o[ch] * m + x[ch][i] * (1.0f - m);
            data[ch][start + i] = out;
            // The output peak is taken after the blend, so the meter shows what leaves the
            // processor, bypassed or not.
            const float magnitude = std::abs(out);
            if (std::isfinite(magnitude))
                outputPeaks[ch] = std::max(outputPeaks[ch], magnitude);
        }
    }
}

// Splits the block into segments for processSegment. The template flags are fixed before the loops
// start, so the inner loops carry no test for channel count or ramping.
template <bool stereo, bool perSample>
void VyrAudioProcessor::processChain(juce::AudioBuffer<float>& buffer,
                                     const LimiterContext& limiter, float& inputPeak,
                                     float (&outputPeaks)[2]) noexcept
{
    const int n = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();

    if constexpr (!perSample)
    {
        FrameValues v;
        readSmoothersOnce(v, stereo);
        const ValueSource<false> values{v};
        // A block of 150 samples runs as 64, 64 and 22.
        for (int start = 0; start < n; start += Segment::capacity)
            processSegment<stereo, false>(data, start, std::min(Segment::capacity, n - start),
                                          values, limiter, inputPeak, outputPeaks);
    }
    else
    {
        Segment segment;
        segment.maxDelay = static_cast<float>(maxPhaseDelaySamples);
        const ValueSource<true> values{segment};
        int segmentStart = 0;
        int count = 0;
        // Processes the collected samples and moves the start past them. With nothing collected it
        // does nothing, so an update due on the first sample of a block is harmless.
        const auto flush = [&]
        {
            if (count > 0)
                processSegment<stereo, true>(data, segmentStart, count, values, limiter, inputPeak,
                                             outputPeaks);
            segmentStart += count;
            count = 0;
        };

        for (int i = 0; i < n; ++i)
        {
            FrameValues v;
            bool bandPassDue, filtersDue, filtersForced;
            advanceSmoothers(v, stereo, bandPassDue, filtersDue, filtersForced);

            // Samples before a coefficient update run with the old coefficients.
            if (bandPassDue || filtersDue)
                flush();
            if (bandPassDue)
            {
                // The band-pass and the drive gain are renewed together, so during a drive ramp
                // both move in steps and stay matched.
                updateBandPass(v.driveDb, v.frequency, bandPassSampleRateForBlock);
                driveGain = dbToGain(v.driveDb);
                bandPassUpdateCountdown = coefficientUpdateInterval;
            }
            if (filtersDue)
            {
                updateFilterCutoffs(v.hpfCutoff, v.lpfCutoff, filtersForced);
                filterUpdateCountdown = coefficientUpdateInterval;
            }

            // Stored after any flush, so the sample that triggered an update is the first to run
            // with the new coefficients.
            segment.store(count++, v);
            if (count == Segment::capacity)
                flush();
        }
        // Handles the samples collected since the last update, which would otherwise stay
        // unprocessed.
        flush();
    }
}

// The host's entry point. It guards against unusable sizes, splits oversized blocks, chooses the
// processing path and then updates the meters.
void VyrAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int prepared = preparedBlockSize.load(std::memory_order_relaxed);
    const int n = buffer.getNumSamples();
    const int totalChannels = buffer.getNumChannels();
    // Before preparation the filters and the delay have no valid setup, so the output is silence.
    if (prepared <= 0 || n <= 0 || totalChannels <= 0)
    {
        buffer.clear();
        return;
    }

    // Decaying filter tails would otherwise reach denormal numbers, which are very slow on many
    // processors.
    juce::ScopedNoDenormals noDenormals;

    const int maxBlock = std::max(1, prepared);
    // Larger blocks than prepared for are handled in parts: 1200 samples with 512 prepared run as
    // 512, 512 and 176. Each part refers to the same channel memory, so the result lands in place,
    // and no part is long enough to split again.
    if (n > maxBlock)
    {
        auto* const* channelData = buffer.getArrayOfWritePointers();
        for (int start = 0; start < n; start += maxBlock)
        {
            juce::AudioBuffer<float> part(channelData, totalChannels, start,
                                          std::min(maxBlock, n - start));
            processBlock(part, midi);
        }
        return;
    }

    const double fs = sanitisedSampleRate(getSampleRate());
    const float fsSingle = static_cast<float>(fs);
    bandPassSampleRateForBlock = fsSingle;
    // Channels beyond the second are neither processed nor metered.
    const int channels = std::min(totalChannels, 2);
    const bool stereo = channels == 2;

    // Counts as playing when there is no play head or it reports no position; recording counts
    // too.
    bool playing = true;
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            playing = position->getIsPlaying() || position->getIsRecording();
    playHeadActive.store(playing, std::memory_order_relaxed);

    float inputPeak = 0.0f;
    float outputPeaks[2] = {0.0f, 0.0f};

    if (stateLoadInProgress.load(std::memory_order_relaxed))
    {
        processPassThrough(buffer, channels, inputPeak, outputPeaks);
    }
    else
    {
        // Must come first, since the limiter flag and the choice of path below both depend on the
        // new targets.
        setBlockTargets(stereo, fsSingle);
        // Looking at both the current and the target weight keeps the limiter working through a
        // fade in either direction: at the start of a fade-in the current weight is still 0, and
        // during a fade-out the target already is.
        const LimiterContext limiter{limiterOnSmoother.getCurrentValue() > inactiveWeight ||
                                         limiterOnSmoother.getTargetValue() > inactiveWeight,
                                     limiterThresholdGain, limiterCeilingGain};
        const bool perSample = anySmootherRamps(stereo);

        if (stereo)
        {
            if (perSample)
                processChain<true, true>(buffer, limiter, inputPeak, outputPeaks);
            else
                processChain<true, false>(buffer, limiter, inputPeak, outputPeaks);
        }
        else
        {
            if (perSample)
                processChain<false, true>(buffer, limiter, inputPeak, outputPeaks);
            else
                processChain<false, false>(buffer, limiter, inputPeak, outputPeaks);
        }

        // Clears leftover gain reduction while the limiter is off, so it starts from unity when it
        // is switched on again.
        if (!limiter.active)
            limiterGains.resetToUnity();
    }

    // The decay factor takes the block length into account, because the meters are updated once
    // per block.
    const float k = computeMeterDecayFactor(fs, n);
    updateMeterBallistics(inputPeakLevel, inputMeterDisplay, inputPeak, k, 0.0f);
    updateMeterBallistics(outputPeakLevel, outputMeterDisplay,
                          stereo ? std::max(outputPeaks[0], outputPeaks[1]) : outputPeaks[0], k,
                          0.0f);
    markProcessTime();
}

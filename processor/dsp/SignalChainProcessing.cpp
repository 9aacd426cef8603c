#include "processor/dsp/FastTanh.h"
#include "processor/dsp/SignalChain.h"
#include "processor/parameters/ParameterReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
inline float finiteOr(float x, float fallback) noexcept
{
    return std::isfinite(x) ? x : fallback;
}

inline float dbToGain(float decibels) noexcept
{
    return juce::Decibels::decibelsToGain(decibels);
}

constexpr float inactiveWeight = 1e-6f;

// The gained input is held to +120 dBFS: far above any musical level, and
// low enough that neither the drive nor any filter, the output gain or the
// mix behind it can overflow. A huge sample from a failing plug-in upstream
// would otherwise leave infinity or NaN in the filters for good.
constexpr float largestGainedInput = 1e6f;

constexpr int coefficientUpdateInterval = 31;

// Q rises from 0.4 at 12 dB of drive to 1.0 at 24 dB.
inline float bandPassQFor(float driveDb) noexcept
{
    const float q = juce::jlimit(0.0f, 24.0f, driveDb);
    return q <= 12.0f ? 0.4f : 0.4f + (q - 12.0f) * 0.6f / 12.0f;
}

// The centre stays below Nyquist at the lowest host rates.
inline float bandPassCentreFor(float frequencyHz, float sampleRate) noexcept
{
    return std::min(juce::jlimit(30.0f, 5000.0f, frequencyHz), 0.49f * sampleRate);
}

constexpr auto bandPassRampEnds =
    SmoothedValues::bit(Smoothed::driveDb) | SmoothedValues::bit(Smoothed::frequency);
constexpr auto filterRampEnds =
    SmoothedValues::bit(Smoothed::hpfCutoff) | SmoothedValues::bit(Smoothed::lpfCutoff);
} // namespace

// The per-sample values of a run of samples between coefficient updates. The
// chain runs stage by stage over such a run: every filter sees the same
// inputs in the same order as sample by sample, but independent work of
// neighbouring samples and of both channels can overlap.
struct SignalChain::Segment
{
    static constexpr int capacity = 64;

    float values[numSmoothed][capacity];
    float crossfade[capacity], wetMix[capacity];

    void store(int i, const SmoothedFrame& frame) noexcept
    {
        for (int k = 0; k < numSmoothed; ++k)
            values[k][i] = frame.values[static_cast<size_t>(k)];
        values[indexOf(Smoothed::delay)][i] =
            juce::jlimit(0.0f, maxDelay, finiteOr(frame[Smoothed::delay], 0.0f));
        crossfade[i] = frame.crossfade;
        wetMix[i] = frame.wetMix;
    }

    // The next count samples from start on, straight from the smoothers.
    void storeRun(int start, int count, SmoothedValues& smoothers, bool stereo) noexcept
    {
        float* destinations[numSmoothed];
        for (int k = 0; k < numSmoothed; ++k)
            destinations[k] = values[k] + start;
        smoothers.advanceRun(destinations, count, stereo);

        float* delay = values[indexOf(Smoothed::delay)] + start;
        const float* dualMono = values[indexOf(Smoothed::dualMono)] + start;
        const float* bypassWet = values[indexOf(Smoothed::bypassWet)] + start;
        const float* mix = values[indexOf(Smoothed::mix)] + start;
        for (int t = 0; t < count; ++t)
        {
            delay[t] = juce::jlimit(0.0f, maxDelay, finiteOr(delay[t], 0.0f));
            crossfade[start + t] = stereo ? juce::jlimit(0.0f, 1.0f, dualMono[t]) : 1.0f;
            wetMix[start + t] = juce::jlimit(0.0f, 1.0f, bypassWet[t] * mix[t]);
        }
    }

    float maxDelay = 0.0f;
};

namespace
{
// Reads a per-sample value from a segment, or the one value of a block.
template <bool perSample>
struct ValueSource;

template <>
struct ValueSource<true>
{
    const SignalChain::Segment& s;
    float operator()(Smoothed which, int i) const noexcept { return s.values[indexOf(which)][i]; }
    float crossfade(int i) const noexcept { return s.crossfade[i]; }
    float wetMix(int i) const noexcept { return s.wetMix[i]; }
};

// Held by value: the values stay in registers however the samples are written.
template <>
struct ValueSource<false>
{
    const SmoothedFrame v;
    float operator()(Smoothed which, int) const noexcept { return v[which]; }
    float crossfade(int) const noexcept { return v.crossfade; }
    float wetMix(int) const noexcept { return v.wetMix; }
};
} // namespace

void SignalChain::updateBandPass(float driveDb, float frequencyHz, float sampleRate)
{
    const float q = bandPassQFor(driveDb);
    const float f = bandPassCentreFor(frequencyHz, sampleRate);
    *driveBandPass.left.coefficients =
        juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass(sampleRate, f, q);
    bandPassSampleRate = sampleRate;
    bandPassFrequency = f;
    bandPassQ = q;
}

void SignalChain::passThrough(juce::AudioBuffer<float>& buffer, const ChainSettings& settings,
                              BlockPeaks& peaks) noexcept
{
    const float gain = dbToGain(settings.inputGainDb);
    const int channels = std::min(buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer(ch);
        for (int i = 0; i < n; ++i)
        {
            const float x = finiteOr(data[i], 0.0f);
            data[i] = x;
            const float in = std::abs(x * gain);
            if (std::isfinite(in))
                peaks.input = std::max(peaks.input, in);
            peaks.output[ch] = std::max(peaks.output[ch], std::abs(x));
        }
    }
}

void SignalChain::setBlockTargets(const ChainSettings& settings, bool stereo,
                                  float fsSingle) noexcept
{
    smoothers[Smoothed::bypassWet].setTargetValue(settings.bypass ? 0.0f : 1.0f);
    smoothers[Smoothed::inputGain].setTargetValue(dbToGain(settings.inputGainDb));
    smoothers[Smoothed::outputGain].setTargetValue(dbToGain(settings.outputGainDb));
    smoothers[Smoothed::mix].setTargetValue(settings.mixPercent / 100.0f);

    const int mode = settings.limiterMode;
    smoothers[Smoothed::limiterOn].setTargetValue(mode != 0 ? 1.0f : 0.0f);
    if (mode != limiterMode)
    {
        limiterMode = mode;
        smoothers[Smoothed::releaseCoefficient].setTargetValue(
            limiterReleaseCoefficient(mode, fsSingle));
    }

    const int dualMono = (stereo && settings.channelMode == 1) ? 1 : 0;
    if (stereo && dualMono != dualMonoActive)
    {
        limiterGains.reseedForDualMono(dualMono == 1);
        dualMonoActive = dualMono;
    }
    smoothers[Smoothed::dualMono].setTargetValue(static_cast<float>(dualMono));

    auto& drive = smoothers[Smoothed::driveDb];
    auto& frequency = smoothers[Smoothed::frequency];
    if (!juce::exactlyEqual(settings.driveDb, drive.getTargetValue()) ||
        !juce::exactlyEqual(settings.frequencyHz, frequency.getTargetValue()))
        bandPassUpdateCountdown = 0;
    drive.setTargetValue(settings.driveDb);
    frequency.setTargetValue(settings.frequencyHz);
    smoothers[Smoothed::amount].setTargetValue(settings.amount);

    if (!drive.isSmoothing() && !frequency.isSmoothing())
    {
        const float currentDrive = drive.getCurrentValue();
        const float currentFrequency = frequency.getCurrentValue();
        if (!juce::exactlyEqual(fsSingle, bandPassSampleRate) ||
            !juce::exactlyEqual(bandPassCentreFor(currentFrequency, fsSingle), bandPassFrequency) ||
            !juce::exactlyEqual(bandPassQFor(currentDrive), bandPassQ))
            updateBandPass(currentDrive, currentFrequency, fsSingle);
    }

    smoothers[Smoothed::filterPlacement].setTargetValue(settings.filterPlacement != 0 ? 1.0f
                                                                                      : 0.0f);
    smoothers[Smoothed::polarity].setTargetValue(settings.polarityInverted ? -1.0f : 1.0f);

    const bool hpfOn = isHpfOn(settings.hpfHz);
    const bool lpfOn = isLpfOn(settings.lpfHz);
    if (hpfOn)
    {
        const float cutoff = svfHighPassCutoffHz(settings.hpfHz, fsSingle);
        auto& smoother = smoothers[Smoothed::hpfCutoff];
        if (!juce::exactlyEqual(cutoff, smoother.getTargetValue()))
            filterUpdateCountdown = 0;
        smoother.setTargetValue(cutoff);
    }
    if (lpfOn)
    {
        const float cutoff = lpfCutoffHz(settings.lpfHz, fsSingle);
        auto& smoother = smoothers[Smoothed::lpfCutoff];
        if (!juce::exactlyEqual(cutoff, smoother.getTargetValue()))
            filterUpdateCountdown = 0;
        smoother.setTargetValue(cutoff);
    }
    smoothers[Smoothed::hpfOn].setTargetValue(hpfOn ? 1.0f : 0.0f);
    smoothers[Smoothed::lpfOn].setTargetValue(lpfOn ? 1.0f : 0.0f);

    const float delay = std::max(0.0f, std::min(static_cast<float>(maxPhaseDelaySamples),
                                                settings.delayMs * 0.001f * fsSingle));
    smoothers[Smoothed::delay].setTargetValue(delay);
}

template <bool stereo, bool perSample, typename Values>
void SignalChain::processSegment(float* const* data, int start, int count,
                                 const Values& sharedValues, const LimiterContext& limiter,
                                 BlockPeaks& blockPeaks) noexcept
{
    // Local copies, which no write to the samples can alias: the filters'
    // states live in registers for the whole run. A mono run feeds the left
    // channel to both lanes and keeps only the left lane.
    const Values values = sharedValues;
    float* const left = data[0] + start;
    float* const right = data[stereo ? 1 : 0] + start;

    auto preHp = preHighPass, preLp = preLowPass, postHp = postHighPass, postLp = postLowPass;
    auto preDrive = preDriveHighPass.lanes, postDrive = postDriveHighPass.lanes,
         band = driveBandPass.lanes, wet = wetLowPass.lanes;
    const auto preDriveTaps = StereoBiquad::taps(*preDriveHighPass.left.coefficients);
    const auto postDriveTaps = StereoBiquad::taps(*postDriveHighPass.left.coefficients);
    const auto bandTaps = StereoBiquad::taps(*driveBandPass.left.coefficients);
    const auto wetTaps = StereoBiquad::taps(*wetLowPass.left.coefficients);
    LimiterLanes limiterLanes(limiterGains);
    auto delayLine = phaseDelay.cursor();

    const StereoLanes largest = StereoLanes::both(largestGainedInput);
    const StereoLanes smallest = StereoLanes::both(-largestGainedInput);
    const StereoLanes driven = StereoLanes::both(driveGain);
    StereoLanes inputPeak = StereoLanes::both(blockPeaks.input);
    StereoLanes outputPeak = StereoLanes::of(blockPeaks.output[0], blockPeaks.output[1]);
    const StereoLanes infinity = StereoLanes::both(std::numeric_limits<float>::infinity());

    const auto filterBlock = [&](StereoStateVariableFilter& highPass,
                                 StereoStateVariableFilter& lowPass, StereoLanes s, int i,
                                 float weight)
    {
        const StereoLanes h = highPass.highPass(s);
        const StereoLanes a = s + StereoLanes::both(values(Smoothed::hpfOn, i)) * (h - s);
        const StereoLanes p = lowPass.lowPass(a);
        const StereoLanes b = a + StereoLanes::both(values(Smoothed::lpfOn, i)) * (p - a);
        return s + StereoLanes::both(weight) * (b - s);
    };

    // The delay line's state follows from the delay alone: a value it already
    // holds needs no new setting.
    float delaySet = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        const StereoLanes x = finiteOrZero(stereo ? StereoLanes::load(left + i, right + i)
                                                  : StereoLanes::both(left[i]));
        const StereoLanes dry =
            limitedTo(smallest, largest, x * StereoLanes::both(values(Smoothed::inputGain, i)));
        inputPeak = greaterOf(magnitudeOf(dry), inputPeak);

        StereoLanes w = dry;
        const float preWeight = 1.0f - values(Smoothed::filterPlacement, i);
        if (preWeight > inactiveWeight)
            w = filterBlock(preHp, preLp, w, i, preWeight);

        w = preDrive.process(w, preDriveTaps) * driven;
        w = postDrive.process(w, postDriveTaps);
        w = band.process(w, bandTaps);
        w = wet.process(w, wetTaps);

        // Saturated even while bypassed: the filters and the delay line behind
        // it must hold what they would hold had the wet path kept running, or
        // the drive-boosted signal bursts out when the bypass is released.
        w = fastTanhLanes(w);

        const float postWeight = values(Smoothed::filterPlacement, i);
        if (postWeight > inactiveWeight)
            w = filterBlock(postHp, postLp, w, i, postWeight);

        if constexpr (perSample)
        {
            const float delay = values(Smoothed::delay, i);
            if (!juce::exactlyEqual(delay, delaySet))
            {
                delayLine.setDelay(delay);
                delaySet = delay;
            }
        }
        const StereoLanes delayed =
            (stereo ? delayLine.pushAndPop(w)
                    : StereoLanes::both(delayLine.pushAndPop(0, w.left()))) *
            StereoLanes::both(values(Smoothed::polarity, i));
        StereoLanes o = (delayed * StereoLanes::both(values(Smoothed::amount, i)) + dry) *
                        StereoLanes::both(values(Smoothed::outputGain, i));

        if (limiter.active)
            o = limiterLanes.process<stereo>(limiter, o, values(Smoothed::releaseCoefficient, i),
                                             values.crossfade(i), values(Smoothed::limiterOn, i));

        // A weight of exactly 0 must give the input itself, whatever the
        // processed path holds.
        const float m = values.wetMix(i);
        const StereoLanes out = juce::exactlyEqual(m, 0.0f)
                                    ? x
                                    : o * StereoLanes::both(m) + x * StereoLanes::both(1.0f - m);
        if constexpr (stereo)
            out.store(left + i, right + i);
        else
            left[i] = out.left();
        const StereoLanes magnitude = magnitudeOf(out);
        outputPeak =
            select(isGreater(infinity, magnitude), greaterOf(magnitude, outputPeak), outputPeak);
    }

    if constexpr (!stereo)
    {
        preHp.keepRightChannelOf(preHighPass);
        preLp.keepRightChannelOf(preLowPass);
        postHp.keepRightChannelOf(postHighPass);
        postLp.keepRightChannelOf(postLowPass);
        for (auto [kept, old] :
             {std::pair{&preDrive, &preDriveHighPass.lanes},
              std::pair{&postDrive, &postDriveHighPass.lanes},
              std::pair{&band, &driveBandPass.lanes}, std::pair{&wet, &wetLowPass.lanes}})
            kept->keepRightChannelOf(*old);
    }
    preHighPass = preHp;
    preLowPass = preLp;
    postHighPass = postHp;
    postLowPass = postLp;
    preDriveHighPass.lanes = preDrive;
    postDriveHighPass.lanes = postDrive;
    driveBandPass.lanes = band;
    wetLowPass.lanes = wet;
    phaseDelay.setCursor(delayLine);
    limiterLanes.storeTo(limiterGains, stereo);

    blockPeaks.input = std::max(inputPeak.left(), inputPeak.right());
    blockPeaks.output[0] = outputPeak.left();
    if constexpr (stereo)
        blockPeaks.output[1] = outputPeak.right();
}

template <bool stereo, bool perSample>
void SignalChain::processChain(juce::AudioBuffer<float>& buffer, const LimiterContext& limiter,
                               BlockPeaks& peaks) noexcept
{
    const int n = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();

    if constexpr (!perSample)
    {
        SmoothedFrame v;
        smoothers.read(v, stereo);
        updateFilterCutoffs(v[Smoothed::hpfCutoff], v[Smoothed::lpfCutoff], false);
        phaseDelay.setDelay(juce::jlimit(0.0f, static_cast<float>(maxPhaseDelaySamples),
                                         finiteOr(v[Smoothed::delay], 0.0f)));
        const ValueSource<false> values{v};
        for (int start = 0; start < n; start += Segment::capacity)
            processSegment<stereo, false>(data, start, std::min(Segment::capacity, n - start),
                                          values, limiter, peaks);
    }
    else
    {
        Segment segment;
        segment.maxDelay = static_cast<float>(maxPhaseDelaySamples);
        const ValueSource<true> values{segment};
        int segmentStart = 0;
        int count = 0;
        const auto flush = [&]
        {
            if (count > 0)
                processSegment<stereo, true>(data, segmentStart, count, values, limiter, peaks);
            segmentStart += count;
            count = 0;
        };

        for (int i = 0; i < n;)
        {
            SmoothedFrame v;
            const auto ended = smoothers.advance(v, stereo);

            // Both follow a ramp every 32 samples, right after a new target,
            // and exactly on the sample where the ramp ends.
            const bool bandPassDue =
                !(bandPassUpdateCountdown > 0 && (ended & bandPassRampEnds) == 0);
            if (!bandPassDue)
                --bandPassUpdateCountdown;
            const bool filtersForced = (ended & filterRampEnds) != 0;
            const bool filtersDue = !(filterUpdateCountdown > 0 && !filtersForced);
            if (!filtersDue)
                --filterUpdateCountdown;

            // Samples before a coefficient update run with the old coefficients.
            if (bandPassDue || filtersDue)
                flush();
            if (bandPassDue)
            {
                updateBandPass(v[Smoothed::driveDb], v[Smoothed::frequency],
                               bandPassSampleRateForBlock);
                driveGain = dbToGain(v[Smoothed::driveDb]);
                bandPassUpdateCountdown = coefficientUpdateInterval;
            }
            if (filtersDue)
            {
                updateFilterCutoffs(v[Smoothed::hpfCutoff], v[Smoothed::lpfCutoff], filtersForced);
                filterUpdateCountdown = coefficientUpdateInterval;
            }

            segment.store(count++, v);
            ++i;

            // The samples before the next update is due or a coefficient
            // ramp ends need none of the checks above.
            int run = std::min(
                {bandPassUpdateCountdown, filterUpdateCountdown, Segment::capacity - count, n - i});
            for (auto which :
                 {Smoothed::driveDb, Smoothed::frequency, Smoothed::hpfCutoff, Smoothed::lpfCutoff})
                if (smoothers[which].isSmoothing())
                    run = std::min(run, smoothers[which].getRemainingSteps() - 1);
            if (run > 0)
            {
                segment.storeRun(count, run, smoothers, stereo);
                count += run;
                i += run;
                bandPassUpdateCountdown -= run;
                filterUpdateCountdown -= run;
            }

            if (count == Segment::capacity)
                flush();
        }
        flush();
    }
}

void SignalChain::process(juce::AudioBuffer<float>& buffer, double sampleRate,
                          const ChainSettings& settings, BlockPeaks& peaks) noexcept
{
    const float fsSingle = static_cast<float>(sanitisedSampleRate(sampleRate));
    bandPassSampleRateForBlock = fsSingle;
    const bool stereo = buffer.getNumChannels() >= 2;

    setBlockTargets(settings, stereo, fsSingle);
    const auto& limiterOn = smoothers[Smoothed::limiterOn];
    const LimiterContext limiter{limiterOn.getCurrentValue() > inactiveWeight ||
                                     limiterOn.getTargetValue() > inactiveWeight,
                                 limiterThresholdGain, limiterCeilingGain};
    const bool perSample = smoothers.anyRamps(stereo);

    if (stereo)
    {
        if (perSample)
            processChain<true, true>(buffer, limiter, peaks);
        else
            processChain<true, false>(buffer, limiter, peaks);
    }
    else
    {
        if (perSample)
            processChain<false, true>(buffer, limiter, peaks);
        else
            processChain<false, false>(buffer, limiter, peaks);
    }

    if (!limiter.active)
        limiterGains.resetToUnity();
}

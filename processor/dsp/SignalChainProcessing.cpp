#include "processor/dsp/FastTanh.h"
#include "processor/dsp/SignalChain.h"
#include "processor/dsp/SmoothedLanes.h"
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

// An update at sample 0 sets the countdown to 31, samples 1 to 31 bring it to 0, and sample 32
// updates again.
constexpr int coefficientUpdateInterval = 31;

// Samples a block without ramps runs at once.
constexpr int staticRunLength = 64;

// Q rises from 0.4 at 12 dB of drive to 1.0 at 24 dB.
inline float bandPassQFor(float driveDb) noexcept
{
    // Drive outside 0 to 24 dB is clamped, which holds Q between 0.4 and 1.0. At 18 dB it is 0.4 +
    // 6 * 0.6 / 12 = 0.7.
    const float q = juce::jlimit(0.0f, 24.0f, driveDb);
    return q <= 12.0f ? 0.4f : 0.4f + (q - 12.0f) * 0.6f / 12.0f;
}

// The centre stays below Nyquist at the lowest host rates.
inline float bandPassCentreFor(float frequencyHz, float sampleRate) noexcept
{
    // At a rate of 8000 Hz the limit is 3920 Hz, so a setting of 5000 Hz is lowered to that.
    return std::min(juce::jlimit(30.0f, 5000.0f, frequencyHz), 0.49f * sampleRate);
}

// These masks pick out the ramps that feed coefficients. When one of them ends, an update is due
// at once, whatever the countdown says, so the filters settle on the exact final value.
constexpr auto bandPassRampEnds =
    SmoothedValues::bit(Smoothed::driveDb) | SmoothedValues::bit(Smoothed::frequency);
constexpr auto filterRampEnds =
    SmoothedValues::bit(Smoothed::hpfCutoff) | SmoothedValues::bit(Smoothed::lpfCutoff);
} // namespace

namespace
{
// The values a run of samples reads: stepped every sample from the smoothers'
// lanes, or the one frame of a block without ramps.
template <bool perSample, bool stereo>
struct ValueSource;

template <bool stereo>
struct ValueSource<true, stereo>
{
    SmoothedLanes lanes;

    template <Smoothed which>
    float get() const noexcept
    {
        return lanes.get<which>();
    }
    template <Smoothed which>
    StereoLanes both() const noexcept
    {
        return lanes.both<which>();
    }
    float crossfade() const noexcept { return crossfadeOf(get<Smoothed::dualMono>(), stereo); }
    float wetMix() const noexcept
    {
        return wetMixOf(get<Smoothed::bypassWet>(), get<Smoothed::mix>());
    }
    void advance() noexcept { lanes.advance(); }
};

// Held by value: the values stay in registers however the samples are written.
template <bool stereo>
struct ValueSource<false, stereo>
{
    SmoothedFrame v;

    template <Smoothed which>
    float get() const noexcept
    {
        return v[which];
    }
    template <Smoothed which>
    StereoLanes both() const noexcept
    {
        return StereoLanes::both(v[which]);
    }
    float crossfade() const noexcept { return v.crossfade; }
    float wetMix() const noexcept { return v.wetMix; }
    void advance() noexcept {}
};
} // namespace

void SignalChain::updateBandPass(float driveDb, float frequencyHz, float sampleRate)
{
    const float q = bandPassQFor(driveDb);
    const float f = bandPassCentreFor(frequencyHz, sampleRate);
    // While other values ramp the same design is asked for again and again.
    if (juce::exactlyEqual(sampleRate, bandPassSampleRate) &&
        juce::exactlyEqual(f, bandPassFrequency) && juce::exactlyEqual(q, bandPassQ))
        return;
    *driveBandPass.coefficients =
        juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass(sampleRate, f, q);
    bandPassSampleRate = sampleRate;
    bandPassFrequency = f;
    bandPassQ = q;
}

void SignalChain::passThrough(juce::AudioBuffer<float>& buffer, const ChainSettings& settings,
                              BlockPeaks& peaks) noexcept
{
    const float gain = dbToGain(settings.inputGainDb);
    // BlockPeaks holds two output channels, so further channels are neither read nor changed.
    const int channels = std::min(buffer.getNumChannels(), 2);
    const int n = buffer.getNumSamples();
    for (int ch = 0; ch < channels; ++ch)
    {
        float* data = buffer.getWritePointer(ch);
        for (int i = 0; i < n; ++i)
        {
            const float x = finiteOr(data[i], 0.0f);
            data[i] = x;
            // The input peak includes the input gain although the audio passes without it. A
            // finite sample times the gain can still overflow, and such a product is left out of
            // the peak.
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
        updateBandPass(drive.getCurrentValue(), frequency.getCurrentValue(), fsSingle);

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

    smoothers[Smoothed::delay].setTargetValue(delaySamples(settings.delayMs, fsSingle));
}

template <bool stereo, bool perSample, typename Values>
void SignalChain::processSegment(float* const* data, int start, int count, Values& sharedValues,
                                 LimiterContext limiter, BlockPeaks& blockPeaks) noexcept
{
    // Local copies, which no write to the samples can alias: the filters'
    // states live in registers for the whole run. A mono run feeds the left
    // channel to both lanes and keeps only the left lane.
    Values values = sharedValues;
    const Values tailStart = sharedValues;
    float* const left = data[0] + start;
    float* const right = data[stereo ? 1 : 0] + start;

    auto preHp = preHighPass, preLp = preLowPass, postHp = postHighPass, postLp = postLowPass;
    auto preDrive = preDriveHighPass.lanes, postDrive = postDriveHighPass.lanes,
         band = driveBandPass.lanes, wet = wetLowPass.lanes;
    const auto preDriveTaps = StereoBiquad::taps(*preDriveHighPass.coefficients);
    const auto postDriveTaps = StereoBiquad::taps(*postDriveHighPass.coefficients);
    const auto bandTaps = StereoBiquad::taps(*driveBandPass.coefficients);
    const auto wetTaps = StereoBiquad::taps(*wetLowPass.coefficients);
    auto delayLine = phaseDelay.cursor();

    const StereoLanes largest = StereoLanes::both(largestGainedInput);
    const StereoLanes smallest = StereoLanes::both(-largestGainedInput);
    const StereoLanes driven = StereoLanes::both(driveGain);
    StereoLanes inputPeak = StereoLanes::both(blockPeaks.input);

    const auto filterBlock = [&](StereoStateVariableFilter& highPass,
                                 StereoStateVariableFilter& lowPass, StereoLanes s, float weight)
    {
        const StereoLanes h = highPass.highPass(s);
        const StereoLanes a = s + values.template both<Smoothed::hpfOn>() * (h - s);
        const StereoLanes p = lowPass.lowPass(a);
        const StereoLanes b = a + values.template both<Smoothed::lpfOn>() * (p - a);
        return s + StereoLanes::both(weight) * (b - s);
    };

    // The delay line's state follows from the delay alone: a value it already
    // holds needs no new setting.
    float delaySet = -1.0f;
    for (int i = 0;; values.advance())
    {
        const StereoLanes x = finiteOrZero(stereo ? StereoLanes::load(left + i, right + i)
                                                  : StereoLanes::both(left[i]));
        const StereoLanes dry =
            limitedTo(smallest, largest, x * values.template both<Smoothed::inputGain>());
        inputPeak = greaterOf(magnitudeOf(dry), inputPeak);

        StereoLanes w = dry;
        const float preWeight = 1.0f - values.template get<Smoothed::filterPlacement>();
        if (preWeight > inactiveWeight)
            w = filterBlock(preHp, preLp, w, preWeight);

        w = preDrive.process(w, preDriveTaps) * driven;
        w = postDrive.process(w, postDriveTaps);
        w = band.process(w, bandTaps);
        w = wet.process(w, wetTaps);

        // Saturated even while bypassed: the filters and the delay line behind
        // it must hold what they would hold had the wet path kept running, or
        // the drive-boosted signal bursts out when the bypass is released.
        w = fastTanhLanes(w);

        const float postWeight = values.template get<Smoothed::filterPlacement>();
        if (postWeight > inactiveWeight)
            w = filterBlock(postHp, postLp, w, postWeight);

        if constexpr (perSample)
        {
            const float delay = values.template get<Smoothed::delay>();
            if (!juce::exactlyEqual(delay, delaySet))
            {
                delayLine.setDelay(delay);
                delaySet = delay;
            }
        }
        const StereoLanes delayed =
            (stereo ? delayLine.pushAndPop(w)
                    : StereoLanes::both(delayLine.pushAndPop(0, w.left()))) *
            values.template both<Smoothed::polarity>();
        const StereoLanes o = (delayed * values.template both<Smoothed::amount>() + dry) *
                              values.template both<Smoothed::outputGain>();
        o.storePair(processedScratch + 2 * i);
        x.storePair(inputScratch + 2 * i);
        // The values stop at the last sample's: the smoothers take them back.
        if (++i == count)
            break;
    }
    sharedValues = values;

    // The limiter and the mix in a second pass over the run: the chain above
    // keeps its filters' states in registers, this one its gains, and each
    // frame does the same operations in the same order as one pass would.
    Values tail = tailStart;
    LimiterLanes limiterLanes(limiterGains);
    StereoLanes outputPeak = StereoLanes::of(blockPeaks.output[0], blockPeaks.output[1]);
    const StereoLanes infinity = StereoLanes::both(std::numeric_limits<float>::infinity());
    const auto finish = [&](auto limited)
    {
        for (int i = 0;; tail.advance())
        {
            const StereoLanes x = StereoLanes::loadPair(inputScratch + 2 * i);
            StereoLanes o = StereoLanes::loadPair(processedScratch + 2 * i);
            if constexpr (decltype(limited)::value)
                o = limiterLanes.process<stereo>(
                    limiter, o, tail.template get<Smoothed::releaseCoefficient>(), tail.crossfade(),
                    tail.template get<Smoothed::limiterOn>());

            // A weight of exactly 0 must give the input itself, whatever the
            // processed path holds.
            const float m = tail.wetMix();
            const StereoLanes out =
                juce::exactlyEqual(m, 0.0f)
                    ? x
                    : o * StereoLanes::both(m) + x * StereoLanes::both(1.0f - m);
            if constexpr (stereo)
                out.store(left + i, right + i);
            else
                left[i] = out.left();
            const StereoLanes magnitude = magnitudeOf(out);
            outputPeak = select(isGreater(infinity, magnitude), greaterOf(magnitude, outputPeak),
                                outputPeak);
            if (++i == count)
                break;
        }
    };
    if (limiter.active)
        finish(std::true_type{});
    else
        finish(std::false_type{});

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
    static_assert(staticRunLength <= maxSegmentLength &&
                  coefficientUpdateInterval + 1 <= maxSegmentLength);
    const int n = buffer.getNumSamples();
    float* const* data = buffer.getArrayOfWritePointers();

    if constexpr (!perSample)
    {
        SmoothedFrame v;
        smoothers.read(v, stereo);
        updateFilterCutoffs(v[Smoothed::hpfCutoff], v[Smoothed::lpfCutoff], false);
        phaseDelay.setDelay(v[Smoothed::delay]);
        ValueSource<false, stereo> values{v};
        for (int start = 0; start < n; start += staticRunLength)
            processSegment<stereo, false>(data, start, std::min(staticRunLength, n - start), values,
                                          limiter, peaks);
    }
    else
    {
        using PerSample = ValueSource<true, stereo>;
        SmoothedLanes::Values steps, last;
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

            if (bandPassDue)
            {
                updateBandPass(v[Smoothed::driveDb], v[Smoothed::frequency],
                               bandPassSampleRateForBlock);
                if (!juce::exactlyEqual(v[Smoothed::driveDb], driveGainDb))
                {
                    driveGainDb = v[Smoothed::driveDb];
                    driveGain = dbToGain(driveGainDb);
                }
                bandPassUpdateCountdown = coefficientUpdateInterval;
            }
            if (filtersDue)
            {
                updateFilterCutoffs(v[Smoothed::hpfCutoff], v[Smoothed::lpfCutoff], filtersForced);
                filterUpdateCountdown = coefficientUpdateInterval;
            }

            // The samples after this one, up to the next update or the end of
            // any ramp, need neither the checks above nor a ramp's last step.
            // An update is only waited for while its values ramp: a ramp that
            // starts later starts with a new target, which makes it due at once.
            const int bandPassWait = smoothers[Smoothed::driveDb].isSmoothing() ||
                                             smoothers[Smoothed::frequency].isSmoothing()
                                         ? bandPassUpdateCountdown
                                         : maxSegmentLength;
            const int filterWait = smoothers[Smoothed::hpfCutoff].isSmoothing() ||
                                           smoothers[Smoothed::lpfCutoff].isSmoothing()
                                       ? filterUpdateCountdown
                                       : maxSegmentLength;
            const int run = smoothers.stepsBeforeAnyEnd(
                std::min({bandPassWait, filterWait, n - i - 1, maxSegmentLength - 1}), steps,
                stereo);
            PerSample values{SmoothedLanes(v.values, steps)};
            processSegment<stereo, true>(data, i, run + 1, values, limiter, peaks);
            if (run > 0)
            {
                values.lanes.storeTo(last);
                smoothers.tookSteps(run, last, stereo);
                bandPassUpdateCountdown -= run;
                filterUpdateCountdown -= run;
            }
            i += run + 1;
        }
    }
}

void SignalChain::process(juce::AudioBuffer<float>& buffer, double sampleRate,
                          const ChainSettings& settings, BlockPeaks& peaks) noexcept
{
    const float fsSingle = static_cast<float>(sanitisedSampleRate(sampleRate));
    bandPassSampleRateForBlock = fsSingle;
    const bool stereo = buffer.getNumChannels() >= 2;

    // The targets come first, because a new one can start a ramp, and both the limiter check and
    // the choice of variant depend on that.
    setBlockTargets(settings, stereo, fsSingle);
    const auto& limiterOn = smoothers[Smoothed::limiterOn];
    // Looking at both values keeps the limiter running through its fades: on the way in the
    // current weight is still 0, on the way out the target already is.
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

    // An inactive limiter does not update its gains, so they return to 1 here. Otherwise the next
    // fade-in would begin with the reduction of an earlier passage.
    if (!limiter.active)
        limiterGains.resetToUnity();
}

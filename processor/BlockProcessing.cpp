#include "FastTanh.h"
#include "LevelMeters.h"
#include "ParameterReaders.h"
#include "VyrAudioProcessor.h"

#include <cmath>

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

template <typename Smoother>
inline bool nextValueEndsRamp(Smoother& smoother, float& value) noexcept
{
    const bool wasRamping = smoother.isSmoothing();
    value = smoother.getNextValue();
    return wasRamping && !smoother.isSmoothing();
}
} // namespace

struct VyrAudioProcessor::FrameValues
{
    float inputGain, outputGain, mix, bypassWet, placement, polarity, delay, amount;
    float driveDb, hpfCutoff, lpfCutoff, hpfOn, lpfOn, frequency, limiterOn, release;
    float crossfade, wetMix;
    bool driveRampEnded = false, frequencyRampEnded = false;
    bool hpfRampEnded = false, lpfRampEnded = false;
};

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
            const float in = std::abs(x * gain);
            if (std::isfinite(in))
                inputPeak = std::max(inputPeak, in);
            outputPeaks[ch] = std::max(outputPeaks[ch], std::abs(x));
        }
    }
}

void VyrAudioProcessor::setBlockTargets(bool stereo, float fsSingle) noexcept
{
    bypassWetSmoother.setTargetValue(rawOr(rawBypass, 0.0f) > 0.5f ? 0.0f : 1.0f);
    inputGainSmoother.setTargetValue(dbToGain(readRaw(rawInputGain, 0.0f, -30.0f, 30.0f)));
    outputGainSmoother.setTargetValue(dbToGain(readRaw(rawOutputGain, 0.0f, -30.0f, 30.0f)));
    mixSmoother.setTargetValue(readRaw(rawGlobalMix, 100.0f, 0.0f, 100.0f) / 100.0f);

    const int mode = readChoice(rawLimiterMode, 2);
    limiterOnSmoother.setTargetValue(mode != 0 ? 1.0f : 0.0f);
    if (mode != limiterMode)
    {
        limiterMode = mode;
        releaseCoefficientSmoother.setTargetValue(limiterReleaseCoefficient(mode, fsSingle));
    }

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
    if (!juce::exactlyEqual(drive, driveDbSmoother.getTargetValue()) ||
        !juce::exactlyEqual(frequency, frequencySmoother.getTargetValue()))
        bandPassUpdateCountdown = 0;
    driveDbSmoother.setTargetValue(drive);
    frequencySmoother.setTargetValue(frequency);
    amountSmoother.setTargetValue(amount);

    if (!driveDbSmoother.isSmoothing() && !frequencySmoother.isSmoothing())
    {
        const float currentDrive = driveDbSmoother.getCurrentValue();
        const float currentFrequency = frequencySmoother.getCurrentValue();
        if (!juce::exactlyEqual(fsSingle, bandPassSampleRate) ||
            !juce::exactlyEqual(bandPassCentreFor(currentFrequency, fsSingle), bandPassFrequency) ||
            !juce::exactlyEqual(bandPassQFor(currentDrive), bandPassQ))
            updateBandPass(currentDrive, currentFrequency, fsSingle);
    }

    filterPlacementSmoother.setTargetValue(readChoice(rawFilterPlacement, 1) != 0 ? 1.0f : 0.0f);
    polaritySmoother.setTargetValue(rawOr(rawWetPolarity, 0.0f) > 0.5f ? -1.0f : 1.0f);

    const float hpf = rawOr(rawHpfHz, 0.0f);
    const float lpf = rawOr(rawLpfHz, 20001.0f);
    const bool hpfOn = isHpfOn(hpf);
    const bool lpfOn = isLpfOn(lpf);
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

    const float delay =
        std::max(0.0f, std::min(static_cast<float>(maxPhaseDelaySamples),
                                readRaw(rawDelayMs, 0.0f, 0.0f, 6.0f) * 0.001f * fsSingle));
    delaySmoother.setTargetValue(delay);
}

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
    v.wetMix = juce::jlimit(0.0f, 1.0f, v.bypassWet * v.mix);

    updateFilterCutoffs(v.hpfCutoff, v.lpfCutoff, false);
    phaseDelay.setDelay(
        juce::jlimit(0.0f, static_cast<float>(maxPhaseDelaySamples), finiteOr(v.delay, 0.0f)));
}

void VyrAudioProcessor::advanceSmoothers(FrameValues& v, bool stereo) noexcept
{
    v.inputGain = inputGainSmoother.getNextValue();
    v.outputGain = outputGainSmoother.getNextValue();
    v.mix = mixSmoother.getNextValue();
    v.bypassWet = bypassWetSmoother.getNextValue();
    v.placement = filterPlacementSmoother.getNextValue();
    v.polarity = polaritySmoother.getNextValue();
    v.delay = delaySmoother.getNextValue();
    v.amount = amountSmoother.getNextValue();
    v.driveRampEnded = nextValueEndsRamp(driveDbSmoother, v.driveDb);
    v.hpfRampEnded = nextValueEndsRamp(hpfCutoffSmoother, v.hpfCutoff);
    v.lpfRampEnded = nextValueEndsRamp(lpfCutoffSmoother, v.lpfCutoff);
    v.hpfOn = hpfOnSmoother.getNextValue();
    v.lpfOn = lpfOnSmoother.getNextValue();
    v.frequencyRampEnded = nextValueEndsRamp(frequencySmoother, v.frequency);
    v.limiterOn = limiterOnSmoother.getNextValue();
    v.release = releaseCoefficientSmoother.getNextValue();
    v.crossfade = stereo ? juce::jlimit(0.0f, 1.0f, dualMonoSmoother.getNextValue()) : 1.0f;

    if (bandPassUpdateCountdown > 0 && !v.driveRampEnded && !v.frequencyRampEnded)
    {
        --bandPassUpdateCountdown;
    }
    else
    {
        updateBandPass(v.driveDb, v.frequency, bandPassSampleRateForBlock);
        driveGain = dbToGain(v.driveDb);
        bandPassUpdateCountdown = coefficientUpdateInterval;
    }

    v.wetMix = juce::jlimit(0.0f, 1.0f, v.bypassWet * v.mix);

    const bool cutoffRampEnded = v.hpfRampEnded || v.lpfRampEnded;
    if (filterUpdateCountdown > 0 && !cutoffRampEnded)
    {
        --filterUpdateCountdown;
    }
    else
    {
        updateFilterCutoffs(v.hpfCutoff, v.lpfCutoff, cutoffRampEnded);
        filterUpdateCountdown = coefficientUpdateInterval;
    }

    phaseDelay.setDelay(
        juce::jlimit(0.0f, static_cast<float>(maxPhaseDelaySamples), finiteOr(v.delay, 0.0f)));
}

template <bool stereo, bool perSample>
void VyrAudioProcessor::processChain(juce::AudioBuffer<float>& buffer,
                                     const LimiterContext& limiter, float& inputPeak,
                                     float (&outputPeaks)[2]) noexcept
{
    constexpr int channels = stereo ? 2 : 1;
    const int n = buffer.getNumSamples();
    float* data[2] = {buffer.getWritePointer(0), stereo ? buffer.getWritePointer(1) : nullptr};

    FrameValues v;
    if (!perSample)
        readSmoothersOnce(v, stereo);

    for (int i = 0; i < n; ++i)
    {
        if (perSample)
            advanceSmoothers(v, stereo);

        const float preWeight = 1.0f - v.placement;
        float x[2], dry[2], w[2];

        for (int ch = 0; ch < channels; ++ch)
        {
            x[ch] = finiteOr(data[ch][i], 0.0f);
            dry[ch] = x[ch] * v.inputGain;
            const float in = std::abs(dry[ch]);
            if (std::isfinite(in))
                inputPeak = std::max(inputPeak, in);

            float s = dry[ch];
            if (preWeight > inactiveWeight)
            {
                const float h = preHighPass.processSample(ch, s);
                const float a = s + v.hpfOn * (h - s);
                const float p = preLowPass.processSample(ch, a);
                const float b = a + v.lpfOn * (p - a);
                s = s + preWeight * (b - s);
            }
            s = preDriveHighPass.channel(ch).processSample(s);
            s *= driveGain;
            s = postDriveHighPass.channel(ch).processSample(s);
            s = driveBandPass.channel(ch).processSample(s);
            w[ch] = wetLowPass.channel(ch).processSample(s);
        }

        if (v.bypassWet > inactiveWeight)
        {
            if constexpr (stereo)
                fastTanhPair(w[0], w[1]);
            else
                w[0] = fastTanh(w[0]);
        }

        float o[2] = {0.0f, 0.0f};
        for (int ch = 0; ch < channels; ++ch)
        {
            float s = w[ch];
            if (v.placement > inactiveWeight)
            {
                const float h = postHighPass.processSample(ch, s);
                const float a = s + v.hpfOn * (h - s);
                const float p = postLowPass.processSample(ch, a);
                const float b = a + v.lpfOn * (p - a);
                s = s + v.placement * (b - s);
            }
            phaseDelay.pushSample(ch, s);
            s = phaseDelay.popSample(ch) * v.polarity;
            o[ch] = (s * v.amount + dry[ch]) * v.outputGain;
        }

        processLimiterFrame(limiter, limiterGains, o[0], o[1], stereo, v.release, v.crossfade,
                            v.limiterOn);

        for (int ch = 0; ch < channels; ++ch)
        {
            // A weight of exactly 0 must give the input itself, whatever the
            // processed path holds.
            const float out = juce::exactlyEqual(v.wetMix, 0.0f)
                                  ? x[ch]
                                  : o[ch] * v.wetMix + x[ch] * (1.0f - v.wetMix);
            data[ch][i] = out;
            const float magnitude = std::abs(out);
            if (std::isfinite(magnitude))
                outputPeaks[ch] = std::max(outputPeaks[ch], magnitude);
        }
    }
}

void VyrAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int prepared = preparedBlockSize.load(std::memory_order_relaxed);
    const int n = buffer.getNumSamples();
    const int totalChannels = buffer.getNumChannels();
    if (prepared <= 0 || n <= 0 || totalChannels <= 0)
    {
        buffer.clear();
        return;
    }

    juce::ScopedNoDenormals noDenormals;

    const int maxBlock = std::max(1, prepared);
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
    const int channels = std::min(totalChannels, 2);
    const bool stereo = channels == 2;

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
        setBlockTargets(stereo, fsSingle);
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

        if (!limiter.active)
            limiterGains.resetToUnity();
    }

    const float k = computeMeterDecayFactor(fs, n);
    updateMeterBallistics(inputPeakLevel, inputMeterDisplay, inputPeak, k, 0.0f);
    updateMeterBallistics(outputPeakLevel, outputMeterDisplay,
                          stereo ? std::max(outputPeaks[0], outputPeaks[1]) : outputPeaks[0], k,
                          0.0f);
    markProcessTime();
}

#pragma once

#include "processor/dsp/ChainSettings.h"
#include "processor/dsp/OutputLimiter.h"
#include "processor/dsp/SmoothedValues.h"
#include "processor/dsp/StereoBiquad.h"
#include "processor/dsp/StereoDelayLine.h"
#include "processor/dsp/StereoStateVariableFilter.h"

#include <juce_dsp/juce_dsp.h>

// The peaks of one block: the gained input, and each output channel.
struct BlockPeaks
{
    float input = 0.0f;
    float output[2] = {0.0f, 0.0f};

    float loudestOutput(bool stereo) const noexcept
    {
        return stereo ? std::max(output[0], output[1]) : output[0];
    }
};

// The whole signal path: input gain, the user filters before or after the
// pedal, the pedal's drive filters, band-pass and saturation, the phase delay
// and polarity, amount and output gain, the limiter and the global mix. It
// knows nothing of parameters, state or the host: it prepares from a sample
// rate and block size and processes a buffer of one or two channels from the
// settings of that block.
class SignalChain
{
public:
    void prepare(double sampleRate, int maximumBlockSize, const ChainSettings& settings);

    // At most the prepared block size; the host's sample rate of this block.
    void process(juce::AudioBuffer<float>& buffer, double sampleRate, const ChainSettings& settings,
                 BlockPeaks& peaks) noexcept;

    // While a state is applied: the input unchanged, non-finite samples
    // zeroed, and the peaks the meters show for it.
    static void passThrough(juce::AudioBuffer<float>& buffer, const ChainSettings& settings,
                            BlockPeaks& peaks) noexcept;

    static double sanitisedSampleRate(double sampleRate) noexcept;

private:
    friend class VyrAudioProcessorTestAccess;

    // Both channels of one filter: one design for the two, and the state of
    // both channels in lanes.
    struct StereoFilterPair
    {
        juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
        StereoBiquad lanes;
    };

    static void
    setStereoFilterCoefficients(StereoFilterPair& pair,
                                const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients);
    void updateFilterCutoffs(float hpfCutoff, float lpfCutoff, bool force);
    void updateBandPass(float driveDb, float frequencyHz, float sampleRate);
    void setBlockTargets(const ChainSettings& settings, bool stereo, float sampleRate) noexcept;
    // The delay smoother's target, within the phase delay's range; a ramp
    // between two targets stays there too, but for rounding, which the delay
    // line's own bound takes.
    float delaySamples(float delayMs, float sampleRate) const noexcept;
    template <bool stereo, bool perSample>
    void processChain(juce::AudioBuffer<float>& buffer, const LimiterContext& limiter,
                      BlockPeaks& peaks) noexcept;
    template <bool stereo, bool perSample, typename Values>
    void processSegment(float* const* data, int start, int count, Values& values,
                        LimiterContext limiter, BlockPeaks& peaks) noexcept;

    StereoFilterPair preDriveHighPass, postDriveHighPass, driveBandPass, wetLowPass;
    StereoDelayLine phaseDelay;
    int maxPhaseDelaySamples = 0;
    StereoStateVariableFilter preHighPass, preLowPass, postHighPass, postLowPass;
    SmoothedValues smoothers;
    int filterUpdateCountdown = 0;
    float lastHpfCutoff = -1.0f, lastLpfCutoff = -1.0f;
    LimiterGainStates limiterGains;
    int limiterMode = -1;
    float bandPassSampleRate = -1.0f, bandPassFrequency = -1.0f, bandPassQ = -1.0f;
    int bandPassUpdateCountdown = 0;
    float bandPassSampleRateForBlock = 44100.0f;
    float driveGain = 1.0f, driveGainDb = 0.0f;
    int dualMonoActive = 0;

    // The longest run processSegment is given, and the processed frames and
    // the cleaned input of one run, left and right side by side.
    static constexpr int maxSegmentLength = 64;
    alignas(16) float processedScratch[2 * maxSegmentLength] = {};
    alignas(16) float inputScratch[2 * maxSegmentLength] = {};
};

#pragma once

#include "processor/VyrAudioProcessor.h"

// Test-only view of the processor's signal-chain internals.
class VyrAudioProcessorTestAccess
{
public:
    explicit VyrAudioProcessorTestAccess(VyrAudioProcessor& p) : processor(p) {}

    enum class Smoother
    {
        hpfCutoff,
        lpfCutoff,
        hpfOn,
        lpfOn,
        filterPlacement,
        driveDb,
        frequency,
        amount,
        inputGain,
        outputGain,
        mix,
        bypassWet,
        polarity,
        dualMono,
        limiterOn,
        releaseCoefficient,
        delay
    };

    VyrAudioProcessor::LinearSmoother& smoother(Smoother which)
    {
        switch (which)
        {
        case Smoother::hpfCutoff:
            return processor.hpfCutoffSmoother;
        case Smoother::lpfCutoff:
            return processor.lpfCutoffSmoother;
        case Smoother::hpfOn:
            return processor.hpfOnSmoother;
        case Smoother::lpfOn:
            return processor.lpfOnSmoother;
        case Smoother::filterPlacement:
            return processor.filterPlacementSmoother;
        case Smoother::driveDb:
            return processor.driveDbSmoother;
        case Smoother::frequency:
            return processor.frequencySmoother;
        case Smoother::amount:
            return processor.amountSmoother;
        case Smoother::inputGain:
            return processor.inputGainSmoother;
        case Smoother::outputGain:
            return processor.outputGainSmoother;
        case Smoother::mix:
            return processor.mixSmoother;
        case Smoother::bypassWet:
            return processor.bypassWetSmoother;
        case Smoother::polarity:
            return processor.polaritySmoother;
        case Smoother::dualMono:
            return processor.dualMonoSmoother;
        case Smoother::limiterOn:
            return processor.limiterOnSmoother;
        case Smoother::releaseCoefficient:
            return processor.releaseCoefficientSmoother;
        case Smoother::delay:
            return processor.delaySmoother;
        }
        return processor.delaySmoother;
    }

    // Number of steps a ramp of this smoother takes, measured on a copy.
    int rampLength(Smoother which)
    {
        auto copy = smoother(which);
        copy.setTargetValue(copy.getTargetValue() + 1000.0f);
        int steps = 0;
        while (copy.isSmoothing() && steps < 1000000)
        {
            copy.getNextValue();
            ++steps;
        }
        return steps;
    }

    int maxPhaseDelaySamples() const { return processor.maxPhaseDelaySamples; }
    float driveGain() const { return processor.driveGain; }
    float bandPassQ() const { return processor.bandPassQ; }
    float bandPassFrequency() const { return processor.bandPassFrequency; }
    int dualMonoActive() const { return processor.dualMonoActive; }
    int limiterMode() const { return processor.limiterMode; }
    LimiterGainStates& limiterGains() { return processor.limiterGains; }
    bool anySmootherRamps(bool stereo) const { return processor.anySmootherRamps(stereo); }
    const juce::dsp::IIR::Coefficients<float>& wetLowPassCoefficients() const
    {
        return *processor.wetLowPass.left.coefficients;
    }
    const juce::dsp::IIR::Coefficients<float>& bandPassCoefficients() const
    {
        return *processor.driveBandPass.left.coefficients;
    }
    bool pairsShareCoefficients() const
    {
        for (auto* pair : {&processor.preDriveHighPass, &processor.postDriveHighPass,
                           &processor.driveBandPass, &processor.wetLowPass})
            if (pair->left.coefficients.get() != pair->right.coefficients.get())
                return false;
        return true;
    }

    void setStateLoadInProgress(bool inProgress)
    {
        processor.stateLoadInProgress.store(inProgress);
    }
    void setLastProcessTime(double seconds) { processor.lastProcessTime.store(seconds); }
    void setLastMeterDecayTime(double seconds) { processor.lastMeterDecayTime.store(seconds); }
    float inputPeakLevel() const { return processor.inputPeakLevel.load(); }
    float outputPeakLevel() const { return processor.outputPeakLevel.load(); }
    void setPeakLevels(float in, float out)
    {
        processor.inputPeakLevel.store(in);
        processor.outputPeakLevel.store(out);
    }
    float meterDecayFactor(double fs, int n) { return processor.computeMeterDecayFactor(fs, n); }
    float cachedMeterDecayFactor() const { return processor.meterDecayCacheFactor; }
    void poisonMeterDecayCache(float factor) { processor.meterDecayCacheFactor = factor; }

    // The message-thread poller, stepped by hand: no message loop runs in tests.
    void tickPoller() { processor.messageThreadPoller.timerCallback(); }
    bool pollerRaised() const { return processor.messageThreadPoller.isRaised(); }
    bool recheckPending() const { return processor.dirtyRecheckPending.load(); }
    bool echoSuppressed() const { return processor.parameterEchoSuppressed.load(); }
    juce::MemoryBlock storedBlob(int slot)
    {
        const juce::SpinLock::ScopedLockType lock(processor.slotBlobLock);
        return slot == 0 ? processor.slotBlobA : processor.slotBlobB;
    }
    void clearStoredBlob(int slot)
    {
        const juce::SpinLock::ScopedLockType lock(processor.slotBlobLock);
        (slot == 0 ? processor.slotBlobA : processor.slotBlobB).reset();
    }
    juce::uint32 dirtyGuardUntil() const { return processor.dirtyGuardUntilMs.load(); }

private:
    VyrAudioProcessor& processor;
};

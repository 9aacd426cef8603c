#pragma once

#include "processor/VyrAudioProcessor.h"

#include <optional>

// The tests' one way to the processor's parts that a host has no way to
// reach, down to the signal chain's inner state; everything else goes through
// the parts' own public interfaces.
class VyrAudioProcessorTestAccess
{
public:
    explicit VyrAudioProcessorTestAccess(VyrAudioProcessor& p) : processor(p) {}

    using Smoother = Smoothed;

    SignalChain& chain() { return processor.chain; }
    LevelMeters& meters() { return processor.meters; }
    SlotStore& slots() { return processor.slots; }
    SlotChangeTracking& changeTracking() { return processor.changeTracking; }
    PendingChanges& pendingChanges() { return processor.pendingChanges; }
    SlotOperationGuard& stateLoad() { return processor.slotOperationGuard; }
    halvex::rt::MessageThreadPoller& poller() { return processor.messageThreadPoller; }

    int preparedBlockSize() { return processor.preparedBlockSize.load(); }

    const LinearSmoother& smoother(Smoother which) { return chain().smoothers[which]; }

    // Number of steps a ramp of this smoother takes, measured on a copy.
    int rampLength(Smoother which)
    {
        auto copy = smoother(which);
        // Moving the target by 1000 from where it stands makes it differ from the present one, so
        // there is a ramp to count.
        copy.setTargetValue(copy.getTargetValue() + 1000.0f);
        int steps = 0;
        // The cap ends the loop even if the ramp never does; a result of 1000000 therefore means
        // that the cap was reached.
        while (copy.isSmoothing() && steps < 1000000)
        {
            copy.getNextValue();
            ++steps;
        }
        return steps;
    }

    int maxPhaseDelaySamples() { return chain().maxPhaseDelaySamples; }
    float driveGain() { return chain().driveGain; }
    float bandPassQ() { return chain().bandPassQ; }
    float bandPassFrequency() { return chain().bandPassFrequency; }
    int dualMonoActive() { return chain().dualMonoActive; }
    int limiterMode() { return chain().limiterMode; }
    LimiterGainStates& limiterGains() { return chain().limiterGains; }
    bool anySmootherRamps(bool stereo) { return chain().smoothers.anyRamps(stereo); }
    const juce::dsp::IIR::Coefficients<float>& wetLowPassCoefficients()
    {
        return *chain().wetLowPass.coefficients;
    }
    const juce::dsp::IIR::Coefficients<float>& bandPassCoefficients()
    {
        return *chain().driveBandPass.coefficients;
    }

    // Holds a state apply open, as a slot switch or preset load would.
    void setStateLoadInProgress(bool inProgress)
    {
        // emplace() destroys a scope already held before it makes the new one, so calling this
        // twice with true still leaves a single scope, and one call with false releases it. A call
        // with false when nothing is held does nothing.
        if (inProgress)
            heldApply.emplace(stateLoad());
        else
            heldApply.reset();
    }
    void setLastProcessTime(double seconds) { meters().lastProcessTime.store(seconds); }
    void setLastMeterDecayTime(double seconds) { meters().lastMeterDecayTime.store(seconds); }
    float inputPeakLevel() { return meters().inputPeakLevel.load(); }
    float outputPeakLevel() { return meters().outputPeakLevel.load(); }
    void setPeakLevels(float in, float out)
    {
        // Two separate stores: a thread that reads between them sees the new input peak beside the
        // old output peak.
        meters().inputPeakLevel.store(in);
        meters().outputPeakLevel.store(out);
    }
    float meterDecayFactor(double fs, int n) { return meters().decayFactor(fs, n); }

    // The message-thread poller, stepped by hand: no message loop runs in tests.
    void tickPoller() { poller().timerCallback(); }
    bool pollerRaised() { return poller().isRaised(); }
    bool recheckPending() { return pendingChanges().isDirtyRecheckPending(); }
    juce::MemoryBlock storedBlob(int slot) { return slots().getBlob(slot); }
    void clearStoredBlob(int slot) { slots().setBlob(slot, {}); }
    juce::uint32 dirtyGuardUntil() { return changeTracking().getDirtyGuardUntil(); }

private:
    VyrAudioProcessor& processor;
    std::optional<SlotOperationGuard::ApplyScope> heldApply;
};

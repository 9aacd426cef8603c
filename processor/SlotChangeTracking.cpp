/*
 * Tracks whether the live parameters still match the baseline values stored for a slot.
 * parameterChanged updates one bit in the active slot's mask as values move, and
 * recomputeSlotDirty rebuilds the whole mask from scratch. Both report through atomics and the
 * poller; handleAsyncUpdate then consumes the pending flags, rechecks the slot and sends the
 * change message. slotOperationLock keeps the recheck apart from slot operations, which set
 * several of these atomics in turn.
 */
#include "ParameterCompare.h"
#include "VyrAudioProcessor.h"
#include "WrappingDeadline.h"

namespace
{
constexpr juce::uint32 guardWindowMs = 200;
} // namespace

float VyrAudioProcessor::currentNormalisedValue(int index) const
{
    auto* parameter = baselineParameters[static_cast<size_t>(index)];
    return parameter != nullptr ? juce::jlimit(0.0f, 1.0f, parameter->getValue()) : 0.0f;
}

bool VyrAudioProcessor::isSlotDirty(int slot) const noexcept
{
    return slotDirty[static_cast<size_t>(clampSlot(slot))].load();
}

bool VyrAudioProcessor::slotHasBaselineValues(int slot) const noexcept
{
    return slotHasBaseline[static_cast<size_t>(clampSlot(slot))].load();
}

float VyrAudioProcessor::getSlotBaselineValue(int slot, int index) const noexcept
{
    if (index < 0 || index >= ParameterIds::numSlotTracked)
        return 0.0f;
    return slotBaselines[static_cast<size_t>(clampSlot(slot))][static_cast<size_t>(index)].load();
}

juce::uint32 VyrAudioProcessor::getSlotDirtyBits(int slot) const noexcept
{
    return slotDirtyBits[static_cast<size_t>(clampSlot(slot))].load();
}

void VyrAudioProcessor::markChanged()
{
    // The pending flag goes first: raised the other way round, a tick could fall in between and
    // find nothing to send.
    changePending.store(true);
    messageThreadPoller.raise();
}

void VyrAudioProcessor::openDirtyGuard()
{
    const juce::uint32 deadline = juce::Time::getMillisecondCounter() + guardWindowMs;
    auto current = dirtyGuardUntilMs.load();
    // Only ever raised while a guard is open; a fresh guard takes the new deadline.
    while (!dirtyGuardActive.load() || isDeadlineAfter(deadline, current))
    {
        // A failed exchange reloads current, so the loop tests the deadline again and gives up if
        // another thread has set a later one.
        if (dirtyGuardUntilMs.compare_exchange_weak(current, deadline))
        {
            dirtyGuardActive.store(true);
            break;
        }
    }
}

void VyrAudioProcessor::clearDirtyGuard()
{
    dirtyGuardActive.store(false);
    dirtyGuardUntilMs.store(0);
}

bool VyrAudioProcessor::isDirtyGuardActive() const
{
    return dirtyGuardActive.load() &&
           isDeadlineAfter(dirtyGuardUntilMs.load(), juce::Time::getMillisecondCounter());
}

// The values come from the live parameters, whichever slot is named. The guard covers the stores,
// to keep parameterChanged from comparing against a half-written baseline.
void VyrAudioProcessor::rebaselineSlot(int slot)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    const auto s = static_cast<size_t>(slot);
    openDirtyGuard();
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        slotBaselines[s][static_cast<size_t>(i)].store(currentNormalisedValue(i));
    slotHasBaseline[s].store(true);
    slotDirtyBits[s].store(0);
    slotDirty[s].store(false);
    clearDirtyGuard();
    markChanged();
}

void VyrAudioProcessor::ensureSlotBaseline(int slot)
{
    if (!slotHasBaselineValues(slot))
        rebaselineSlot(slot);
}

void VyrAudioProcessor::recomputeSlotDirty(int slot)
{
    slot = clampSlot(slot);
    const auto s = static_cast<size_t>(slot);
    if (!slotHasBaseline[s].load())
        return;

    juce::uint32 bits = 0;
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
    {
        if (baselineParameters[static_cast<size_t>(i)] == nullptr)
            continue;
        // Bit i stands for tracked index i, so the 32-bit mask has room for indexes 0 to 31.
        if (!parameterValuesEqual(parameters, baselineParameterIds[static_cast<size_t>(i)],
                                  currentNormalisedValue(i),
                                  slotBaselines[s][static_cast<size_t>(i)].load()))
            bits |= 1u << i;
    }
    slotDirtyBits[s].store(bits);
    // exchange returns the old flag, so only a flip is announced, not each further edit of a dirty
    // slot.
    if (slotDirty[s].exchange(bits != 0) != (bits != 0))
        markChanged();
}

void VyrAudioProcessor::parameterChanged(const juce::String& parameterID, float)
{
    // Every notification, ignored or not, queues a recheck on the message thread.
    struct RecheckOnExit
    {
        VyrAudioProcessor& processor;
        ~RecheckOnExit()
        {
            // Running in a destructor covers the early returns below as well; values that move
            // during a load or a guard are thus compared later.
            processor.dirtyRecheckPending.store(true);
            processor.messageThreadPoller.raise();
        }
    } recheck{*this};

    if (parameterEchoSuppressed.load() || stateLoadInProgress.load() || isDirtyGuardActive())
        return;

    int index = -1;
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        if (baselineParameterIds[static_cast<size_t>(i)] == parameterID)
        {
            index = i;
            break;
        }
    if (index < 0 || baselineParameters[static_cast<size_t>(index)] == nullptr)
        return;

    const auto s = static_cast<size_t>(getActiveSlot());
    if (!slotHasBaseline[s].load())
        return;

    const bool equal = parameterValuesEqual(parameters, parameterID, currentNormalisedValue(index),
                                            slotBaselines[s][static_cast<size_t>(index)].load());
    const juce::uint32 bit = 1u << index;
    // Other threads may change other bits meanwhile, so the exchange retries with the fresh mask.
    // With bits 0101 and index 1 now different the mask becomes 0111; when it matches again, 0101.
    auto bits = slotDirtyBits[s].load();
    juce::uint32 updated;
    do
        updated = equal ? (bits & ~bit) : (bits | bit);
    while (!slotDirtyBits[s].compare_exchange_weak(bits, updated));

    const bool dirty = updated != 0;
    if (slotDirty[s].exchange(dirty) != dirty)
        markChanged();
}

void VyrAudioProcessor::handleAsyncUpdate()
{
    // Cleared before the work, so a notification that arrives during the recheck queues another.
    // The recheck also comes before the broadcast, letting a flip it finds go out in the same
    // call.
    if (dirtyRecheckPending.exchange(false))
    {
        // A slot operation on a host thread holds the lock only briefly: the
        // recheck waits for the next tick instead of blocking this thread.
        const juce::ScopedTryLock serialised(slotOperationLock);
        if (serialised.isLocked())
            recomputeSlotDirty(getActiveSlot());
        else
        {
            dirtyRecheckPending.store(true);
            messageThreadPoller.raise();
        }
    }
    // The broadcaster sends nothing while no editor listens.
    if (changePending.exchange(false))
        sendChangeMessage();
}

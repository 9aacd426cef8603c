#pragma once

#include "processor/state/SlotChargeGate.h"

#include <juce_core/juce_core.h>

#include <atomic>

// The one policy that keeps slot work in order. The slot operations, the
// host's save and restore, preset loads and the message thread's recheck run
// on the message thread and on host threads; each reads the active slot once
// and must not see another half done, so each holds a scope of this guard for
// its whole run. The lock is recursive: an operation may run others inside its
// scope. The audio thread never takes it; it only asks whether a state is
// being applied. Taken before every other lock.
class SlotOperationGuard
{
public:
    class Scope
    {
    public:
        explicit Scope(SlotOperationGuard& owner) noexcept : lock(owner.lock) {}

    private:
        const juce::ScopedLock lock;
    };

    // For the message thread, which never waits behind a host thread: held
    // only when no other thread held a scope.
    class TryScope
    {
    public:
        explicit TryScope(SlotOperationGuard& owner) noexcept : lock(owner.lock) {}
        bool isHeld() const noexcept { return lock.isLocked(); }

    private:
        const juce::ScopedTryLock lock;
    };

    // A scope while the live state is replaced: block processing passes the
    // input through and parameter notifications leave the dirty bits alone.
    class ApplyScope
    {
    public:
        explicit ApplyScope(SlotOperationGuard& owner) noexcept : serialised(owner), guard(owner)
        {
            guard.applyDepth.fetch_add(1, std::memory_order_acq_rel);
        }
        ~ApplyScope() { guard.applyDepth.fetch_sub(1, std::memory_order_acq_rel); }

        ApplyScope(const ApplyScope&) = delete;
        ApplyScope& operator=(const ApplyScope&) = delete;

    private:
        Scope serialised;
        SlotOperationGuard& guard;
    };

    // A scope that may make another slot active (a switch, a host restore): a
    // notification that overlaps it records nothing rather than charge a slot
    // that may have gone inactive. What changes only the active slot's values
    // is left to the message thread's recheck of that slot.
    class ActiveSlotChange
    {
    public:
        explicit ActiveSlotChange(SlotOperationGuard& owner) noexcept
            : serialised(owner), change(owner.gate)
        {
        }

    private:
        Scope serialised;
        SlotChargeGate::Change change;
    };

    // Raised for every apply scope: block processing passes the input through.
    bool stateLoadInProgress() const noexcept
    {
        return applyDepth.load(std::memory_order_acquire) > 0;
    }

    // Any thread, without the lock: parameter notifications charge what they
    // find through it.
    SlotChargeGate& chargeGate() noexcept { return gate; }

private:
    juce::CriticalSection lock;
    SlotChargeGate gate;
    // Only the lock's holder changes it, so applies never overlap; a depth,
    // because one apply can run inside another on that thread (a preset
    // load inside a held apply) and must not end it.
    std::atomic<int> applyDepth{0};
};

#pragma once

#include "processor/state/MessageThreadPoller.h"

#include <atomic>

// What the processor's message-thread update still has to do, raised from any
// thread (the audio thread included): each flag is set before the poller's.
class PendingChanges
{
public:
    explicit PendingChanges(halvex::rt::MessageThreadPoller& messageThreadPoller) noexcept
        : poller(messageThreadPoller)
    {
    }

    // The editor must be told that slot or state data changed.
    void markChanged() noexcept
    {
        changePending.store(true);
        poller.raise();
    }

    // A parameter notification arrived: the active slot is rechecked.
    void requestDirtyRecheck() noexcept
    {
        dirtyRecheckPending.store(true);
        poller.raise();
    }

    bool takeChange() noexcept { return changePending.exchange(false); }
    bool takeDirtyRecheck() noexcept { return dirtyRecheckPending.exchange(false); }
    void dropChange() noexcept { changePending.store(false, std::memory_order_relaxed); }

    bool isChangePending() const noexcept { return changePending.load(std::memory_order_relaxed); }
    bool isDirtyRecheckPending() const noexcept { return dirtyRecheckPending.load(); }

private:
    halvex::rt::MessageThreadPoller& poller;
    std::atomic<bool> dirtyRecheckPending{false};
    std::atomic<bool> changePending{false};
};

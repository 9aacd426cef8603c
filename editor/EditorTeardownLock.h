#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// The editor's first base: a host may destroy the editor on any thread, and
// everything that goes after the destructor's body (members, the framework's
// editor and component bases) still touches components. Declared first, this
// base is destroyed last, so the lock it holds covers the whole teardown.
class EditorTeardownLock
{
protected:
    EditorTeardownLock() = default;
    ~EditorTeardownLock() = default;

    // Waits for the message-manager lock unless this thread is the message
    // thread or already holds it.
    void lockMessageManagerForTeardown()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        if (mm == nullptr || mm->isThisTheMessageThread() ||
            mm->currentThreadHasLockedMessageManager())
            return;
        lock.emplace();
    }

    // True on the message thread or while this thread holds the lock; false
    // without a message manager.
    static bool holdsMessageManagerNow()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr &&
               (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    EditorTeardownLock(const EditorTeardownLock&) = delete;
    EditorTeardownLock& operator=(const EditorTeardownLock&) = delete;
};

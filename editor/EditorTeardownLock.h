#pragma once

#include "editor/ComponentThreadAccess.h"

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
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr ||
            mayTouchComponentsNow())
            return;
        lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    EditorTeardownLock(const EditorTeardownLock&) = delete;
    EditorTeardownLock& operator=(const EditorTeardownLock&) = delete;
};

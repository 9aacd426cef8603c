#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether this thread may touch components now: it is the message thread, or
// it holds the message-manager lock, as an editor destroyed on another thread
// does for its whole teardown. False without a message manager. Every editor
// path that another thread may reach asks this one question.
inline bool mayTouchComponentsNow()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && (messageManager->isThisTheMessageThread() ||
                                         messageManager->currentThreadHasLockedMessageManager());
}

// Runs call on the message thread later, unless the component has gone by
// then: for a path that may not touch components now.
template <typename Call>
void callAsyncWhileAlive(juce::Component& component, Call call)
{
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<juce::Component>(&component), call]
        {
            if (safe != nullptr)
                call();
        });
}

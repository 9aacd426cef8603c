#pragma once

#include <juce_events/juce_events.h>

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

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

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

// Call, made to do nothing once the component has gone: for a callback that
// a dialog, a menu or a timer may run after the window is closed.
template <typename Call>
auto whileAlive(juce::Component& component, Call call)
{
    return [safe = juce::Component::SafePointer<juce::Component>(&component),
            call = std::move(call)](auto&&... arguments)
    {
        if (safe != nullptr)
            call(std::forward<decltype(arguments)>(arguments)...);
    };
}

// Runs call on the message thread later, unless the component has gone by
// then: for a path that may not touch components now.
template <typename Call>
void callAsyncWhileAlive(juce::Component& component, Call call)
{
    juce::MessageManager::callAsync(whileAlive(component, std::move(call)));
}

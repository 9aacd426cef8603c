#pragma once

#include "support/EventDeadline.h"

#include <juce_events/juce_events.h>

// The framework's own dispatch step on Linux: runs the next message of the
// real message loop, or returns false when none is pending. Modal loops are
// off in a plug-in build, so MessageManager::runDispatchLoopUntil is absent.
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

// Lets the message loop take its turn: every message pending now runs, and
// those they post in turn. Call on the message thread.
inline void runMessageLoop()
{
    for (int i = 0; i < 10000 && juce::detail::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

// One turn of a loop that waits on the message thread: the next pending
// message runs, or with none pending the thread rests for a millisecond.
inline void runMessageLoopTurn()
{
    if (!juce::detail::dispatchNextMessageOnSystemQueue(true))
        juce::Thread::sleep(1);
}

// Runs the message loop for a while, for timers and delayed calls.
inline void runMessageLoopFor(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        runMessageLoopTurn();
}

// Runs the message loop until the condition holds; false when it still does
// not at the deadline. Call on the message thread.
template <typename Condition>
bool runMessageLoopUntil(Condition&& condition)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32)eventDeadlineMs)
            return condition();
        runMessageLoopTurn();
    }
    return true;
}

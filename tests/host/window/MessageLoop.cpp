/*
 * Keeps JUCE's message loop turning for a set time or until a condition holds. waitUntil
 * dispatches through pumpMessages in 5 ms turns, so both belong on the message thread.
 */
#include "host/window/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace windowhost
{
void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    for (;;)
    {
        const auto left = end - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0.0)
            return;
        // Adding 1 rounds a remainder such as 0.4 ms up to 1, not down to 0.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(juce::jmin(10, (int)left + 1));
    }
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return condition();
        pumpMessages(5);
    }
    return true;
}
} // namespace windowhost

/*
 * Keeps posted calls in a locked queue and sends one framework message for each, which runs
 * whichever call is then the oldest. runPostedCalls empties the same queue directly. A message
 * that finds its call already taken runs the next one or nothing, so no call runs twice.
 */
#include "interface_kit/dialogs/PostedCalls.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <mutex>

namespace
{
struct PendingCalls
{
    std::mutex lock;
    std::deque<std::function<void()>> calls;
};

PendingCalls& pendingCalls()
{
    static PendingCalls pending;
    return pending;
}

bool runOldestCall()
{
    std::function<void()> call;
    {
        auto& pending = pendingCalls();
        const std::lock_guard<std::mutex> guard(pending.lock);
        if (pending.calls.empty())
            return false;
        call = std::move(pending.calls.front());
        pending.calls.pop_front();
    }
    // Run outside the lock: a call may post again.
    if (call)
        call();
    return true;
}
} // namespace

namespace HvxDialog
{
bool postToMessageThread(std::function<void()> call)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    {
        auto& pending = pendingCalls();
        const std::lock_guard<std::mutex> guard(pending.lock);
        pending.calls.push_back(std::move(call));
    }
    return juce::MessageManager::callAsync([] { runOldestCall(); });
}

int runPostedCalls()
{
    size_t count = 0;
    {
        auto& pending = pendingCalls();
        const std::lock_guard<std::mutex> guard(pending.lock);
        // Counted once at the start, so calls posted by the ones run here do not extend the loop.
        // It ends early if the queue runs empty first.
        count = pending.calls.size();
    }
    int ran = 0;
    for (size_t i = 0; i < count && runOldestCall(); ++i)
        ++ran;
    return ran;
}
} // namespace HvxDialog

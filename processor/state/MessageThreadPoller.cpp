/*
 * Each timer tick takes the flag and calls the function at most once, however often it was raised
 * since the last tick.
 */
#include "processor/state/MessageThreadPoller.h"

namespace halvex::rt
{
MessageThreadPoller::MessageThreadPoller(std::function<void()> functionToCall)
    : function(std::move(functionToCall))
{
    jassert(function != nullptr);
}

MessageThreadPoller::~MessageThreadPoller()
{
    // The timer stops before the function is cleared, so no later tick finds it gone.
    stopTimer();
    clear();
    function = nullptr;
}

void MessageThreadPoller::timerCallback()
{
    if (flag.exchange(false, std::memory_order_acq_rel) && function != nullptr)
        function();
}
} // namespace halvex::rt

#pragma once

#include "support/EventDeadline.h"

#include <functional>

// The test host's main thread is the framework's message thread; everything
// that waits keeps it dispatching, so the hosted editor (driven through the
// host's run loop) stays live.
namespace windowhost
{
void pumpMessages(int milliseconds);

// Dispatches until the condition holds or the time-out passes; returns the
// condition's last answer.
bool waitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = eventDeadlineMs);
} // namespace windowhost

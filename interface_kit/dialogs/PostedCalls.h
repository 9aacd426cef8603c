#pragma once

#include <functional>

namespace HvxDialog
{
// Calls that must run later on the message thread. Each posted call gets a
// message of its own in the framework's queue, which runs the oldest pending
// call, so the calls keep their order among the other posted messages.
// Nothing is posted while no message manager exists; returns whether it was.
bool postToMessageThread(std::function<void()> call);

// Runs, on the message thread, the calls pending at this moment, oldest
// first, and returns how many ran. Lets code without a running message loop
// (tests) take the turn the loop would take.
int runPostedCalls();
} // namespace HvxDialog

/*
 * Turns each mouse or keyboard action into one xdotool command line and runs it as a child
 * process. A whole gesture, pauses included, goes into a single command, so its timing does not
 * depend on how fast processes start.
 */
#include "host/window/XInput.h"

#include "host/window/MessageLoop.h"

#include <juce_core/juce_core.h>

namespace windowhost::xinput
{
namespace
{
// Gaps long enough for the plug-in's run loop to see each event on its own
// (the framework tells drags from clicks and double-clicks by time).
constexpr const char* stepPause = "0.02";
constexpr const char* pressPause = "0.06";

juce::StringArray moveArgs(juce::Point<int> p)
{
    return {"mousemove", juce::String(p.x), juce::String(p.y)};
}

bool run(juce::StringArray args)
{
    args.insert(0, "xdotool");
    juce::ChildProcess process;
    if (!process.start(args, 0))
        return false;
    // Blocking here would stop the message thread, and with it the editor that is to receive the
    // input.
    const bool finished = waitUntil([&] { return !process.isRunning(); });
    if (!finished)
    {
        process.kill();
        return false;
    }
    // Lets the plug-in dispatch what the X server has just delivered.
    pumpMessages(30);
    return process.getExitCode() == 0;
}
} // namespace

bool available()
{
    juce::ChildProcess process;
    // This wait does block, which is fine in SetUp(), where no editor is open yet.
    return process.start(juce::StringArray{"xdotool", "version"}, 0) &&
           process.waitForProcessToFinish(eventDeadlineMs) && process.getExitCode() == 0;
}

bool moveTo(juce::Point<int> screen)
{
    return run(moveArgs(screen));
}

bool click(juce::Point<int> screen, int button)
{
    auto args = moveArgs(screen);
    args.addArray({"sleep", pressPause, "click", juce::String(button)});
    return run(args);
}

bool doubleClick(juce::Point<int> screen)
{
    auto args = moveArgs(screen);
    args.addArray({"sleep", pressPause, "click", "--repeat", "2", "--delay", "80", "1"});
    return run(args);
}

bool drag(juce::Point<int> from, juce::Point<int> to, int steps)
{
    // With no steps the loop would not run and the pointer would never reach `to`.
    steps = juce::jmax(1, steps);
    auto args = moveArgs(from);
    args.addArray({"sleep", pressPause, "mousedown", "1", "sleep", pressPause});
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on `to`: 25 px in 10 steps
        // ends at 25, not at 10 * 2 = 20.
        const auto p = from + (to - from) * i / steps;
        args.addArray(moveArgs(p));
        args.addArray({"sleep", stepPause});
    }
    args.addArray({"sleep", pressPause, "mouseup", "1"});
    return run(args);
}

bool typeText(const juce::String& text)
{
    // The "--" ends the options, so text starting with a dash is typed too.
    return run({"type", "--delay", "40", "--", text});
}

bool pressKey(const juce::String& keyName)
{
    return run({"key", "--delay", "40", keyName});
}
} // namespace windowhost::xinput

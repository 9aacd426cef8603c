// The editor's own CPU in a real window: the host's process CPU time with
// VYR's window showing minus the same with it hidden, in four cases. The
// framework's message plumbing between host and plug-in costs the host
// several percent of a core by itself; only the difference is the editor's.
//
// "closed" is the host with no editor open, and "vs closed" the window
// showing against that: a hidden host window does not stop the plug-in's
// editor (a VST3 view hears nothing of it, and the framework's X11 peer
// ignores the unmapping), so it keeps its timer and its painting there, and
// "vs closed" bounds the editor's whole cost, plumbing included, from above.
//
// Runs under an X server with a window manager (scripts/bench starts both).
// VYR_BENCH_SECONDS sets the time measured in each state (default 10).

#include "host/window/EditorLayout.h"
#include "host/window/EditorWindow.h"
#include "host/window/HostedPlugin.h"
#include "host/window/MessageLoop.h"
#include "host/window/SineAudio.h"
#include "host/window/XInput.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace windowhost;

namespace
{
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t)
    {
        return (double)t.tv_sec + t.tv_usec * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Percent of one core the whole process used while the message loop ran.
double cpuPercentOver(double seconds)
{
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto cpuStart = processCpuSeconds();
    pumpMessages((int)(seconds * 1000.0));
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    return 100.0 * (processCpuSeconds() - cpuStart) / wall;
}

struct Case
{
    const char* name;
    double targetPercent;
    bool audio;
    bool bypassed;
    bool advancedOpen;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int run()
{
    const auto seconds = juce::jmax(
        1.0, juce::SystemStats::getEnvironmentVariable("VYR_BENCH_SECONDS", "10").getDoubleValue());
    juce::String error;
    auto plugin = HostedPlugin::load(error);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "cannot load the plug-in: %s\n", error.toRawUTF8());
        return 1;
    }
    SineAudio audio(plugin->instance());

    // Opening through the host: the plug-in builds its editor when the host
    // asks for the view.
    std::vector<double> openMs;
    for (int i = 0; i < 9; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto window = EditorWindow::open(plugin->instance());
        openMs.push_back(juce::Time::getMillisecondCounterHiRes() - start);
        window.reset();
        pumpMessages(50);
    }
    std::printf("editor created through the VST3 host: median %.2f ms of %zu\n\n", median(openMs),
                openMs.size());

    // Each case opens a fresh window, so no state of an earlier case lingers.
    const auto openWindow = [&]
    {
        auto window = EditorWindow::open(plugin->instance());
        if (window != nullptr && !window->show())
            window.reset();
        return window;
    };
    bool vyrEditor = false;
    {
        auto window = openWindow();
        if (window == nullptr)
        {
            std::fprintf(stderr, "the editor's window did not show\n");
            return 1;
        }
        vyrEditor = window->editorOnScreen().getWidth() == layout::editor.getWidth() &&
                    window->editorOnScreen().getHeight() == layout::editor.getHeight();
    }
    if (!vyrEditor)
        std::printf("note: the plug-in shows the generic editor; the panel case is left out\n");

    const Case cases[] = {
        {"audio stopped", 0.5, false, false, false},
        {"audio running, meters moving", 3.0, true, false, false},
        {"bypassed, dim overlay at rest", 1.0, false, true, false},
        {"advanced panel open, audio running", 3.0, true, false, true},
    };
    std::printf("%-36s %7s %7s %7s %7s %7s %9s\n", "case (% of one core)", "shown", "hidden",
                "closed", "editor", "target", "vs closed");
    bool allWithin = true;
    for (const auto& c : cases)
    {
        if (c.advancedOpen && !vyrEditor)
            continue;
        if (c.audio)
            audio.start(0.5f);
        else
            audio.stop();
        plugin->setValue("Bypass", c.bypassed ? 1.0f : 0.0f);

        // Shown, hidden and closed take turns, a quarter of the time each
        // four times, so a drift of the machine's load falls on all alike.
        constexpr int rounds = 4;
        const auto slice = seconds / rounds;
        double shown = 0.0, hidden = 0.0, closed = 0.0;
        for (int round = 0; round < rounds; ++round)
        {
            auto window = openWindow();
            if (window == nullptr)
            {
                std::fprintf(stderr, "the editor's window did not show\n");
                return 1;
            }
            if (c.advancedOpen)
                xinput::click(window->toScreen(layout::advancedToggle.getCentre()));
            xinput::moveTo(window->outside());
            pumpMessages(800); // fades and hover animations come to rest
            shown += cpuPercentOver(slice) / rounds;
            window->hide();
            pumpMessages(300);
            hidden += cpuPercentOver(slice) / rounds;
            window.reset();
            pumpMessages(300);
            closed += cpuPercentOver(slice) / rounds;
        }

        const auto editor = shown - hidden;
        allWithin = allWithin && editor < c.targetPercent;
        std::printf("%-36s %7.2f %7.2f %7.2f %7.2f %7s %9.2f\n", c.name, shown, hidden, closed,
                    editor, ("< " + juce::String(c.targetPercent, 1)).toRawUTF8(), shown - closed);
        std::fflush(stdout);
    }
    audio.stop();
    std::printf("\n%s\n", allWithin ? "every case within its target" : "some case over its target");
    return 0;
}
} // namespace

int main()
{
    const auto home = juce::File::createTempFile("vyr-bench-home");
    home.createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = run();
    }
    home.deleteRecursively();
    return result;
}

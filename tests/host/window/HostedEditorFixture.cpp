/*
 * Builds the hosted plug-in, its window and its audio for each scenario, and turns editor
 * coordinates into real mouse input whose effect is then waited for. Input goes out through
 * xinput, and its result comes back on two paths: parameter values and gesture counts from the
 * plug-in, and pictures from the screen. Nothing is expected to have happened when a click
 * returns, so the helpers poll with a time-out. SetUp() and TearDown() fix the order in which the
 * parts come and go, as the watch, the audio and the window all refer to the plug-in.
 */
#include "host/window/HostedEditorFixture.h"

#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"
#include "host/window/XInput.h"

#include <X11/Xlib.h>

using namespace windowhost;

ParameterWatch::ParameterWatch(juce::AudioPluginInstance& p) : plugin(p)
{
    for (auto* parameter : plugin.getParameters())
    {
        // Callbacks look entries up but never insert them, so the entry must exist before the
        // listener is added or its events would go uncounted.
        counts[parameter->getParameterIndex()];
        parameter->addListener(this);
    }
}

ParameterWatch::~ParameterWatch()
{
    // Needs the plug-in's parameters alive, so the watch has to go before the plug-in does.
    for (auto* parameter : plugin.getParameters())
        parameter->removeListener(this);
}

void ParameterWatch::parameterValueChanged(int index, float)
{
    if (auto it = counts.find(index); it != counts.end())
        ++it->second.changes;
}

void ParameterWatch::parameterGestureChanged(int index, bool starting)
{
    if (auto it = counts.find(index); it != counts.end())
        ++(starting ? it->second.starts : it->second.ends);
}

const ParameterWatch::Counts* ParameterWatch::find(const juce::String& name) const
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName(100) == name)
            return &counts.at(parameter->getParameterIndex());
    return nullptr;
}

// An unknown name gives -1, which sets it apart from a parameter that had no gesture yet (0).
int ParameterWatch::gestureStarts(const juce::String& name) const
{
    auto* c = find(name);
    return c != nullptr ? c->starts.load() : -1;
}

int ParameterWatch::gestureEnds(const juce::String& name) const
{
    auto* c = find(name);
    return c != nullptr ? c->ends.load() : -1;
}

int ParameterWatch::changes(const juce::String& name) const
{
    auto* c = find(name);
    return c != nullptr ? c->changes.load() : -1;
}

namespace
{
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores this value; what matters is that the handler returns instead of ending the
    // process.
    return 0;
}

// Host and plug-in each carry a framework copy that installs its own X error
// handler and puts back the one it found when it shuts down; in the wrong
// order that leaves Xlib's default, which ends the process on the first
// BadWindow from a window that has just gone (another test's, a frame the
// window manager dropped). Errors are answered by the requests that caused
// them, so ignoring them here hides nothing the scenarios check.
void keepXErrorsNonFatal()
{
    XSetErrorHandler(ignoreXError);
}
} // namespace

void HostedEditorTest::SetUp()
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (scripts/test starts one)";
    if (!xinput::available())
        GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";

    // Made before the plug-in loads and dropped after it is gone, so it spans the plug-in's whole
    // life.
    home = std::make_unique<TemporaryHome>();
    juce::String error;
    plugin = HostedPlugin::load(error);
    ASSERT_NE(plugin, nullptr) << error;
    audio = std::make_unique<SineAudio>(plugin->instance());
    watch = std::make_unique<ParameterWatch>(plugin->instance());
    window = EditorWindow::open(plugin->instance());
    ASSERT_NE(window, nullptr) << "the plug-in gave no editor";
    // The handler set last wins, so this has to follow the loading of the plug-in and the creation
    // of its editor.
    keepXErrorsNonFatal();
    ASSERT_TRUE(window->show()) << "the editor's window was not mapped and drawn in time";
    parkMouse();
}

// GoogleTest calls this even when SetUp() skipped or failed half-way, so any of the members may
// still be null. Audio stops first, then the window and the watch go while the plug-in they use
// still exists.
void HostedEditorTest::TearDown()
{
    if (audio != nullptr)
        audio->stop();
    window.reset();
    watch.reset();
    audio.reset();
    plugin.reset();
    keepXErrorsNonFatal();
    home.reset();
}

bool HostedEditorTest::showsVyrEditor() const
{
    // Size is the only mark used: a generic editor of exactly 512 x 528 would pass too.
    return window != nullptr && window->editorOnScreen().getWidth() == layout::editor.getWidth() &&
           window->editorOnScreen().getHeight() == layout::editor.getHeight();
}

bool HostedEditorTest::click(juce::Point<int> editorPoint, int button)
{
    return xinput::click(window->toScreen(editorPoint), button);
}

bool HostedEditorTest::click(const layout::Area& control, int button)
{
    // The drive knob {152, 104, 80, 80}, for example, is clicked at (192, 144).
    return click(control.getCentre(), button);
}

bool HostedEditorTest::doubleClick(const layout::Area& control)
{
    return xinput::doubleClick(window->toScreen(control.getCentre()));
}

bool HostedEditorTest::drag(const layout::Area& control, juce::Point<int> delta, int steps)
{
    const auto from = window->toScreen(control.getCentre());
    return xinput::drag(from, from + delta, steps);
}

void HostedEditorTest::parkMouse()
{
    xinput::moveTo(window->outside());
    // Hover fades last 250 ms.
    pumpMessages(350);
}

bool HostedEditorTest::waitForValue(const juce::String& name,
                                    const std::function<bool(float)>& condition,
                                    int timeoutMilliseconds)
{
    // The value is read afresh on each poll. An unknown name reads as NaN, which fails comparisons
    // such as v > x, so the wait then runs to its time-out.
    return windowhost::waitUntil([&] { return condition(value(name)); }, timeoutMilliseconds);
}

bool HostedEditorTest::waitForChange(const juce::Image& before, const layout::Area& area,
                                     double threshold, int timeoutMilliseconds) const
{
    // `before` must be captured ahead of the action that causes the change; taken later, it may
    // already show the result and the wait would time out.
    return waitUntil([&] { return meanDifference(before, capture(), area) > threshold; },
                     timeoutMilliseconds);
}

bool HostedEditorTest::openPresetBrowser()
{
    // Its first rows cover the body whether its folders are folded or not.
    const auto closed = capture();
    // Comparing all 400 px could average a short, folded list with unchanged picture below it and
    // miss the threshold.
    return click(layout::presetDisplay) &&
           waitForChange(closed, layout::presetBrowser.withHeight(150));
}

bool HostedEditorTest::openPresetNameDialog()
{
    if (!openPresetBrowser())
        return false;
    const auto expanded = capture();
    // Folding is seen below the first four rows, from y = 55 + 112 = 167 down, where the unfolded
    // list showed more rows.
    if (!click(layout::presetBrowserRow(0)) ||
        !waitForChange(expanded, layout::presetBrowser.withTrimmedTop(4 * 28)))
        return false;
    const auto folded = capture();
    // With the folder folded, row 2 is the save entry, clicked at y = 55 + 4 + 56 + 14 = 129.
    if (!click(layout::presetBrowserRow(2)) || !waitForChange(folded, layout::nameDialogField))
        return false;
    // The dialog's fade-in.
    pumpMessages(400);
    return true;
}

void HostedEditorTest::expectDragThenDefault(const juce::String& parameter,
                                             const layout::Area& area, int direction)
{
    const auto start = value(parameter);
    ASSERT_NEAR(start, defaultValue(parameter), 1e-4) << parameter;
    const auto startsBefore = watch->gestureStarts(parameter);
    const auto moved = [&](float from, float by)
    {
        return [=](float v)
        {
            // The sign makes one test serve both directions: with direction -1, going from 0.8 to
            // 0.7 counts as 0.1 moved.
            return (v - from) * (float)direction > by;
        };
    };

    // Screen y grows downwards, so a negative delta drags up.
    ASSERT_TRUE(drag(area, {0, -60 * direction}));
    EXPECT_TRUE(waitForValue(parameter, moved(start, 0.03f)))
        << parameter << " stayed at " << value(parameter);
    // Ends are compared with the starts counted earlier, which assumes that those gestures had all
    // ended: after 2 of each, this waits for the third end.
    EXPECT_TRUE(waitUntil([&] { return watch->gestureEnds(parameter) == startsBefore + 1; }))
        << parameter;
    EXPECT_EQ(watch->gestureStarts(parameter), startsBefore + 1) << parameter;

    const auto far = value(parameter);
    // Going back 30 of the 60 px leaves the control off its default, so the double-click has
    // something to reset.
    ASSERT_TRUE(drag(area, {0, 30 * direction}));
    EXPECT_TRUE(
        waitForValue(parameter, [&](float v) { return (far - v) * (float)direction > 0.01f; }))
        << parameter << " did not come back part of the way";

    ASSERT_TRUE(doubleClick(area));
    EXPECT_TRUE(waitForValue(parameter, [&](float v)
                             { return std::abs(v - defaultValue(parameter)) < 1e-3f; }))
        << parameter << " is at " << value(parameter) << " after a double-click";
    // Every gesture the editor opened it closed again.
    EXPECT_TRUE(
        waitUntil([&] { return watch->gestureStarts(parameter) == watch->gestureEnds(parameter); }))
        << parameter;
}

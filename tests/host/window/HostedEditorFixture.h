#pragma once

#include "host/window/EditorLayout.h"
#include "host/window/EditorWindow.h"
#include "host/window/HostedPlugin.h"
#include "host/window/SineAudio.h"
#include "support/EventDeadline.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

// Records the host-side gestures and value changes the plug-in's editor sends.
class ParameterWatch : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatch(juce::AudioPluginInstance& plugin);
    ~ParameterWatch() override;

    int gestureStarts(const juce::String& name) const;
    int gestureEnds(const juce::String& name) const;
    int changes(const juce::String& name) const;

private:
    struct Counts
    {
        std::atomic<int> starts{0}, ends{0}, changes{0};
    };
    void parameterValueChanged(int index, float) override;
    void parameterGestureChanged(int index, bool starting) override;
    const Counts* find(const juce::String& name) const;

    juce::AudioPluginInstance& plugin;
    std::map<int, Counts> counts;
};

// A fresh VYR instance from the bundle with its editor showing in a window of
// the host, and audio ready on a thread of the host. Scenarios speak in
// editor coordinates (windowhost::layout); input goes through the X server.
class HostedEditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // True when the window shows VYR's own editor rather than the generic one.
    bool showsVyrEditor() const;

    bool click(juce::Point<int> editorPoint, int button = 1);
    bool click(const windowhost::layout::Area& control, int button = 1);
    bool doubleClick(const windowhost::layout::Area& control);
    // Drags from the control's centre by `delta` pixels.
    bool drag(const windowhost::layout::Area& control, juce::Point<int> delta, int steps = 10);
    // Moves the mouse off the window and waits out hover fades.
    void parkMouse();

    float value(const juce::String& name) const { return plugin->value(name); }
    float defaultValue(const juce::String& name) const { return plugin->defaultValue(name); }
    // Waits until the parameter's value satisfies the condition.
    bool waitForValue(const juce::String& name, const std::function<bool(float)>& condition,
                      int timeoutMilliseconds = eventDeadlineMs);

    juce::Image capture() const { return window->capture(); }

    // Waits until the picture of the area differs from `before` by more than
    // `threshold` (mean per channel, 0..255).
    bool waitForChange(const juce::Image& before, const windowhost::layout::Area& area,
                       double threshold = 10.0, int timeoutMilliseconds = eventDeadlineMs) const;

    // The preset browser, opened with a click on the preset display.
    bool openPresetBrowser();
    // "Save Preset" picked in the browser, its factory folder folded first so
    // that the last rows are in view (FACTORY, separator, save, delete); true
    // once the name dialog has faded in.
    bool openPresetNameDialog();

    // Drags the control by 60 px (up when `direction` is 1, down when -1) and
    // expects the parameter to follow inside exactly one host gesture, drags
    // it part of the way back, then double-clicks it and expects the default.
    void expectDragThenDefault(const juce::String& parameter, const windowhost::layout::Area& area,
                               int direction = 1);

    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<windowhost::HostedPlugin> plugin;
    std::unique_ptr<windowhost::SineAudio> audio;
    std::unique_ptr<ParameterWatch> watch;
    std::unique_ptr<windowhost::EditorWindow> window;
};

// Scenarios that drive VYR's own controls skip, saying why, while the plug-in
// still returns the generic editor.
#define REQUIRE_VYR_EDITOR()                                                                       \
    do                                                                                             \
    {                                                                                              \
        if (!showsVyrEditor())                                                                     \
            GTEST_SKIP() << "the plug-in shows the generic editor, not VYR's 512 x 528 window";    \
    } while (false)

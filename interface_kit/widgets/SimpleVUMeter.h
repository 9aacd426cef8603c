#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The level bar that lies behind a fader's travel. The owner steps its
// ballistics; the sources read levels the audio thread publishes.
class SimpleVUMeter : public juce::Component
{
public:
    SimpleVUMeter();

    void setSources(std::function<float()> level, std::function<bool()> active);
    void clearSources();

    // Steps against the framework's millisecond counter.
    void tick();
    void tick(juce::uint32 nowMs);

    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;

    std::function<float()> levelSource;
    std::function<bool()> activeSource;
    juce::uint32 lastTickMs = 0;
    int quietTicks = 3;
    float target = 0.0f;
    float shown = 0.0f;
    float holdSeconds = 0.0f;
    float lastPainted = -1.0f;

private:
    void repaintOnMessageThread();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleVUMeter)
};

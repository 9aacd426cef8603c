#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace halvex::ui
{
// A layer over its whole parent that dims what lies behind it and fades its
// container in and out over 250 ms (smoothstep). Of several stacked hosts
// only one paints the backdrop; the dim is handed over between them so it
// never flashes.
class ModalTransitionHost : public juce::Component, public juce::Timer
{
public:
    ModalTransitionHost();
    ~ModalTransitionHost() override;

    // Starts the closing fade; onFinished runs once at its end. A second call
    // destroys its onFinished without calling it.
    void beginClose(std::function<void()> onFinished);
    void beginClose(std::function<void()> onFinished, double nowMs);

    // Starts the running fade (opening or closing) at nowMs, on the 16 ms timer.
    void startFade(double nowMs);

    // The timer's step at a given time, in milliseconds of the high-resolution
    // counter.
    void step(double nowMs);

    juce::Component& getContainer() noexcept { return *container; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr int fadeTimerMs = 16;
    static constexpr double fadeMs = 250.0;
    static constexpr float dimAlpha = 0.55f;

    // Fade state, written by the host and by the dim hand-over between hosts.
    double fadeStartMs = 0.0;
    float startAlpha = 0.0f;
    float startLevel = 0.0f;
    float dimLevel = 0.0f;
    bool closing = false;
    bool dimming = true;

protected:
    std::unique_ptr<juce::Component> container;
    std::function<void()> onCloseFinished;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModalTransitionHost)
};
} // namespace halvex::ui

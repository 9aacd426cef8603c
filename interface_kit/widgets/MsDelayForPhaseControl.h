#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The pill that edits the wet path's short delay in milliseconds. It knows no
// parameter: the owner reads and writes the value and brackets every change
// in a gesture through the callbacks.
class MsDelayForPhaseControl : public juce::Component
{
public:
    MsDelayForPhaseControl();
    // Ends any gesture still open, so that no host gesture outlives the control.
    ~MsDelayForPhaseControl() override;

    // Ends an open drag or wheel gesture now, with one onGestureEnd and no
    // further value change; the owner calls it when it tears down. Nothing
    // happens when no gesture is open.
    void endOpenGesture();

    void setCallbacks(std::function<float()> getValueFn, std::function<void(float)> onChangeFn,
                      std::function<void()> onBeginFn, std::function<void()> onEndFn);

    // The longest delay the control sets, in milliseconds.
    static constexpr float maxDelayMs = 6.0f;

    static float constrainDelayMs(float x);

    void setValueMs(float x);
    void startHoverFade(float targetAmount);
    void tick(juce::uint32 nowMs);

    bool hitTest(int x, int y) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    std::function<float()> getValue;
    std::function<void(float)> onValueChange;
    std::function<void()> onGestureBegin;
    std::function<void()> onGestureEnd;

    float valueMs = 0.0f;
    bool hovered = false;
    bool dragging = false;
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int dragExtentInUse = 750;
    bool wheelGestureOpen = false;
    juce::uint32 lastWheelMs = 0;
    int wheelExtentInUse = 750;
    int wheelIdleMs = 250;
    int dragExtent = 750;
    int dragExtentShift = 6000;
    juce::uint32 lastSyncMs = 0;

private:
    void beginGesture();
    void endGesture();
    void resetToZero();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MsDelayForPhaseControl)
};

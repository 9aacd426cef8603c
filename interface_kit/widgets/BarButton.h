#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The kit's flat text button: outline or filled style, any subset of rounded
// corners, a 250 ms hover fade on its own 33 ms timer, right-clicks handed to
// a function object instead of clicking, and no keyboard input. It reads the
// component properties "menuHoverLock" (held fully lit) and "role" (a
// "shortcut" accent button hovers towards the light accent).
class BarButton : public juce::Button, private juce::Timer
{
public:
    BarButton(const juce::String& name, const juce::Font& font);
    ~BarButton() override;

    void setRoundedCorners(bool topLeft, bool topRight, bool bottomRight, bool bottomLeft);
    void setAutoContrastText(bool shouldAutoContrast);
    void disableHoverOutline();
    void setActive(bool shouldBeActive);

    // Starts a 250 ms linear fade of the hover level from where it stands.
    // The overload with nowMs takes the start time from the caller instead of
    // the framework's millisecond counter.
    void startHoverFade(float target);
    void startHoverFade(float target, juce::uint32 nowMs);
    void stopHoverFade();

    // The timer's step at a given time: moves the hover level, stops the
    // timer when the fade is over and repaints. A fade start that lies after
    // nowMs counts as no time elapsed.
    void stepHoverFade(juce::uint32 nowMs);
    using juce::Timer::isTimerRunning;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

    // Written by the owner, as a rule right after construction.
    std::function<void(const juce::MouseEvent&)> onRightClick;
    juce::Font font;
    bool active = false;
    bool alwaysLightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomRight = true;
    bool roundBottomLeft = true;
    bool filledStyle = false;
    bool accentStyle = false;
    bool useCustomColours = false;
    juce::Colour customBackground{0x00000000u};
    juce::Colour customText{0x00000000u};
    bool autoContrastText = false;
    // The last press was a right-button press (written by the button).
    bool rightClickPending = false;
    bool outlineHoverFill = false;
    bool hoverOutline = true;
    // The hover fade (written by the button).
    float hoverValue = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    juce::Justification textJustification{juce::Justification::centred};
    int textInset = 0;

    static constexpr int hoverTimerMs = 33;
    static constexpr int hoverFadeMs = 250;

private:
    bool isMenuHoverLocked() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BarButton)
};

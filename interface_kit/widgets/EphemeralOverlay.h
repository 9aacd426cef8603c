#pragma once

#include "interface_kit/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A click-through rounded surface that flashes (rises and falls, possibly
// several times), rises to a level and stays, or falls and hides. Its level is
// the component's own alpha. It has no timer: the owner calls tick with the
// framework's millisecond counter from its animation step.
class EphemeralOverlay : public juce::Component
{
public:
    enum class Mode
    {
        flash,
        persistent,
        fadingOut
    };

    EphemeralOverlay();

    // Each start operation reads the millisecond counter; the overloads with
    // nowMs take the start time from the caller instead.
    void flash(int fadeInMs, int fadeOutMs, float alpha, int repeats);
    void flash(int fadeInMs, int fadeOutMs, float alpha, int repeats, juce::uint32 nowMs);
    void showPersistent(float alpha);
    void showPersistent(float alpha, juce::uint32 nowMs);
    void fadeOut();
    void fadeOut(juce::uint32 nowMs);

    // One animation step. A phase start that lies after nowMs counts as no
    // time elapsed.
    void tick(juce::uint32 nowMs);

    void paint(juce::Graphics& g) override;

    // The animation's state, for owners and tests that want to look at it.
    Mode getMode() const noexcept { return mode; }
    int getFadeInMs() const noexcept { return fadeInMs; }
    int getFadeOutMs() const noexcept { return fadeOutMs; }
    float getTargetAlpha() const noexcept { return targetAlpha; }
    float getPhaseStartAlpha() const noexcept { return phaseStartAlpha; }
    bool isFalling() const noexcept { return falling; }
    int getRepeatsLeft() const noexcept { return repeatsLeft; }
    juce::uint32 getPhaseStartMs() const noexcept { return phaseStartMs; }

private:
    void startPhase(bool fallingPhase, float startAlpha, juce::uint32 nowMs);

    Mode mode = Mode::flash;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float targetAlpha = 0.2f;
    float phaseStartAlpha = 0.0f;
    bool falling = false;
    int repeatsLeft = 0;
    juce::uint32 phaseStartMs = 0;

public:
    // Style, written by the owner.
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomRight = true;
    bool roundBottomLeft = true;
    float cornerRadius = 12.0f;
    bool usePanelStyle = false;
    juce::Colour fillColour = halvex::ui::palette::white.withAlpha((juce::uint8)0x33);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EphemeralOverlay)
};

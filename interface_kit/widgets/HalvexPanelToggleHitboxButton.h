#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The invisible click area that opens and closes the info panel. Hovering
// fades in a highlight; the owner steps the fade by calling tick.
class HalvexPanelToggleHitboxButton : public juce::TextButton
{
public:
    explicit HalvexPanelToggleHitboxButton(const juce::String& name);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void startHoverFade(float target);
    void tick(juce::uint32 nowMs);

    float getHoverAmount() const noexcept { return hoverAmount; }
    juce::uint32 getHoverStartMs() const noexcept { return hoverStartMs; }
    bool isHoverAnimating() const noexcept { return hoverAnimating; }

    static constexpr juce::uint32 hoverFadeMs = 250;

private:
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HalvexPanelToggleHitboxButton)
};

/*
 * Keeps an eased hover level for a button that has no timer of its own. Mouse events start a fade
 * by storing its ends and start time, and the owner's tick moves the level and repaints until the
 * fade is over.
 */
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"
#include "interface_kit/look/ElapsedTime.h"

HalvexPanelToggleHitboxButton::HalvexPanelToggleHitboxButton(const juce::String& name)
    : juce::TextButton(name)
{
}

void HalvexPanelToggleHitboxButton::mouseEnter(const juce::MouseEvent& event)
{
    juce::TextButton::mouseEnter(event);
    startHoverFade(1.0f);
}

void HalvexPanelToggleHitboxButton::mouseExit(const juce::MouseEvent& event)
{
    juce::TextButton::mouseExit(event);
    startHoverFade(0.0f);
}

void HalvexPanelToggleHitboxButton::mouseDown(const juce::MouseEvent& event)
{
    juce::TextButton::mouseDown(event);
    startHoverFade(1.0f);
}

void HalvexPanelToggleHitboxButton::mouseUp(const juce::MouseEvent& event)
{
    // Starts no fade: the highlight holds after release until the pointer leaves.
    juce::TextButton::mouseUp(event);
}

void HalvexPanelToggleHitboxButton::startHoverFade(float target)
{
    // A new fade starts from wherever the previous one stands.
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit(0.0f, 1.0f, target);
    hoverStartMs = juce::Time::getMillisecondCounter();
    hoverAnimating = true;
}

void HalvexPanelToggleHitboxButton::tick(juce::uint32 nowMs)
{
    // At rest a tick costs no repaint.
    if (!hoverAnimating)
        return;

    const juce::uint32 elapsed = halvex::ui::elapsedSince(hoverStartMs, nowMs);
    const float t = juce::jlimit(0.0f, 1.0f, (float)elapsed / (float)hoverFadeMs);
    const float s = halvex::ui::smoothstep(t);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * s;
    if (t >= 1.0f)
    {
        // Linear time t decides the end, and the level is set exactly to the target whatever the
        // easing returned.
        hoverAmount = hoverTo;
        hoverAnimating = false;
    }
    repaint();
}

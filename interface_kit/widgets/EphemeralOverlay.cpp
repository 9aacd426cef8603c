/*
 * Animates an overlay's alpha in rising and falling phases. flash, showPersistent and fadeOut each
 * set the mode, lengths and target, then open a phase through startPhase; a later start simply
 * replaces the running one. The owner's tick turns the time since the phase start into an alpha
 * and picks the next phase from the mode. Painting draws the surface at full strength, as the
 * component's alpha does the fading.
 */
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "interface_kit/look/ElapsedTime.h"

#include "interface_kit/look/PanelRenderer.h"

#include <cmath>

namespace
{
using halvex::ui::elapsedSince;

float clampedLevel(float alpha)
{
    // NaN and infinity become 0, since clamping alone would not reliably remove a NaN.
    return std::isfinite(alpha) ? juce::jlimit(0.0f, 1.0f, alpha) : 0.0f;
}

float phaseProgress(juce::uint32 startMs, juce::uint32 nowMs, int lengthMs)
{
    if (lengthMs <= 0)
        return 1.0f;
    return juce::jlimit(0.0f, 1.0f, (float)elapsedSince(startMs, nowMs) / (float)lengthMs);
}

constexpr int persistentFadeMs = 250;
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks(false, false);
    setVisible(false);
    setAlpha(0.0f);
}

void EphemeralOverlay::flash(int newFadeInMs, int newFadeOutMs, float alpha, int repeats)
{
    flash(newFadeInMs, newFadeOutMs, alpha, repeats, juce::Time::getMillisecondCounter());
}

void EphemeralOverlay::flash(int newFadeInMs, int newFadeOutMs, float alpha, int repeats,
                             juce::uint32 nowMs)
{
    mode = Mode::flash;
    // Lengths and repeats are at least 1, so a zero request still runs one full rise and fall.
    fadeInMs = juce::jmax(1, newFadeInMs);
    fadeOutMs = juce::jmax(1, newFadeOutMs);
    repeatsLeft = juce::jmax(1, repeats);
    targetAlpha = clampedLevel(alpha);
    // The rise begins at zero even if the overlay is showing, so a new flash restarts visibly.
    startPhase(false, 0.0f, nowMs);
    setAlpha(0.0f);
    setVisible(true);
    toFront(false);
    repaint();
}

void EphemeralOverlay::showPersistent(float alpha)
{
    showPersistent(alpha, juce::Time::getMillisecondCounter());
}

void EphemeralOverlay::showPersistent(float alpha, juce::uint32 nowMs)
{
    mode = Mode::persistent;
    fadeInMs = persistentFadeMs;
    // The persistent mode never enters a falling phase; this only fills the field.
    fadeOutMs = 1;
    repeatsLeft = 1;
    targetAlpha = clampedLevel(alpha);
    startPhase(false, 0.0f, nowMs);
    setAlpha(0.0f);
    setVisible(true);
    repaint();
}

void EphemeralOverlay::fadeOut()
{
    fadeOut(juce::Time::getMillisecondCounter());
}

void EphemeralOverlay::fadeOut(juce::uint32 nowMs)
{
    // Already hidden and transparent: starting a fall would make it visible again for nothing.
    if (!isVisible() && getAlpha() <= 0.001f)
        return;
    mode = Mode::fadingOut;
    fadeInMs = 1;
    fadeOutMs = persistentFadeMs;
    targetAlpha = 0.0f;
    repeatsLeft = 1;
    // Falling from the present alpha lets an unfinished rise turn round without a jump.
    startPhase(true, getAlpha(), nowMs);
    setVisible(true);
    repaint();
}

void EphemeralOverlay::startPhase(bool fallingPhase, float startAlpha, juce::uint32 nowMs)
{
    falling = fallingPhase;
    phaseStartAlpha = startAlpha;
    phaseStartMs = nowMs;
}

void EphemeralOverlay::tick(juce::uint32 nowMs)
{
    if (!isVisible() && getAlpha() <= 0.001f)
        return;

    if (!falling)
    {
        const auto t = phaseProgress(phaseStartMs, nowMs, fadeInMs);
        // With target 0.2 and a 50 ms rise, 25 ms gives 0.1.
        setAlpha(phaseStartAlpha + (targetAlpha - phaseStartAlpha) * t);
        if (t >= 1.0f)
        {
            if (mode == Mode::flash)
            {
                // The fall is timed from this tick, not from the rise's nominal end, so a late
                // tick lengthens the flash but skips no phase.
                startPhase(true, targetAlpha, nowMs);
            }
            else if (mode == Mode::persistent)
            {
                // The rise is over: with the start level at the target every
                // later tick keeps the target, however much time passes.
                phaseStartAlpha = targetAlpha;
                setAlpha(targetAlpha);
            }
        }
    }
    else
    {
        const auto t = phaseProgress(phaseStartMs, nowMs, fadeOutMs);
        setAlpha((1.0f - t) * phaseStartAlpha);
        if (t >= 1.0f)
        {
            // The counter drops only in flash mode, after each complete fall: with 2 repeats the
            // first fall leaves 1 and rises again, the second leaves 0 and hides.
            if (mode == Mode::flash && --repeatsLeft > 0)
            {
                startPhase(false, 0.0f, nowMs);
                setAlpha(0.0f);
            }
            else
            {
                setAlpha(0.0f);
                setVisible(false);
            }
        }
    }
    // setAlpha and setVisible repaint when, and only when, something changed.
}

void EphemeralOverlay::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool allCorners = roundTopLeft && roundTopRight && roundBottomRight && roundBottomLeft;
    const bool anyCorner = roundTopLeft || roundTopRight || roundBottomRight || roundBottomLeft;

    // The panel renderer takes one radius for the whole card, so a shape with any square corner
    // uses the flat fill below.
    if (usePanelStyle && cornerRadius > 0.0f && allCorners)
    {
        auto style = halvex::ui::defaultPanelStyle();
        style.cornerRadius = cornerRadius;
        halvex::ui::drawPanel(g, bounds, style);
        return;
    }

    g.setColour(fillColour);
    if (cornerRadius <= 0.0f || !anyCorner)
    {
        g.fillRect(bounds);
        return;
    }

    juce::Path shape;
    shape.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                              cornerRadius, cornerRadius, roundTopLeft, roundTopRight,
                              roundBottomLeft, roundBottomRight);
    g.fillPath(shape);
}

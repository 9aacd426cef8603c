/*
 * Smooths a polled level into a bar that rises fast, holds its peak briefly and then falls slowly.
 * On each tick the source reading is cleaned, gated for silence, held or eased into shown, and a
 * repaint is requested only when the picture would change noticeably. paint reads shown alone, so
 * it never calls the sources.
 */
#include "interface_kit/widgets/SimpleVUMeter.h"
#include "interface_kit/look/ElapsedTime.h"

#include "interface_kit/look/Palette.h"

#include <cmath>

namespace
{
constexpr float silence = 0.0005f;
// Several quiet ticks in a row are required, so one low reading between two louder ones does not
// count as silence.
constexpr int quietTicksForSilence = 3;
constexpr float peakHoldSeconds = 0.1f;
constexpr double riseSeconds = 0.04;
constexpr double fallSeconds = 0.42;
constexpr float maxRisePerSecond = 24.0f;
constexpr float maxFallPerSecond = 5.0f;
constexpr float cornerRadius = 3.0f;
} // namespace

SimpleVUMeter::SimpleVUMeter() : lastTickMs(juce::Time::getMillisecondCounter())
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void SimpleVUMeter::setSources(std::function<float()> level, std::function<bool()> active)
{
    levelSource = std::move(level);
    activeSource = std::move(active);
    lastTickMs = juce::Time::getMillisecondCounter();
    // Starting with the count full lets the first quiet reading of an inactive source go straight
    // to 0.
    quietTicks = quietTicksForSilence;
    target = shown = holdSeconds = 0.0f;
    // No real level is negative, so -1 forces a repaint at the next tick that reaches the
    // comparison.
    lastPainted = -1.0f;
    repaintOnMessageThread();
}

void SimpleVUMeter::clearSources()
{
    levelSource = nullptr;
    activeSource = nullptr;
    target = shown = holdSeconds = 0.0f;
    lastPainted = -1.0f;
    lastTickMs = 0;
    quietTicks = quietTicksForSilence;
    repaintOnMessageThread();
}

void SimpleVUMeter::repaintOnMessageThread()
{
    // The sources may be set or cleared on another thread, where a component must not be
    // repainted.
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
}

void SimpleVUMeter::tick()
{
    tick(juce::Time::getMillisecondCounter());
}

void SimpleVUMeter::tick(juce::uint32 nowMs)
{
    if (!levelSource)
        return;

    if (!isVisible())
    {
        // Keeping the clock current while hidden stops the hidden time from counting as one long
        // step later.
        lastTickMs = nowMs;
        return;
    }

    float dt = 1.0f / 60.0f;
    if (lastTickMs != 0)
    {
        dt = (float)halvex::ui::elapsedSince(lastTickMs, nowMs) * 0.001f;
    }
    lastTickMs = nowMs;
    // The cap limits a late tick to a quarter of a second of movement.
    dt = juce::jlimit(0.0f, 0.25f, dt);

    float v = levelSource();
    if (!std::isfinite(v) || v < 0.0f)
        v = 0.0f;
    else if (v > 1.0f)
        v = 1.0f;

    if (activeSource && !activeSource() && v <= silence)
    {
        quietTicks = juce::jmin(quietTicks + 1, quietTicksForSilence);
        if (quietTicks == quietTicksForSilence)
            v = 0.0f;
    }
    else
    {
        quietTicks = 0;
    }

    target = v;

    if (v >= shown)
    {
        holdSeconds = peakHoldSeconds;
    }
    else if (holdSeconds > 0.0f)
    {
        // While the hold lasts, a lower reading is replaced by the shown level, which freezes the
        // bar for 0.1 s after the last reading that matched or passed it.
        target = v = shown;
        holdSeconds = juce::jmax(holdSeconds - dt, 0.0f);
    }

    const double tau = v > shown ? riseSeconds : fallSeconds;
    // The exponential step makes the motion depend on elapsed time, not on tick rate. A rise over
    // 1/60 s covers 1 - exp(-0.0167 / 0.04), about 34 % of the gap.
    double k = 1.0 - std::exp(-(double)dt / tau);
    k = std::isfinite(k) ? juce::jlimit(0.0, 1.0, k) : 1.0;
    float a = shown + (v - shown) * (float)k;

    // Limits the slope for short steps: a jump from 0 to 1 over 1 ms would move 0.0247 and is held
    // to 0.024.
    if (a - shown > maxRisePerSecond * dt)
        a = shown + maxRisePerSecond * dt;
    else if (shown - a > maxFallPerSecond * dt)
        a = shown - maxFallPerSecond * dt;

    shown = std::isfinite(a) ? juce::jlimit(0.0f, 1.0f, a) : 0.0f;

    // paint omits the bar at or below silence, so crossing that level needs a repaint even when
    // the change is under 0.002.
    const bool crossed = (shown <= silence) != (lastPainted <= silence);
    if (crossed || std::abs(shown - lastPainted) >= 0.002f)
    {
        lastPainted = shown;
        repaint();
    }
}

bool SimpleVUMeter::hitTest(int, int)
{
    return false;
}

void SimpleVUMeter::paint(juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();

    g.setColour(halvex::ui::palette::panel);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, cornerRadius);

    const float level = juce::jmin(shown, 1.0f);
    if (level < 0.0f || level <= silence)
        return;
    const float m = h * level;
    if (m <= 0.5f)
        return;

    // Opacity follows a smooth curve from 0.18 upwards: level 0.5 gives 0.18 + 0.82 * 0.5 = 0.59,
    // and level 1 gives 1.
    const float opacity =
        juce::jlimit(0.0f, 1.0f, 0.18f + 0.82f * (3.0f - 2.0f * level) * level * level);
    const auto red = juce::Colour(0xffc01c2cu).withAlpha(opacity);
    const auto white = juce::Colour(0xffffffffu).withAlpha(opacity);
    const float span = juce::jmax(h, 1.0f);

    // A bar that reaches the top 24 px turns red at its tip.
    juce::ColourGradient gradient(red, w * 0.5f, 0.0f, white, w * 0.5f, h, false);
    // The stops are pixel distances from the top of the component, not of the bar, so a low bar
    // stays white. At a height of 200 they lie at 0.04 and 0.12.
    gradient.addColour(juce::jlimit(0.0, 1.0, 8.0 / span), red);
    gradient.addColour(juce::jlimit(0.0, 1.0, 24.0 / span), white);

    const juce::Rectangle<float> bar(0.0f, h - m, w, m);
    juce::Graphics::ScopedSaveState save(g);
    g.reduceClipRegion(bar.getSmallestIntegerContainer());
    g.setGradientFill(gradient);
    g.fillRoundedRectangle(bar, cornerRadius);
}

/*
 * A pill that shows and edits a delay in milliseconds, in steps of 0.01. Drag, wheel and reset
 * edits pass through setValueMs, which reports changes to onValueChange between a gesture begin
 * and its end. The owner's regular calls to tick run the hover fade, close a wheel gesture that
 * has gone idle and poll getValue for changes made elsewhere. Polling pauses while a gesture is
 * open, so the source cannot pull the value away from the user's hand.
 */
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/look/ElapsedTime.h"
#include "interface_kit/look/FittedText.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"

#include <cmath>

namespace
{
constexpr float hoverFadeMs = 250.0f;
constexpr juce::uint32 syncIntervalMs = 33;

using halvex::ui::elapsedSince;
} // namespace

MsDelayForPhaseControl::MsDelayForPhaseControl()
{
    setOpaque(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void MsDelayForPhaseControl::setCallbacks(std::function<float()> getValueFn,
                                          std::function<void(float)> onChangeFn,
                                          std::function<void()> onBeginFn,
                                          std::function<void()> onEndFn)
{
    getValue = std::move(getValueFn);
    onValueChange = std::move(onChangeFn);
    onGestureBegin = std::move(onBeginFn);
    onGestureEnd = std::move(onEndFn);
    if (getValue)
        valueMs = constrainDelayMs(getValue());
    repaint();
}

float MsDelayForPhaseControl::constrainDelayMs(float x)
{
    // Rounds to hundredths: 1.234, if within range, becomes 123.4, then 123, then 1.23. Infinities
    // are clamped to an end of the range, but NaN passes the clamp and becomes 0 below.
    const float v = std::roundf(juce::jlimit(0.0f, maxDelayMs, x) * 100.0f) * 0.01f;
    // Adding zero turns a -0 input into 0, which would otherwise read "-0.00ms".
    return std::isfinite(v) ? v + 0.0f : 0.0f;
}

void MsDelayForPhaseControl::setValueMs(float x)
{
    const float v = constrainDelayMs(x);
    if (std::abs(v - valueMs) <= 1.0e-6f)
        return;
    valueMs = v;
    if (onValueChange)
        onValueChange(v);
    repaint();
}

void MsDelayForPhaseControl::startHoverFade(float targetAmount)
{
    // Starts from the level reached so far, so a reversal in mid-fade does not jump: from 0.4 down
    // to 0, half the fade time gives 0.2.
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit(0.0f, 1.0f, targetAmount);
    hoverStartMs = juce::Time::getMillisecondCounter();
    hoverAnimating = true;
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    // Pairs the begin already sent when the control is destroyed mid-gesture. What onGestureEnd
    // uses must therefore still exist at this point.
    endOpenGesture();
}

void MsDelayForPhaseControl::endOpenGesture()
{
    if (!dragging && !wheelGestureOpen)
        return;
    // Cleared before the callback, so a nested call finds nothing open and the end is sent once.
    dragging = false;
    wheelGestureOpen = false;
    endGesture();
    repaint();
}

void MsDelayForPhaseControl::beginGesture()
{
    if (onGestureBegin)
        onGestureBegin();
}

void MsDelayForPhaseControl::endGesture()
{
    if (onGestureEnd)
        onGestureEnd();
}

void MsDelayForPhaseControl::resetToZero()
{
    beginGesture();
    setValueMs(0.0f);
    endGesture();
}

void MsDelayForPhaseControl::tick(juce::uint32 nowMs)
{
    if (hoverAnimating)
    {
        const float t =
            juce::jlimit(0.0f, 1.0f, (float)elapsedSince(hoverStartMs, nowMs) / hoverFadeMs);
        const float s = halvex::ui::smoothstep(t);
        hoverAmount = hoverFrom + (hoverTo - hoverFrom) * s;
        if (t >= 1.0f)
        {
            hoverAmount = hoverTo;
            hoverAnimating = false;
        }
        repaint();
    }

    // The wheel has no release event, so its gesture ends after more than wheelIdleMs without
    // movement.
    if (wheelGestureOpen && elapsedSince(lastWheelMs, nowMs) > (juce::uint32)wheelIdleMs)
    {
        wheelGestureOpen = false;
        endGesture();
    }

    if (!dragging && !wheelGestureOpen && getValue &&
        elapsedSince(lastSyncMs, nowMs) >= syncIntervalMs)
    {
        lastSyncMs = nowMs;
        const float v = constrainDelayMs(getValue());
        if (std::abs(v - valueMs) > 0.0005f)
        {
            // Written directly, not through setValueMs, so a value read from the source is not
            // sent back to it as an edit.
            valueMs = v;
            repaint();
        }
    }
}

bool MsDelayForPhaseControl::hitTest(int x, int y)
{
    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

void MsDelayForPhaseControl::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    startHoverFade(1.0f);
}

void MsDelayForPhaseControl::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    startHoverFade(0.0f);
}

void MsDelayForPhaseControl::mouseDown(const juce::MouseEvent& e)
{
    // Closes the wheel's gesture before a drag or reset opens its own, which keeps begins and ends
    // paired.
    if (wheelGestureOpen)
    {
        wheelGestureOpen = false;
        endGesture();
    }

    if (getValue)
        valueMs = constrainDelayMs(getValue());

    // Dragging stays false on this path, so the moves and release that follow do nothing. A value
    // already at zero sends no gesture.
    if (e.mods.isAltDown())
    {
        if (!onValueChange)
            return;
        if (std::abs(valueMs) > 1.0e-6f)
        {
            resetToZero();
            return;
        }
        valueMs = 0.0f;
        repaint();
        return;
    }

    dragStartValue = valueMs;
    dragStartY = e.getPosition().y;
    dragExtentInUse = e.mods.isShiftDown() ? dragExtentShift : dragExtent;
    dragging = true;
    beginGesture();
    repaint();
}

void MsDelayForPhaseControl::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging)
        return;
    const float extent = (float)juce::jmax(1, dragExtentInUse);
    // Measured from the press point, not from the last event, so rounding does not add up. With an
    // extent of 500, 250 pixels up adds half of maxDelayMs, as far as the limit allows.
    setValueMs(dragStartValue + (float)(dragStartY - e.getPosition().y) * maxDelayMs / extent);
}

void MsDelayForPhaseControl::mouseUp(const juce::MouseEvent&)
{
    if (!dragging)
        return;
    dragging = false;
    // Sent even if the last move already reported this value, and before the end so that it
    // belongs to the gesture.
    if (onValueChange)
        onValueChange(constrainDelayMs(valueMs));
    endGesture();
    repaint();
}

void MsDelayForPhaseControl::mouseWheelMove(const juce::MouseEvent& e,
                                            const juce::MouseWheelDetails& wheel)
{
    // The drag already holds a gesture open; a second one would not pair.
    if (!onValueChange || dragging)
        return;

    float direction = wheel.deltaY >= 0.0f ? 1.0f : -1.0f;
    if (wheel.isReversed)
        direction = -direction;

    if (!wheelGestureOpen)
    {
        wheelGestureOpen = true;
        // Fixed when the gesture opens; pressing Shift later counts from the next gesture on.
        wheelExtentInUse = e.mods.isShiftDown() ? dragExtentShift : dragExtent;
        beginGesture();
    }

    lastWheelMs = juce::Time::getMillisecondCounter();
    const float extent = (float)juce::jmax(1, wheelExtentInUse);
    setValueMs(valueMs + direction * maxDelayMs / extent);
}

void MsDelayForPhaseControl::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!onValueChange)
        return;
    // The framework calls this after the second release, so the drag's gesture is over and the
    // reset sends its own pair.
    resetToZero();
}

void MsDelayForPhaseControl::paint(juce::Graphics& g)
{
    // Rounded like the text, so the zero colours go with a reading of 0.00ms.
    const float shownMs = std::roundf(valueMs * 100.0f) * 0.01f + 0.0f;
    const bool zero = std::abs(shownMs) <= 1.0e-6f;

    namespace palette = halvex::ui::palette;
    const auto base = zero ? palette::panel : palette::light;
    const auto hover = zero ? palette::surface : palette::white;
    auto fill = base.interpolatedWith(hover, juce::jlimit(0.0f, 1.0f, hoverAmount));
    auto textColour = zero ? palette::white : palette::black;
    if (dragging)
    {
        fill = palette::surface;
        textColour = palette::white;
    }

    g.setColour(fill);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 12.0f);

    halvex::ui::preloadEmbeddedTypefaces();
    g.setFont(juce::Font(halvex::ui::montserratFont(15.0f)));
    g.setColour(textColour);
    // Clear of the pill's rounded ends.
    halvex::ui::drawTextToFit(g, juce::String(shownMs, 2) + "ms",
                              getLocalBounds().toFloat().reduced(4.0f, 0.0f),
                              juce::Justification::centred);
}

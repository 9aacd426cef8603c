/*
 * Implements a text button whose look follows one hover level between 0 and 1. Mouse events start
 * a fade, which records its start level, target and start time; the timer then steps the level and
 * repaints until the target is reached. Painting derives fill, text colour and outline from that
 * level and the public style fields, not from the framework's highlight flags. Right-button
 * presses go to the callback and bypass the base class for both press and release.
 */
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/look/AlphaByte.h"
#include "interface_kit/look/ElapsedTime.h"

#include "interface_kit/look/Palette.h"

#include <cmath>

namespace
{
namespace palette = halvex::ui::palette;

using halvex::ui::elapsedSince;

float unitClamp(float value)
{
    return juce::jlimit(0.0f, 1.0f, value);
}

// Perceived brightness, alpha ignored; bright above 0.65.
bool isBright(juce::Colour colour)
{
    // Channel weights add up to 1, so a grey is judged by its own level: 166 of 255 counts as
    // bright, 165 does not.
    const auto r = (double)colour.getRed() / 255.0;
    const auto g = (double)colour.getGreen() / 255.0;
    const auto b = (double)colour.getBlue() / 255.0;
    return std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) > 0.65;
}

juce::Path shapePath(float x, float y, float w, float h, float corner, const BarButton& button)
{
    juce::Path path;
    const bool anyCorner = button.roundTopLeft || button.roundTopRight || button.roundBottomLeft ||
                           button.roundBottomRight;
    // The path call takes bottom left before bottom right, the reverse of setRoundedCorners.
    if (corner > 0.0f && anyCorner)
        path.addRoundedRectangle(x, y, w, h, corner, corner, button.roundTopLeft,
                                 button.roundTopRight, button.roundBottomLeft,
                                 button.roundBottomRight);
    else
        path.addRectangle(x, y, w, h);
    return path;
}

} // namespace

BarButton::BarButton(const juce::String& name, const juce::Font& buttonFont)
    : juce::Button(name), font(buttonFont)
{
}

BarButton::~BarButton()
{
    stopTimer();
}

void BarButton::setRoundedCorners(bool topLeft, bool topRight, bool bottomRight, bool bottomLeft)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomRight = bottomRight;
    roundBottomLeft = bottomLeft;
    repaint();
}

void BarButton::setAutoContrastText(bool shouldAutoContrast)
{
    autoContrastText = shouldAutoContrast;
    repaint();
}

void BarButton::disableHoverOutline()
{
    hoverOutline = false;
    repaint();
}

void BarButton::setActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;
    // Shows only in the outline style, where it selects the cream text just as the toggle state
    // does.
    active = shouldBeActive;
    repaint();
}

bool BarButton::isMenuHoverLocked() const
{
    return static_cast<bool>(getProperties().getWithDefault("menuHoverLock", false));
}

void BarButton::startHoverFade(float target)
{
    startHoverFade(target, juce::Time::getMillisecondCounter());
}

void BarButton::startHoverFade(float target, juce::uint32 nowMs)
{
    // While the lock property is set, every fade heads for full, whatever the caller asked for.
    if (isMenuHoverLocked())
        target = 1.0f;
    // Starting from the current level avoids a jump when a fade is interrupted. The length stays
    // 250 ms even if only part of the way is left.
    hoverFrom = hoverValue;
    hoverTo = unitClamp(target);
    hoverStartMs = nowMs;
    startTimer(hoverTimerMs);
}

void BarButton::stopHoverFade()
{
    // Drops the level to zero at once, without consulting the menu lock.
    stopTimer();
    hoverValue = 0.0f;
    hoverFrom = 0.0f;
    hoverTo = 0.0f;
    repaint();
}

void BarButton::stepHoverFade(juce::uint32 nowMs)
{
    // A fade from 0 to 1 stands at 0.4 after 100 ms; a late step is clamped to the end instead of
    // overshooting.
    const auto t = unitClamp((float)elapsedSince(hoverStartMs, nowMs) / (float)hoverFadeMs);
    hoverValue = hoverFrom + (hoverTo - hoverFrom) * t;
    if (t >= 1.0f)
    {
        hoverValue = hoverTo;
        stopTimer();
    }
    repaint();
}

void BarButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::Button::mouseEnter(e);
    startHoverFade(1.0f);
}

void BarButton::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    // Under the lock the level is left alone, so a fade already rising runs on to its end.
    if (!isMenuHoverLocked())
        startHoverFade(0.0f);
}

void BarButton::mouseDown(const juce::MouseEvent& e)
{
    startHoverFade(1.0f);
    if (e.mods.isRightButtonDown())
    {
        // The base class never sees this press, so it cannot turn into a click; the flag tells
        // mouseUp to swallow the matching release.
        rightClickPending = true;
        if (onRightClick)
            onRightClick(e);
        return;
    }
    rightClickPending = false;
    juce::Button::mouseDown(e);
}

void BarButton::mouseUp(const juce::MouseEvent& e)
{
    if (rightClickPending)
    {
        rightClickPending = false;
        return;
    }
    juce::Button::mouseUp(e);
}

bool BarButton::keyPressed(const juce::KeyPress&)
{
    // Unhandled keys travel on to the parent, and Return does not trigger the button.
    return false;
}

void BarButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto body = shapePath(0.0f, 0.0f, w, h, cornerRadius, *this);

    juce::Colour fill;
    juce::Colour textColour;

    if (filledStyle)
    {
        const auto base = useCustomColours ? customBackground : palette::panel;
        const auto ownText = useCustomColours ? customText : palette::white;
        const bool shortcutRole = accentStyle &&
                                  getProperties()["role"].toString().equalsIgnoreCase("shortcut") &&
                                  base.getARGB() == palette::accent.getARGB();

        juce::Colour hover;
        // Here the base already is the accent colour, so fading towards the accent would show no
        // change.
        if (shortcutRole)
            hover = palette::accentLight;
        else if (accentStyle)
            hover = palette::accent;
        else if (isBright(base))
            hover = palette::white;
        else
            hover = palette::surface;

        fill = base.interpolatedWith(hover, unitClamp(hoverValue));
        g.setColour(fill);
        g.fillPath(body);

        // Fixed light text wins over automatic contrast. The contrast is measured on the faded
        // fill, so the text can switch between black and white partway through a fade.
        if (alwaysLightText)
            textColour = palette::white;
        else if (autoContrastText && !shortcutRole)
            textColour = isBright(fill) ? palette::black : palette::white;
        else
            textColour = ownText;
    }
    else
    {
        const bool enabled = isEnabled();
        const auto hover = enabled ? unitClamp(hoverValue) : 0.0f;

        // Without outlineHoverFill the fill stays constant and hovering shows through the outline
        // below.
        fill = outlineHoverFill ? palette::track.interpolatedWith(palette::surface, hover)
                                : palette::surface;
        g.setColour(fill);
        g.fillPath(body);

        if (!enabled)
            textColour = palette::ink;
        else
            textColour =
                (alwaysLightText || active || getToggleState()) ? palette::cream : palette::ink;
    }

    const auto inset = (float)textInset;
    g.setFont(font);
    g.setColour(textColour);
    // The inset comes off both sides: width 100 with inset 12 leaves 76. The clamps give zero
    // width, not a negative one, on a narrow button.
    g.drawText(getButtonText(),
               juce::Rectangle<float>(inset, 0.0f,
                                      juce::jmax(0.0f, juce::jmax(0.0f, w - inset) - inset), h),
               textJustification, true);

    if (!filledStyle && !outlineHoverFill && hoverOutline && hoverValue > 0.001f)
    {
        auto outline = palette::white;
        if (autoContrastText)
            outline = isBright(fill) ? palette::black : palette::white;
        g.setColour(outline.withAlpha(halvex::ui::alphaByte(hoverValue)));
        // Half a pixel of inset keeps the one-pixel stroke inside the bounds; the radius shrinks
        // equally, 12 to 11.5, so the corners stay parallel to the body.
        g.strokePath(shapePath(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f),
                               juce::jmax(cornerRadius - 0.5f, 0.0f), *this),
                     juce::PathStrokeType(1.0f, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded));
    }
}

void BarButton::timerCallback()
{
    if (!isShowing())
    {
        // A hidden button stops its timer and keeps the level it had until another fade starts.
        stopTimer();
        return;
    }
    stepHoverFade(juce::Time::getMillisecondCounter());
}

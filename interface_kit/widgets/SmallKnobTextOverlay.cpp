/*
 * Cross-fades a knob's caption with its value text through a small state machine. beginDrag shows
 * the value at once, endDrag starts the hold, and tick moves on from the hold through the fade to
 * idle. The owner must report the start, the changes and the end of a drag, since nothing here
 * listens to the slider.
 */
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "interface_kit/look/ElapsedTime.h"
#include "interface_kit/look/FittedText.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"

namespace
{
using halvex::ui::elapsedSince;
} // namespace

SmallKnobTextOverlay::SmallKnobTextOverlay()
{
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
}

void SmallKnobTextOverlay::beginDrag()
{
    // Valid from any state: a new drag during the hold or the fade brings the value back at full
    // opacity.
    state = State::dragging;
    valueAlpha = 1.0f;
    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::refreshText()
{
    if (state != State::dragging)
        return;
    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::endDrag(juce::uint32 nowMs)
{
    // A release without a drag is ignored, so it cannot bring up the value or restart the hold.
    if (state != State::dragging)
        return;
    releaseMs = nowMs;
    state = State::released;
    valueText = getValueText();
    valueAlpha = 1.0f;
    repaint();
}

void SmallKnobTextOverlay::tick(juce::uint32 nowMs)
{
    if (state == State::released)
    {
        if (elapsedSince(releaseMs, nowMs) < holdMs)
            return;
        // There is no return after this, so the same tick runs the first fade step, with no time
        // elapsed and the opacity unchanged.
        fadeStartAlpha = valueAlpha;
        state = State::fading;
        fadeStartMs = nowMs;
    }

    if (state == State::fading)
    {
        const auto t =
            juce::jlimit(0.0f, 1.0f, (float)elapsedSince(fadeStartMs, nowMs) / (float)fadeMs);
        // Linear over fadeMs: after 125 of 250 ms, a start of 1 has fallen to 0.5.
        valueAlpha = fadeStartAlpha * (1.0f - t);
        if (t >= 1.0f)
        {
            state = State::idle;
            valueAlpha = 0.0f;
        }
        repaint();
    }
}

juce::String SmallKnobTextOverlay::getValueText() const
{
    // The safe pointer turns null when the slider is deleted, and the text is then empty.
    if (slider == nullptr)
        return {};

    const auto value = slider->getValue();
    if (percentMode)
        return juce::String(juce::roundToInt(value)) + "%";

    // The slider's own formatter takes precedence over plain rounding. Its text gets the unit only
    // if it lacks one, and an off setting is shown without a unit.
    if (slider->textFromValueFunction)
    {
        const auto text = slider->textFromValueFunction(value).trim();
        if (text.equalsIgnoreCase("off"))
            return "OFF";
        if (text.endsWithIgnoreCase("hz"))
            return text;
        return text + "hz";
    }

    return juce::String(juce::roundToInt(value)) + "hz";
}

void SmallKnobTextOverlay::paint(juce::Graphics& g)
{
    halvex::ui::preloadEmbeddedTypefaces();
    g.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));

    const auto bounds = getLocalBounds();
    const auto a = valueAlpha;

    const auto captionOpacity = juce::jlimit(0.0f, 1.0f, 1.0f - a);
    if (captionOpacity > 0.001f)
    {
        g.setColour(halvex::ui::palette::white.withAlpha(captionOpacity));
        halvex::ui::drawTextToFit(g, caption, bounds.toFloat(), juce::Justification::centred);
    }

    const auto valueOpacity = juce::jlimit(0.0f, 1.0f, a);
    if (valueOpacity > 0.001f)
    {
        g.setColour(halvex::ui::palette::white.withAlpha(valueOpacity));
        // Falls back to the live value when no text has been captured yet.
        halvex::ui::drawTextToFit(g, valueText.isEmpty() ? getValueText() : valueText,
                                  bounds.toFloat(), juce::Justification::centred);
    }
}

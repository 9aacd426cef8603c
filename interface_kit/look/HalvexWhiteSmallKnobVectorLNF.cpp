/*
 * Draws a rotary slider as a filled circle with a small dot inside it, turning the slider's
 * proportion into the dot's angle.
 */
#include "interface_kit/look/HalvexWhiteSmallKnobVectorLNF.h"

#include "interface_kit/look/Palette.h"

#include <algorithm>
#include <cmath>

HalvexWhiteSmallKnobVectorLNF halvex::ui::whiteSmallKnobLookAndFeel;

void HalvexWhiteSmallKnobVectorLNF::drawRotarySlider(juce::Graphics& g, int x, int y, int width,
                                                     int height, float proportion, float startAngle,
                                                     float endAngle, juce::Slider&)
{
    // The shorter side sets the diameter, so the disc stays round and centred in oblong bounds.
    const float d = (float)std::min(width, height);
    const float cx = (float)x + (float)width * 0.5f;
    const float cy = (float)y + (float)height * 0.5f;
    const float r = d * 0.5f;

    g.setColour(halvex::ui::palette::light);
    g.fillEllipse(cx - r, cy - r, d, d);

    // Centred on the middle of the range so that it always points up there,
    // whatever angles the knob was given.
    const float a = startAngle + proportion * (endAngle - startAngle) -
                    (startAngle + endAngle) * 0.5f - juce::MathConstants<float>::halfPi;
    const float t = r / 8.0f;
    // At proportion 0.5 the angle is minus a quarter turn, which puts the dot at cy - 0.625r. Its
    // outer edge reaches 0.75r, inside the disc.
    const float dotX = cx + std::cos(a) * 0.625f * r;
    const float dotY = cy + std::sin(a) * 0.625f * r;

    g.setColour(halvex::ui::palette::panel);
    g.fillEllipse(dotX - t, dotY - t, 2.0f * t, 2.0f * t);
}

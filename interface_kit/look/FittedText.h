#pragma once

#include <juce_graphics/juce_graphics.h>

// One-line texts that must show whole in a fixed box (values of faders, knobs
// and the delay control): squeezed, then made smaller, never cut.
namespace halvex::ui
{
constexpr float minimumTextSqueeze = 0.8f;

// The font itself when the text fits width; else the font squeezed
// horizontally as far as minimumSqueeze, and then smaller as well.
juce::Font fontToFit(const juce::Font& font, const juce::String& text, float width,
                     float minimumSqueeze = minimumTextSqueeze);

// Draws text on one line in area with the graphics' current font, made to fit.
void drawTextToFit(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                   juce::Justification justification, float minimumSqueeze = minimumTextSqueeze);
} // namespace halvex::ui

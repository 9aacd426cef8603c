#pragma once

#include "interface_kit/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace HvxDialog
{
// Width of the text on one line: its glyphs' box without whitespace, rounded up.
int measureTextWidth(const juce::String& text, const juce::Font& font);

// What every dialog content shares: the header row with the maker and the
// title, and the filled accent buttons.
namespace header
{
inline const juce::String headerText{"Halvex  |"};

void styleHeaderLabel(juce::Label& label);
void styleTitleLabel(juce::Label& label, const juce::String& title);

// Lays the row out along the top of a content of the given width, in a top
// band of topHeight pixels.
void layoutHeaderRow(juce::Label& headerLabel, juce::Label& titleLabel, int width, int topHeight);

// The centred white message under the header row.
void styleMessageLabel(juce::Label& label, const juce::String& message);

juce::Font buttonFont();
void styleButton(BarButton& button);

// The button row near the bottom of a content: the y it sits at, and one
// button centred or two side by side.
int buttonRowY(int height);
void layoutButtonPair(BarButton& first, BarButton& second, int width, int height);
void layoutSingleButton(BarButton& button, int width, int height);
} // namespace header
} // namespace HvxDialog

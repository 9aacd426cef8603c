#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The row along the top of every dialog content: the maker, then the title.
namespace HvxDialog
{
inline const juce::String headerText{"Halvex  |"};

void styleHeaderLabel(juce::Label& label);
void styleTitleLabel(juce::Label& label, const juce::String& title);

// Lays the row out along the top of a content of the given width, in a top
// band of topHeight pixels; the maker's label is as wide as its text plus 10.
void layoutHeaderRow(juce::Label& headerLabel, juce::Label& titleLabel, int width, int topHeight);
} // namespace HvxDialog

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's base look-and-feel: the framework's V4 look with every font
// drawn in one of the four embedded typefaces.
class HvxGlobalLNF : public juce::LookAndFeel_V4
{
public:
    HvxGlobalLNF() = default;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
};

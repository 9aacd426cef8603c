#pragma once

#include "interface_kit/look/Fonts.h"

// The face of every text button in the window, at a given height.
inline juce::Font barFont(float height)
{
    return juce::Font(halvex::ui::montserratFont(height));
}

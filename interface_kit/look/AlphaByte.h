#pragma once

#include <juce_core/juce_core.h>

namespace halvex::ui
{
// An opacity 0..1 as a colour's alpha byte, with exact ends.
inline juce::uint8 alphaByte(float value)
{
    if (value <= 0.0f)
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(juce::roundToInt(255.0f * value));
}
} // namespace halvex::ui

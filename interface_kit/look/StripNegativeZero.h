#pragma once

#include <juce_core/juce_core.h>

namespace halvex::ui
{
// Value texts of a gain that rounds to zero read "-0.00 dB"; this drops the
// sign when every digit of the number is a zero.
juce::String stripNegativeZero(const juce::String& text);
} // namespace halvex::ui

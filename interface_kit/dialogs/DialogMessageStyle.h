#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace HvxDialog
{
// The centred white message under the header row.
void styleMessageLabel(juce::Label& label, const juce::String& message);
} // namespace HvxDialog

#pragma once

#include "interface_kit/widgets/BarButton.h"

namespace HvxDialog
{
// The font and look of every dialog button: filled accent, light text.
juce::Font dialogButtonFont();
void styleDialogButton(BarButton& button);
} // namespace HvxDialog

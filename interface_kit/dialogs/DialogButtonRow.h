#pragma once

#include "interface_kit/widgets/BarButton.h"

// The button row near the bottom of a dialog content: one button centred or
// two side by side.
namespace HvxDialog
{
int buttonRowY(int contentHeight);
void layoutButtonPair(BarButton& first, BarButton& second, int width, int height);
void layoutSingleButton(BarButton& button, int width, int height);
} // namespace HvxDialog

/*
 * Places dialog buttons from the content's size alone, sharing one row height for single buttons
 * and pairs.
 */
#include "interface_kit/dialogs/DialogButtonRow.h"

namespace HvxDialog
{
namespace
{
constexpr int buttonWidth = 128;
constexpr int buttonHeight = 32;
// Two 128-pixel buttons and a 20-pixel gap; the stride is one button plus that gap.
constexpr int buttonPairWidth = 276;
constexpr int buttonStride = 148;
constexpr int buttonRowFromBottom = 54;
} // namespace

int buttonRowY(int contentHeight)
{
    return contentHeight - buttonRowFromBottom;
}

void layoutButtonPair(BarButton& first, BarButton& second, int width, int height)
{
    // At width 480 the buttons start at 102 and 250, leaving 102 pixels on each side.
    const auto x0 = (width - buttonPairWidth) / 2;
    first.setBounds(x0, buttonRowY(height), buttonWidth, buttonHeight);
    second.setBounds(x0 + buttonStride, buttonRowY(height), buttonWidth, buttonHeight);
}

void layoutSingleButton(BarButton& button, int width, int height)
{
    button.setBounds((width - buttonWidth) / 2, buttonRowY(height), buttonWidth, buttonHeight);
}
} // namespace HvxDialog

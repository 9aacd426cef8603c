/*
 * Gives dialog buttons a shared font and look; styling only sets flags, and the caller handles
 * layout.
 */
#include "interface_kit/dialogs/DialogButtonStyle.h"

#include "interface_kit/look/Fonts.h"

namespace HvxDialog
{
juce::Font dialogButtonFont()
{
    return juce::Font(halvex::ui::montserratFont(16.0f));
}

void styleDialogButton(BarButton& button)
{
    button.filledStyle = true;
    button.accentStyle = true;
    button.alwaysLightText = true;
}
} // namespace HvxDialog

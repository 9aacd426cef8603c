/*
 * Lets onReturn, when set, replace the base class's handling of Return.
 */
#include "interface_kit/dialogs/HvxDialogTextEditor.h"

namespace HvxDialog
{
void HvxDialogTextEditor::returnPressed()
{
    if (onReturn)
        onReturn();
    else
        juce::TextEditor::returnPressed();
}
} // namespace HvxDialog

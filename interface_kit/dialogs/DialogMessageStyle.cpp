/*
 * Styles a label as a dialog's message, setting the text last so that a label which lays itself
 * out on a text change uses the final font.
 */
#include "interface_kit/dialogs/DialogMessageStyle.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"

namespace HvxDialog
{
void styleMessageLabel(juce::Label& label, const juce::String& message)
{
    label.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));
    label.setColour(juce::Label::textColourId, halvex::ui::palette::white);
    label.setJustificationType(juce::Justification::centred);
    label.setText(message, juce::dontSendNotification);
}
} // namespace HvxDialog

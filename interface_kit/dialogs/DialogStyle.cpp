#include "interface_kit/dialogs/DialogStyle.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"

#include <cmath>

namespace HvxDialog
{
int measureTextWidth(const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    return (int)std::ceil(glyphs.getBoundingBox(0, -1, false).getWidth());
}

juce::Font dialogFont()
{
    return juce::Font(halvex::ui::montserratFont(16.0f));
}

void styleMessageLabel(juce::Label& label, const juce::String& message)
{
    label.setFont(dialogFont());
    label.setColour(juce::Label::textColourId, halvex::ui::palette::white);
    label.setJustificationType(juce::Justification::centred);
    label.setText(message, juce::dontSendNotification);
}

void styleDialogButton(BarButton& button)
{
    button.filledStyle = true;
    button.accentStyle = true;
    button.alwaysLightText = true;
}

void HvxDialogTextEditor::returnPressed()
{
    if (onReturn)
        onReturn();
    else
        juce::TextEditor::returnPressed();
}
} // namespace HvxDialog

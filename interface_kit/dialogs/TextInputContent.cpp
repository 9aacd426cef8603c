/*
 * Builds the common part of a dialog that asks for one line of text: the constructor styles the
 * labels, the field and both buttons, fills in the texts and adds everything as visible children.
 * It sets no bounds and gives the primary button an empty name, so a subclass must supply both.
 * Return in the field passes through the editor's own callback to the public onReturn, which may
 * stay empty.
 */
#include "interface_kit/dialogs/TextInputContent.h"

#include "interface_kit/dialogs/DialogHeaderRow.h"
#include "interface_kit/dialogs/DialogStyle.h"

namespace HvxDialog
{
TextInputContent::TextInputContent(const juce::String& title, const juce::String& message,
                                   const juce::String& initialText)
    : primaryButton({}, dialogFont()), cancelButton("CANCEL", dialogFont())
{
    styleHeaderLabel(headerLabel);
    styleTitleLabel(titleLabel, title);

    styleMessageLabel(messageLabel, message);

    textEditor.setMultiLine(false);
    textEditor.setReturnKeyStartsNewLine(false);
    textEditor.setPopupMenuEnabled(true);
    textEditor.setFont(dialogFont());
    textEditor.setJustification(juce::Justification::centred);
    textEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff2d2d2du));
    textEditor.setColour(juce::TextEditor::textColourId, juce::Colour(0xffffffffu));
    textEditor.setColour(juce::TextEditor::highlightColourId, juce::Colour(0x42d368acu));
    textEditor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xffffffffu));
    textEditor.setColour(juce::CaretComponent::caretColourId, juce::Colour(0xffd368acu));
    // Zero alpha in both states, so no outline shows, focused or not.
    textEditor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000u));
    textEditor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0x00000000u));
    // The field's scroll bars live in its viewport and read their own colours.
    for (auto* child : textEditor.getChildren())
    {
        if (auto* viewport = dynamic_cast<juce::Viewport*>(child))
        {
            for (auto* bar :
                 {&viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar()})
            {
                bar->setColour(juce::ScrollBar::thumbColourId, juce::Colour(0x80ffffffu));
                bar->setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff383838u));
            }
        }
    }
    // Comes after the font and colours because the editor applies them to text as it is inserted;
    // text already there would keep its old look.
    textEditor.setText(initialText, true);
    textEditor.onReturn = [this]
    {
        // Read at the key press, so a function assigned after construction still runs.
        if (onReturn)
            onReturn();
    };

    styleDialogButton(primaryButton);
    styleDialogButton(cancelButton);

    addAndMakeVisible(headerLabel);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(messageLabel);
    addAndMakeVisible(textEditor);
    addAndMakeVisible(primaryButton);
    addAndMakeVisible(cancelButton);
}

TextInputContent::~TextInputContent() = default;

bool TextInputContent::acceptsReturnKey() const
{
    return true;
}
} // namespace HvxDialog

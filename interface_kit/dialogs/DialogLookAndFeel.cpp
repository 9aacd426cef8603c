/*
 * Draws text editors with rounded corners: a fill in the editor's own background colour, and a
 * white outline only while it has the keyboard focus.
 */
#include "interface_kit/dialogs/DialogLookAndFeel.h"

namespace HvxDialog
{
void LookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                           juce::TextEditor& editor)
{
    g.setColour(editor.findColour(juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, cornerRadius);
}

void LookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                        juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child of the editor.
    if (!editor.hasKeyboardFocus(true))
        return;

    juce::Path outline;
    // The half-pixel inset keeps the line's centre inside the bounds: a width of 200 runs from 0.5
    // to 199.5.
    outline.addRoundedRectangle(0.5f, 0.5f, (float)width - 1.0f, (float)height - 1.0f, cornerRadius,
                                cornerRadius, true, true, true, true);
    g.setColour(juce::Colour(0xffffffffu));
    g.strokePath(outline, juce::PathStrokeType(focusOutlineWidth, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
}
} // namespace HvxDialog

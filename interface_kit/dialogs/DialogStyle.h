#pragma once

#include "interface_kit/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What every dialog shares in look and text: button and message styles, the
// text measure the rows lay out by, and the name field.
namespace HvxDialog
{
// Width of the text on one line: its glyphs' box without whitespace, rounded up.
int measureTextWidth(const juce::String& text, const juce::Font& font);

// The font of a dialog's message, title, name field and buttons.
juce::Font dialogFont();

// The centred white message under the header row.
void styleMessageLabel(juce::Label& label, const juce::String& message);

// The look of every dialog button: filled accent, light text.
void styleDialogButton(BarButton& button);

// A text field whose Return can be answered directly, inside the key press.
class HvxDialogTextEditor : public juce::TextEditor
{
public:
    HvxDialogTextEditor() = default;

    std::function<void()> onReturn;

protected:
    void returnPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HvxDialogTextEditor)
};
} // namespace HvxDialog

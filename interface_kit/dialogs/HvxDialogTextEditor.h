#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace HvxDialog
{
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

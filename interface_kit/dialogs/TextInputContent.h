#pragma once

#include "interface_kit/dialogs/DialogStyle.h"
#include "interface_kit/dialogs/HvxModalContent.h"
#include "interface_kit/dialogs/ModalMessageLabel.h"
#include "interface_kit/widgets/BarButton.h"

#include <functional>

namespace HvxDialog
{
// A title, a message, a one-line text field and two buttons; the subclass
// names the primary button and lays the dialog out.
class TextInputContent : public HvxModalContent
{
public:
    TextInputContent(const juce::String& title, const juce::String& message,
                     const juce::String& initialText);
    ~TextInputContent() override;

    bool acceptsReturnKey() const override;

    // Return in the text field.
    std::function<void()> onReturn;

    juce::Label headerLabel;
    juce::Label titleLabel;
    halvex::ui::ModalMessageLabel messageLabel;
    HvxDialogTextEditor textEditor;
    BarButton primaryButton;
    BarButton cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextInputContent)
};
} // namespace HvxDialog

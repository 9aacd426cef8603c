#pragma once

#include "interface_kit/dialogs/HvxModalContent.h"
#include "interface_kit/dialogs/ModalMessageLabel.h"
#include "interface_kit/widgets/BarButton.h"

namespace HvxDialog
{
// A title, a message and a confirming button with an optional cancel button:
// confirmations and error messages. Its height follows the message, within
// 180..360; a longer message scrolls.
class ConfirmContent : public HvxModalContent
{
public:
    ConfirmContent(const juce::String& title, const juce::String& message,
                   const juce::String& confirmText, const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    juce::Label headerLabel;
    juce::Label titleLabel;
    halvex::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

    static constexpr int contentWidth = 480;
    static constexpr int minimumHeight = 180;
    static constexpr int maximumHeight = 360;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfirmContent)
};
} // namespace HvxDialog

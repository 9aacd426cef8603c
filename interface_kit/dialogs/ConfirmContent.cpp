#include "interface_kit/dialogs/ConfirmContent.h"

#include "interface_kit/dialogs/DialogButtonRow.h"
#include "interface_kit/dialogs/DialogHeaderRow.h"
#include "interface_kit/dialogs/DialogStyle.h"
#include "interface_kit/look/Fonts.h"

namespace
{
// Message width 452 plus the chrome around it (header band, button row).
constexpr int messageWidth = 452;
// Equals what resized() keeps from the message: 100 for header and buttons plus a 12-pixel gap.
// Change them together.
constexpr int chromeHeight = 112;
constexpr int topBand = 40;
} // namespace

namespace HvxDialog
{
ConfirmContent::ConfirmContent(const juce::String& title, const juce::String& message,
                               const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton(confirmText.isEmpty() ? juce::String("OK") : confirmText, dialogFont()),
      cancelButton(cancelText.isEmpty() ? juce::String("CANCEL") : cancelText, dialogFont())
{
    styleHeaderLabel(headerLabel);
    styleTitleLabel(titleLabel, title);

    styleMessageLabel(messageLabel, message);

    styleDialogButton(confirmButton);
    styleDialogButton(cancelButton);

    addAndMakeVisible(headerLabel);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(messageLabel);
    addAndMakeVisible(confirmButton);
    addAndMakeVisible(cancelButton);
    cancelButton.setVisible(cancelText.isNotEmpty());

    setSize(contentWidth,
            juce::jlimit(minimumHeight, maximumHeight,
                         messageLabel.getPreferredHeight(messageWidth) + chromeHeight));
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto top = juce::jmin(height, topBand);

    layoutHeaderRow(headerLabel, titleLabel, width, top);

    messageLabel.setBounds(
        14, top + 6, juce::jmax(width - 28, 0),
        juce::jmax(juce::jmin(height - top, juce::jmax(height - 100, 0)) - 12, 0));

    if (cancelButton.isVisible())
        layoutButtonPair(confirmButton, cancelButton, width, height);
    else
        layoutSingleButton(confirmButton, width, height);
}
} // namespace HvxDialog

/*
 * Lays out the preset name dialog from the controls that TextInputContent builds. resized takes
 * the header band off the top and the button row off the bottom, then centres message and field as
 * one block in the space between.
 */
#include "interface_kit/dialogs/PresetNameContent.h"

#include "interface_kit/dialogs/DialogButtonRow.h"
#include "interface_kit/dialogs/DialogHeaderRow.h"
#include "interface_kit/look/Fonts.h"

namespace
{
constexpr int topBand = 48;
constexpr int fieldHeight = 32;
} // namespace

namespace HvxDialog
{
PresetNameContent::PresetNameContent(const juce::String& title, const juce::String& message,
                                     const juce::String& initialName)
    : TextInputContent(title, message, initialName)
{
    // Set before setSize, whose resized measures the message with this font.
    messageLabel.setFont(juce::Font(halvex::ui::montserratFont(15.0f)));
    primaryButton.setButtonText("SAVE");
    setSize(contentWidth, contentHeight);
}

PresetNameContent::~PresetNameContent() = default;

void PresetNameContent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto top = juce::jmin(height, topBand);

    layoutHeaderRow(headerLabel, titleLabel, width, top);

    // A one-line message gets a fixed block; up to two lines grow it.
    const auto preferred = messageLabel.getPreferredHeight(width - 24);
    // The 12 is padding, half above and half below the label: a preferred height of 22 gives 36,
    // 30 gives 42, and 60 is capped at 48.
    const auto messageBlock = preferred < 24 ? 36 : juce::jmin(preferred + 12, 48);

    const auto buttonY = buttonRowY(height);
    const auto freeSpace = juce::jmax(buttonY - top, 0);
    // Never negative, so in a low dialog the block starts right under the header.
    const auto shift = juce::jmax((freeSpace - messageBlock - fieldHeight) / 2, 0);
    const auto blockY = top + shift;

    messageLabel.setBounds(12, blockY + 6, juce::jmax(width - 24, 0),
                           juce::jmax(messageBlock - 12, 0));
    textEditor.setBounds(24, blockY + messageBlock, juce::jmax(width - 48, 0), fieldHeight);

    layoutButtonPair(primaryButton, cancelButton, width, height);
}
} // namespace HvxDialog

#include "interface_kit/dialogs/DialogHeaderRow.h"

#include "interface_kit/dialogs/DialogStyle.h"
#include "interface_kit/look/Fonts.h"

namespace HvxDialog
{
namespace
{
const juce::Colour headerTextColour{0xfff2f0e9u};

// Used for drawing and for measuring; with two different fonts the label's width would no longer
// fit its text.
juce::Font headerFont()
{
    return juce::Font(halvex::ui::montserratBoldFont(16.0f));
}

void styleRowLabel(juce::Label& label, const juce::String& text, const juce::Font& font)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(font);
    label.setColour(juce::Label::textColourId, headerTextColour);
    label.setJustificationType(juce::Justification::centredLeft);
}
} // namespace

void styleHeaderLabel(juce::Label& label)
{
    styleRowLabel(label, headerText, headerFont());
}

void styleTitleLabel(juce::Label& label, const juce::String& title)
{
    styleRowLabel(label, title, dialogFont());
}

void layoutHeaderRow(juce::Label& headerLabel, juce::Label& titleLabel, int width, int topHeight)
{
    // Takes 12 pixels off each side and 6 off top and bottom: 480 by 40 becomes 456 by 28. The
    // clamps keep tiny contents from giving negative sizes.
    const auto rowWidth = juce::jmax(width - 24, 0);
    const auto rowHeight = juce::jmax(topHeight - 12, 0);
    const auto headerWidth = juce::jmin(rowWidth, measureTextWidth(headerText, headerFont()) + 10);

    headerLabel.setBounds(12, 6, headerWidth, rowHeight);
    titleLabel.setBounds(12 + headerWidth, 6, rowWidth - headerWidth, rowHeight);
}
} // namespace HvxDialog

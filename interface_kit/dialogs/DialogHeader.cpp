/*
 * Measures text and supplies the styling and layout of a dialog's header row, message and buttons.
 * The functions in the header namespace keep no state: callers style the labels and buttons, then
 * pass the content's size to the layout functions.
 */
#include "interface_kit/dialogs/DialogHeader.h"

#include "interface_kit/look/Fonts.h"

#include <cmath>

namespace
{
const juce::Colour headerTextColour{0xfff2f0e9u};
} // namespace

namespace HvxDialog
{
int measureTextWidth(const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    // The count of -1 takes in every glyph. Rounding up, 74.2 to 75 for instance, keeps the last
    // glyph from being cut.
    return (int)std::ceil(glyphs.getBoundingBox(0, -1, false).getWidth());
}

namespace header
{
void styleHeaderLabel(juce::Label& label)
{
    label.setText(headerText, juce::dontSendNotification);
    label.setFont(juce::Font(halvex::ui::montserratBoldFont(16.0f)));
    label.setColour(juce::Label::textColourId, headerTextColour);
    label.setJustificationType(juce::Justification::centredLeft);
}

void styleTitleLabel(juce::Label& label, const juce::String& title)
{
    label.setText(title, juce::dontSendNotification);
    label.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));
    label.setColour(juce::Label::textColourId, headerTextColour);
    label.setJustificationType(juce::Justification::centredLeft);
}

void layoutHeaderRow(juce::Label& headerLabel, juce::Label& titleLabel, int width, int topHeight)
{
    const auto rowWidth = juce::jmax(width - 24, 0);
    const auto rowHeight = juce::jmax(topHeight - 12, 0);
    // Measured with the same bold font that styleHeaderLabel() sets; the extra 10 matches a
    // label's default 5-pixel border on both sides.
    const auto headerWidth = juce::jmin(
        rowWidth,
        measureTextWidth(headerText, juce::Font(halvex::ui::montserratBoldFont(16.0f))) + 10);

    headerLabel.setBounds(12, 6, headerWidth, rowHeight);
    // The title gets what is left: at width 480 and a header of 85 it starts at 97 and is 371
    // wide. In a very narrow row it shrinks to zero.
    titleLabel.setBounds(12 + headerWidth, 6, rowWidth - headerWidth, rowHeight);
}

void styleMessageLabel(juce::Label& label, const juce::String& message)
{
    label.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffffu));
    label.setJustificationType(juce::Justification::centred);
    label.setText(message, juce::dontSendNotification);
}

juce::Font buttonFont()
{
    return juce::Font(halvex::ui::montserratFont(16.0f));
}

namespace
{
constexpr int buttonWidth = 128;
constexpr int buttonHeight = 32;
// The pair is 128 + 20 + 128 and the stride 128 + 20, so a new button width changes all three.
constexpr int buttonPairWidth = 276;
constexpr int buttonStride = 148;
constexpr int buttonRowFromBottom = 54;
} // namespace

int buttonRowY(int height)
{
    return height - buttonRowFromBottom;
}

void layoutButtonPair(BarButton& first, BarButton& second, int width, int height)
{
    // Width 480 gives x0 102 and puts the second button at 250.
    const auto x0 = (width - buttonPairWidth) / 2;
    first.setBounds(x0, buttonRowY(height), buttonWidth, buttonHeight);
    second.setBounds(x0 + buttonStride, buttonRowY(height), buttonWidth, buttonHeight);
}

void layoutSingleButton(BarButton& button, int width, int height)
{
    button.setBounds((width - buttonWidth) / 2, buttonRowY(height), buttonWidth, buttonHeight);
}

void styleButton(BarButton& button)
{
    button.filledStyle = true;
    button.accentStyle = true;
    button.alwaysLightText = true;
}
} // namespace header
} // namespace HvxDialog

/*
 * Draws a label's text through a stored TextLayout, centred when it fits and scrolled when it does
 * not. resized rebuilds the layout and the bar's range, and changes of text or colour go through
 * it because the layout holds both. paint only reads that layout and the bar's position, so moving
 * the bar needs no more than a repaint.
 */
#include "interface_kit/dialogs/ModalMessageLabel.h"

#include <cmath>

namespace halvex::ui
{
ModalMessageLabel::ModalMessageLabel() : juce::Label({}, {})
{
    setMinimumHorizontalScale(1.0f);
    setEditable(false);

    // Auto-hide makes the bar's visibility the sign that the text overflows; paint and
    // mouseWheelMove both rely on it.
    scrollBar.setAutoHide(true);
    scrollBar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0x80ffffffu));
    scrollBar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0x00000000u));
    scrollBar.setSingleStepSize(20.0);
    addAndMakeVisible(scrollBar);
    scrollBar.addListener(this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    scrollBar.removeListener(this);
}

juce::AttributedString ModalMessageLabel::makeAttributedText() const
{
    juce::AttributedString text;
    text.append(getText(), getFont(), findColour(juce::Label::textColourId));
    text.setJustification(juce::Justification::centred);
    text.setWordWrap(juce::AttributedString::byChar);
    text.setLineSpacing(0.0f);
    return text;
}

int ModalMessageLabel::layoutWidth() const
{
    // Kept at 1 or more, since the label can be laid out before it has a width.
    return juce::jmax(getWidth() - textInset, 1);
}

int ModalMessageLabel::getPreferredHeight(int width) const
{
    if (getText().isEmpty())
        return heightMargin;

    juce::TextLayout measured;
    measured.createLayout(makeAttributedText(), (float)juce::jmax(width - textInset, 1));
    return (int)std::ceil(measured.getHeight()) + heightMargin;
}

void ModalMessageLabel::resized()
{
    layout.createLayout(makeAttributedText(), (float)layoutWidth());
    const auto textHeight = (double)layout.getHeight();
    const auto height = (double)getHeight();

    scrollBar.setBounds(getWidth() - scrollBarWidth, 0, scrollBarWidth, getHeight());
    // The range is at least the label's height, which leaves a fitting text nothing to scroll. A
    // text 96 high in a label 60 high gives a range of 0 to 100, so the start can reach 40.
    scrollBar.setRangeLimits(0.0, juce::jmax(textHeight + heightMargin, height));
    scrollBar.setCurrentRange(scrollBar.getCurrentRangeStart(), height);
}

void ModalMessageLabel::paint(juce::Graphics& g)
{
    const auto textHeight = layout.getHeight();
    const auto height = (float)getHeight();

    const juce::Graphics::ScopedSaveState saved(g);
    // Keeps the text out of the strip on the right where the bar lies.
    g.reduceClipRegion(0, 0, juce::jmax(getWidth() - textInset, 0), getHeight());

    // A bar start of 40 draws the text from -40; without the bar, a text 20 high in a label 60
    // high starts at 20.
    const auto y = scrollBar.isVisible() ? -(float)scrollBar.getCurrentRangeStart()
                                         : juce::jmax((height - textHeight) / 2.0f, 0.0f);
    layout.draw(g, {0.0f, y, (float)layoutWidth(), textHeight});
}

void ModalMessageLabel::mouseWheelMove(const juce::MouseEvent&,
                                       const juce::MouseWheelDetails& wheel)
{
    // Not passed on: a wheel over the message never scrolls what lies behind.
    if (!scrollBar.isVisible())
        return;

    // With a stepped wheel, a deltaY of 0.25 moves the start back by 35.
    const auto speed = wheel.isSmooth ? 512.0 : 140.0;
    scrollBar.setCurrentRange(scrollBar.getCurrentRangeStart() - (double)wheel.deltaY * speed,
                              scrollBar.getCurrentRangeSize());
}

void ModalMessageLabel::textWasChanged()
{
    // Without this a new message would open at the old one's scroll position.
    scrollBar.setCurrentRangeStart(0.0);
    resized();
    repaint();
}

void ModalMessageLabel::colourChanged()
{
    resized();
    repaint();
}

void ModalMessageLabel::scrollBarMoved(juce::ScrollBar*, double)
{
    repaint();
}
} // namespace halvex::ui

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace halvex::ui
{
// A dialog's message: centred text wrapped by character, vertically centred
// when it fits and scrolled with a thin bar when it does not.
class ModalMessageLabel : public juce::Label, private juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    // Height of the text laid out for a label of this width, plus a margin.
    int getPreferredHeight(int width) const;

    const juce::ScrollBar& getScrollBar() const noexcept { return scrollBar; }
    juce::ScrollBar& getScrollBar() noexcept { return scrollBar; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    static constexpr int textInset = 14;
    static constexpr int scrollBarWidth = 10;
    static constexpr int heightMargin = 4;

protected:
    void textWasChanged() override;

private:
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;
    juce::AttributedString makeAttributedText() const;
    int layoutWidth() const;

    juce::TextLayout layout;
    juce::ScrollBar scrollBar{true};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModalMessageLabel)
};
} // namespace halvex::ui

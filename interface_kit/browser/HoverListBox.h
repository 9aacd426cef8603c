#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace HvxDialog
{
// A list box that highlights the row under the mouse. It listens to the
// viewport's row holder as well, since the rows take the mouse events.
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox(const juce::String& name, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void updateHoveredRow(const juce::MouseEvent& e);
    void attachToViewportContent();

    juce::Component::SafePointer<juce::Component> viewportContent;
    int hoveredRow = -1;

private:
    bool comesFromViewportContent(const juce::MouseEvent& e) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HoverListBox)
};
} // namespace HvxDialog

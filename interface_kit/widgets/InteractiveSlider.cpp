#include "interface_kit/widgets/InteractiveSlider.h"

InteractiveSlider::InteractiveSlider()
{
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setTextBoxIsEditable(false);
}

void InteractiveSlider::mouseDrag(const juce::MouseEvent& event)
{
    // Chosen at every event: the framework measures travel from the
    // mouse-down point, so pressing Shift mid-drag rescales the whole drag.
    setMouseDragSensitivity(event.mods.isShiftDown() ? dragExtentShift : dragExtent);
    if (isEnabled())
        juce::Slider::mouseDrag(event);
}

void InteractiveSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (isEnabled())
        juce::Slider::mouseDoubleClick(event);
}

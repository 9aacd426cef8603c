#include "interface_kit/widgets/SliderDragEnd.h"

bool endSliderDrag(juce::Slider& slider)
{
    if (slider.getThumbBeingDragged() < 0)
        return false;

    // The framework's own release only: a widget's release would start
    // caption fades on a control that is going.
    const auto now = juce::Time::getCurrentTime();
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent release(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                   juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                   0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, centre, now, 1,
                                   false);
    slider.juce::Slider::mouseUp(release);
    return true;
}

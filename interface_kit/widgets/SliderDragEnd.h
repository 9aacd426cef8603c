#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Ends a mouse drag still open on a framework slider, as a release of the
// button would: the slider's listeners (a parameter attachment among them)
// hear the drag end once. True when a drag was open. For a control that is
// about to go while the user still holds it.
bool endSliderDrag(juce::Slider& slider);

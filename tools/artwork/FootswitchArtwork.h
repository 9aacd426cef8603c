#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vyr::artwork
{
// The footswitch from above: hex nut, threaded collar and a domed chrome cap,
// 96 units across around the centre. The shipped bitmap shows it held down;
// the pedal face carries it at rest.
void paintFootswitch(juce::Graphics& g, juce::Point<float> centre, bool pressed);

void paintPressedFootswitch(juce::Graphics& g, float width, float height);
} // namespace vyr::artwork

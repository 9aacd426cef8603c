#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vyr::artwork
{
// The pedal face behind every control of the 512 x 528 editor, painted in the
// editor's units into an area of any size with the same aspect ratio.
void paintPedalFace(juce::Graphics& g, float width, float height);

// Powder-coat grain at the final resolution (painting it before the filter
// would average it away), and the opaque form the editor draws.
juce::Image finishPedalFace(const juce::Image& painted);
} // namespace vyr::artwork

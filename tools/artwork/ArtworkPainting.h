#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <utility>

// Drawing helpers shared by the artwork painters. Painters work in the final
// image's units; render paints at a multiple of that and filters it down, so
// hairline detail stays smooth.
namespace vyr::artwork
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

constexpr int oversampling = 4;

using Painter = void (*)(juce::Graphics&, float width, float height);

// Paints at oversampling times the size and box-filters down; ARGB.
juce::Image render(int width, int height, Painter painter);

juce::Image downsample(const juce::Image& big, int factor);

bool writePng(const juce::Image& image, const juce::File& file);

juce::Path ring(juce::Point<float> centre, float outer, float inner);
juce::Path wedge(juce::Point<float> centre, float inner, float outer, float from, float to);
void fillDisc(juce::Graphics& g, juce::Point<float> centre, float radius);
void strokeCircle(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness);

// A radial gradient through the given (radius, colour) stops.
juce::ColourGradient radialStops(juce::Point<float> centre, float outerRadius,
                                 std::initializer_list<std::pair<float, juce::Colour>> stops);

// A chrome colour seen in a reflection of a bright sky over a dark floor.
juce::Colour chrome(float brightness);
juce::ColourGradient chromeBands(juce::Point<float> from, juce::Point<float> to,
                                 std::initializer_list<std::pair<float, float>> stops);
} // namespace vyr::artwork

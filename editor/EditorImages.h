#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's embedded pictures, decoded once through the framework's image
// cache. An image missing from the module, or one that fails to decode, is
// an invalid image and is simply not drawn.
namespace editorImages
{
juce::Image named(const char* resourceName);
juce::Image background();
juce::Image led();
juce::Image footswitch();
} // namespace editorImages

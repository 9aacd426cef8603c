#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's named colours. Alpha variants are made where they are used.
namespace halvex::ui::palette
{
inline const juce::Colour white{0xffffffffu};
inline const juce::Colour black{0xff000000u};
inline const juce::Colour panel{0xff2d2d2du};
inline const juce::Colour ink{0xff1c1c1cu};
inline const juce::Colour light{0xffe6e7e8u};
inline const juce::Colour accent{0xffd368acu};
inline const juce::Colour accentLight{0xffdc91c2u};
inline const juce::Colour grey{0xff8e8e8eu};
inline const juce::Colour cream{0xfff2f0e9u};
inline const juce::Colour surface{0xff4c4c4cu};
inline const juce::Colour track{0xff383838u};
} // namespace halvex::ui::palette

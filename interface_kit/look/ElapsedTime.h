#pragma once

#include <juce_core/juce_core.h>

namespace halvex::ui
{
// Milliseconds from startMs to nowMs on the wrapping 32-bit counter. A start
// that lies after nowMs (read just before an animation started) counts as no
// time elapsed, not as a wrap of about 49 days.
inline juce::uint32 elapsedSince(juce::uint32 startMs, juce::uint32 nowMs) noexcept
{
    const auto elapsed = nowMs - startMs;
    return elapsed > 0x7fffffffu ? 0u : elapsed;
}

// The fades' ease: (3 - 2t) t^2.
inline float smoothstep(float t) noexcept
{
    return (3.0f - 2.0f * t) * t * t;
}
} // namespace halvex::ui

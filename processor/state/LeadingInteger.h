#pragma once

#include <juce_core/juce_core.h>

// Leading white space, an optional sign, then decimal digits up to the first
// other character; no digits gives 0. Saturates instead of overflowing.
inline int leadingInteger(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';
    juce::int64 value = 0;
    while (*p >= '0' && *p <= '9')
        value = std::min<juce::int64>(value * 10 + (p.getAndAdvance() - '0'), 0x7fffffff);
    return static_cast<int>(negative ? -value : value);
}

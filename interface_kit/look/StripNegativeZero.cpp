/*
 * Drops the leading minus from a text whose number has only zero digits: "-0.00 dB" becomes "0.00
 * dB", while "-0.05 dB" comes back unchanged.
 */
#include "interface_kit/look/StripNegativeZero.h"

namespace halvex::ui
{
juce::String stripNegativeZero(const juce::String& text)
{
    if (!text.startsWithChar('-'))
        return text;

    bool sawDigit = false;
    for (auto p = text.getCharPointer() + 1; !p.isEmpty(); ++p)
    {
        const auto ch = *p;
        if (ch == '0')
            sawDigit = true;
        else if (juce::CharacterFunctions::isDigit(ch))
            return text;
        else if (ch != '.' && ch != ',')
            break;
    }

    // The zero must follow the sign directly.
    if (sawDigit && text[1] == '0')
        return text.substring(1);
    return text;
}
} // namespace halvex::ui

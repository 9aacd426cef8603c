/*
 * Converts parameter values to display text and typed text back to values. Formatting goes through
 * a few rounding helpers. Parsing strips a unit, checks that a plain decimal remains and only then
 * converts it, so unreadable input ends as 0 before any parameter's own rules apply. The filter
 * converters also map the word "Off" to the values that switch the filters off.
 */
#include "processor/parameters/ParameterText.h"

#include <cmath>

namespace
{
juce::String fixed(float value, int decimals)
{
    return juce::String(value, decimals);
}

// A small negative value must not show as "-0.00".
juce::String fixed2WithoutNegativeZero(float value)
{
    const auto text = fixed(value, 2);
    return text == "-0.00" ? juce::String("0.00") : text;
}

// Ties go to the even integer, as the framework's fast rounding does.
juce::String integerNearest(float value)
{
    return juce::String(juce::roundToInt(static_cast<double>(value)));
}

float roundHalfAwayFromZero(float value)
{
    return std::round(value);
}

bool isOffText(const juce::String& text)
{
    return text.trim().equalsIgnoreCase("off");
}

juce::String stripOneUnitSuffix(juce::String text)
{
    // "ms" has to come before "s": otherwise "5 ms" would lose only its last letter, and the
    // remaining "5 m" would be refused as a number.
    static constexpr const char* suffixes[] = {"db", "ms", "sec", "s", "x"};

    if (text.endsWithChar('%'))
        return text.dropLastCharacters(1).trim();

    for (auto* suffix : suffixes)
        if (text.endsWithIgnoreCase(suffix))
            return text.dropLastCharacters(static_cast<int>(std::strlen(suffix))).trim();

    return text;
}

// Accepts one leading sign, at most one point and at least one digit, so ".5" and "-3." pass while
// "1e3", "1,5" and "." do not.
bool isPlainDecimal(const juce::String& text)
{
    bool sawDigit = false;
    bool sawPoint = false;
    int position = 0;

    for (auto c : text)
    {
        if (c >= '0' && c <= '9')
            sawDigit = true;
        else if ((c == '+' || c == '-') && position == 0)
            ;
        else if (c == '.' && !sawPoint)
            sawPoint = true;
        else
            return false;
        ++position;
    }
    return sawDigit;
}
} // namespace

float parseParameterText(const juce::String& input)
{
    const auto text = stripOneUnitSuffix(input.trim());
    // getDoubleValue would read the leading number of a text such as "12abc", so the whole text is
    // checked first.
    if (text.isEmpty() || !isPlainDecimal(text))
        return 0.0f;

    const auto value = static_cast<float>(text.getDoubleValue());
    // A digit string too large for a float turns infinite in the conversion and gives 0 as well.
    return std::isfinite(value) ? value : 0.0f;
}

float parseFrequencyText(const juce::String& input)
{
    const auto text = input.trim();
    // "kHz" is tested first because it also ends in "hz"; stripping just that would leave "1.5 k",
    // which parses as 0 instead of 1500.
    if (text.endsWithIgnoreCase("khz"))
        return parseParameterText(text.dropLastCharacters(3)) * 1000.0f;
    if (text.endsWithIgnoreCase("hz"))
        return parseParameterText(text.dropLastCharacters(2));
    return parseParameterText(text);
}

juce::String formatFrequency(float value)
{
    if (value >= 1000.0f)
        return fixed(value / 1000.0f, 2) + " kHz";
    // The cast drops the fraction, so 999.9 shows as "999 Hz" and never as "1000 Hz".
    return juce::String(static_cast<juce::int64>(value)) + " Hz";
}

juce::String gainValueToText(float value, int)
{
    return fixed2WithoutNegativeZero(value) + " dB";
}

juce::String driveValueToText(float value, int)
{
    return fixed(value, 1) + " dB";
}

juce::String frequencyValueToText(float value, int)
{
    return formatFrequency(value);
}

juce::String amountValueToText(float value, int)
{
    return integerNearest(value * 100.0f) + " %";
}

juce::String hpfValueToText(float value, int)
{
    // The test rounds as isHpfOn does, so the text says "Off" exactly when that function reports
    // the filter off.
    if (roundHalfAwayFromZero(value) < 10.0f)
        return "Off";
    return integerNearest(value) + " Hz";
}

juce::String lpfValueToText(float value, int)
{
    if (roundHalfAwayFromZero(value) > 20000.0f)
        return "Off";
    return integerNearest(value) + " Hz";
}

juce::String delayValueToText(float value, int)
{
    return fixed2WithoutNegativeZero(value) + " ms";
}

juce::String mixValueToText(float value, int)
{
    return integerNearest(juce::jlimit(0.0f, 100.0f, value)) + "%";
}

juce::String boolValueToText(bool value, int)
{
    return value ? "On" : "Off";
}

float gainTextToValue(const juce::String& text)
{
    return parseParameterText(text);
}

float driveTextToValue(const juce::String& text)
{
    return parseParameterText(text);
}

float frequencyTextToValue(const juce::String& text)
{
    return parseFrequencyText(text);
}

// "50 %" and "50" both give 0.5, while a typed "0.5" means half a percent and gives 0.005.
float amountTextToValue(const juce::String& text)
{
    // Typed amounts are always percentages.
    return parseParameterText(text) * 0.01f;
}

float hpfTextToValue(const juce::String& text)
{
    if (isOffText(text))
        return 0.0f;
    const auto f = roundHalfAwayFromZero(parseFrequencyText(text));
    return f < 10.0f ? 0.0f : std::min(f, 20000.0f);
}

float lpfTextToValue(const juce::String& text)
{
    // Without this test "off" would parse as 0 and be raised to 10 Hz, the lowest cutoff instead
    // of no filter.
    if (isOffText(text))
        return 20001.0f;
    const auto f = roundHalfAwayFromZero(parseFrequencyText(text));
    if (f > 20000.0f)
        return 20001.0f;
    return f < 10.0f ? 10.0f : f;
}

float delayTextToValue(const juce::String& text)
{
    return parseParameterText(text);
}

float mixTextToValue(const juce::String& text)
{
    return juce::jlimit(0.0f, 100.0f, parseParameterText(text));
}

// Any text other than these three, a typed "yes" included, counts as false.
bool boolTextToValue(const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase("on") || trimmed.equalsIgnoreCase("true") || trimmed == "1";
}

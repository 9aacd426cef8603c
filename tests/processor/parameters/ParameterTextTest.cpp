/*
 * Tests the conversions between parameter values and the text shown or typed, through tables in
 * which every row becomes a test of its own. Three parameterised suites cover the general number
 * parser, value to text and text to value; two plain tests cover switches. The tables hold
 * function pointers next to inputs and expected results, so a new case needs only a new row.
 * Refused text gives a plain number, not an error, so a typed 0 and a refusal look the same to the
 * caller.
 */
#include "processor/parameters/ParameterText.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct ParseCase
{
    const char* text;
    // Is 0 for refused text too.
    float expected;
};

class ParseParameterTextTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseParameterTextTest, ReadsOnlyPlainNumbersWithOneSuffix)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(parseParameterText(c.text), c.expected) << "'" << c.text << "'";
}

// Accepted are a sign, digits with a point, spaces around them and one unit in any letter case.
// Exponents, commas, a second point or a doubled unit make the whole text count as 0 instead of
// using its readable start. Hz and kHz are refused here because the frequency conversions read
// them, where kHz has to multiply by 1000.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseParameterTextTest,
    ::testing::Values(ParseCase{"-3 dB", -3.0f}, ParseCase{"12dB", 12.0f}, ParseCase{"50 %", 50.0f},
                      ParseCase{"1.5 s", 1.5f}, ParseCase{"2sec", 2.0f}, ParseCase{"3x", 3.0f},
                      ParseCase{"+.5", 0.5f}, ParseCase{"  7.25ms ", 7.25f},
                      ParseCase{"4 DB", 4.0f}, ParseCase{"1e3", 0.0f}, ParseCase{"1,5", 0.0f},
                      ParseCase{"1.2.3", 0.0f}, ParseCase{"-", 0.0f}, ParseCase{"", 0.0f},
                      ParseCase{"  ", 0.0f}, ParseCase{"5 %%", 0.0f}, ParseCase{"1 -2", 0.0f},
                      ParseCase{"--1", 0.0f}, ParseCase{"2 kHz", 0.0f}, ParseCase{"200 Hz", 0.0f},
                      ParseCase{"nan", 0.0f}, ParseCase{"inf", 0.0f},
                      // Finite as a double but not as a float.
                      ParseCase{"1000000000000000000000000000000000000000000", 0.0f}));

struct ToTextCase
{
    const char* name;
    // The int has the place of JUCE's maximum text length, so these functions can be handed to a
    // parameter directly.
    std::function<juce::String(float, int)> toText;
    float value;
    const char* expected;
};

class ValueToTextTest : public ::testing::TestWithParam<ToTextCase>
{
};

TEST_P(ValueToTextTest, ShowsTheExpectedText)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.toText(c.value, 0), juce::String(c.expected)) << c.name << " of " << c.value;
    // A length of 2 would cut "-3.50 dB" down to "-3" if it were obeyed.
    EXPECT_EQ(c.toText(c.value, 2), juce::String(c.expected)) << "length is ignored";
}

// Rounding differs by kind. A gain of -0.001 must not show as minus zero, 999.9 Hz is cut to 999
// so that "1000 Hz" never appears below the switch to kHz, and percent halves go to the even
// number: 12.5 shows 12 but 37.5 shows 38. The filters show "Off" by the same half-hertz limits
// that decide their value.
INSTANTIATE_TEST_SUITE_P(
    Examples, ValueToTextTest,
    ::testing::Values(ToTextCase{"gain", gainValueToText, -3.5f, "-3.50 dB"},
                      ToTextCase{"gain", gainValueToText, 0.0f, "0.00 dB"},
                      ToTextCase{"gain", gainValueToText, 12.0f, "12.00 dB"},
                      ToTextCase{"gain", gainValueToText, -0.001f, "0.00 dB"},
                      ToTextCase{"gain", gainValueToText, -3.456f, "-3.46 dB"},
                      ToTextCase{"drive", driveValueToText, 18.0f, "18.0 dB"},
                      ToTextCase{"frequency", frequencyValueToText, 999.9f, "999 Hz"},
                      ToTextCase{"frequency", frequencyValueToText, 1000.0f, "1.00 kHz"},
                      ToTextCase{"frequency", frequencyValueToText, 2350.0f, "2.35 kHz"},
                      ToTextCase{"frequency", frequencyValueToText, 4999.0f, "5.00 kHz"},
                      ToTextCase{"frequency", frequencyValueToText, 30.0f, "30 Hz"},
                      ToTextCase{"amount", amountValueToText, 0.5f, "50 %"},
                      ToTextCase{"amount", amountValueToText, 0.125f, "12 %"},
                      ToTextCase{"amount", amountValueToText, 0.375f, "38 %"},
                      ToTextCase{"hpf", hpfValueToText, 0.0f, "Off"},
                      ToTextCase{"hpf", hpfValueToText, 9.4f, "Off"},
                      ToTextCase{"hpf", hpfValueToText, 9.5f, "10 Hz"},
                      ToTextCase{"hpf", hpfValueToText, 200.0f, "200 Hz"},
                      ToTextCase{"hpf", hpfValueToText, 20000.0f, "20000 Hz"},
                      ToTextCase{"lpf", lpfValueToText, 20001.0f, "Off"},
                      ToTextCase{"lpf", lpfValueToText, 20000.5f, "Off"},
                      ToTextCase{"lpf", lpfValueToText, 20000.0f, "20000 Hz"},
                      ToTextCase{"lpf", lpfValueToText, 10.0f, "10 Hz"},
                      ToTextCase{"delay", delayValueToText, 1.25f, "1.25 ms"},
                      ToTextCase{"delay", delayValueToText, -0.0f, "0.00 ms"},
                      ToTextCase{"mix", mixValueToText, 100.0f, "100%"},
                      ToTextCase{"mix", mixValueToText, 100.4f, "100%"},
                      ToTextCase{"mix", mixValueToText, -1.0f, "0%"},
                      ToTextCase{"mix", mixValueToText, 12.5f, "12%"}));

TEST(BoolText, ShowsOnAndOff)
{
    EXPECT_EQ(boolValueToText(true, 0), "On");
    EXPECT_EQ(boolValueToText(false, 0), "Off");
}

struct FromTextCase
{
    const char* name;
    // Returns the value in the parameter's own unit, not the normalised position.
    std::function<float(const juce::String&)> fromText;
    const char* text;
    float expected;
};

class TextToValueTest : public ::testing::TestWithParam<FromTextCase>
{
};

TEST_P(TextToValueTest, ReadsTheExpectedValue)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(c.fromText(c.text), c.expected) << c.name << " of '" << c.text << "'";
}

// Amounts are read as percent even without the sign, so "0.5" means half a percent, 0.005. Filter
// texts are rounded and limited: "99.5" gives 100, "5" switches the high-pass off and "20000.5"
// reaches the low-pass off value 20001, while "20 kHz" remains a real cutoff. Frequency does not
// apply its range here: "abc" gives 0, below the 30 Hz minimum.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextToValueTest,
    ::testing::Values(FromTextCase{"gain", gainTextToValue, "-3.50 dB", -3.5f},
                      FromTextCase{"gain", gainTextToValue, "loud", 0.0f},
                      FromTextCase{"drive", driveTextToValue, "18.0 dB", 18.0f},
                      FromTextCase{"frequency", frequencyTextToValue, "1.00 kHz", 1000.0f},
                      FromTextCase{"frequency", frequencyTextToValue, "2.35KHZ", 2350.0f},
                      FromTextCase{"frequency", frequencyTextToValue, "999 Hz", 999.0f},
                      FromTextCase{"frequency", frequencyTextToValue, "440", 440.0f},
                      FromTextCase{"frequency", frequencyTextToValue, "abc", 0.0f},
                      FromTextCase{"amount", amountTextToValue, "50", 0.5f},
                      FromTextCase{"amount", amountTextToValue, "50 %", 0.5f},
                      FromTextCase{"amount", amountTextToValue, "0.5", 0.005f},
                      FromTextCase{"hpf", hpfTextToValue, "OFF", 0.0f},
                      FromTextCase{"hpf", hpfTextToValue, " off ", 0.0f},
                      FromTextCase{"hpf", hpfTextToValue, "5", 0.0f},
                      FromTextCase{"hpf", hpfTextToValue, "25000", 20000.0f},
                      FromTextCase{"hpf", hpfTextToValue, "200 Hz", 200.0f},
                      FromTextCase{"hpf", hpfTextToValue, "1.5 kHz", 1500.0f},
                      FromTextCase{"hpf", hpfTextToValue, "99.5", 100.0f},
                      FromTextCase{"lpf", lpfTextToValue, "Off", 20001.0f},
                      FromTextCase{"lpf", lpfTextToValue, "20000.4", 20000.0f},
                      FromTextCase{"lpf", lpfTextToValue, "20000.5", 20001.0f},
                      FromTextCase{"lpf", lpfTextToValue, "3", 10.0f},
                      FromTextCase{"lpf", lpfTextToValue, "20 kHz", 20000.0f},
                      FromTextCase{"delay", delayTextToValue, "1.25 ms", 1.25f},
                      FromTextCase{"mix", mixTextToValue, "100%", 100.0f},
                      FromTextCase{"mix", mixTextToValue, "150", 100.0f},
                      FromTextCase{"mix", mixTextToValue, "-5", 0.0f}));

// The text is matched as a word after trimming spaces and ignoring case, not read as a number, so
// "1" is true but "01" and "1.0" are false. Anything not recognised, the empty text included,
// counts as off.
TEST(BoolText, ReadsOnlyOnTrueAndOneAsTrue)
{
    for (auto* text : {"TRUE", "on", "1", " On ", "true"})
        EXPECT_TRUE(boolTextToValue(text)) << text;
    for (auto* text : {"yes", "0", "01", "", "off", "1.0"})
        EXPECT_FALSE(boolTextToValue(text)) << text;
}
} // namespace

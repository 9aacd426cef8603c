/*
 * Pins down the parameter layout that hosts and saved sessions see: order, names, groups, ranges,
 * defaults and texts. It reads the parameters from a real processor and converts between three
 * forms, which are the normalised 0 to 1 position, the value in its own unit and the displayed
 * text. Many checks make a round trip, because a position or text that comes back changed would
 * shift a setting whenever it is stored or typed again. The two filter mappings are also tested as
 * plain functions, including inputs outside their range.
 */
#include "processor/parameters/ParameterLayout.h"
#include "processor/parameters/ParameterIds.h"
#include "support/ProcessorFixture.h"

#include <cmath>

namespace
{
class ParameterLayoutTest : public ProcessorFixture
{
};

// The order is part of the contract, since a host may refer to a parameter by its index; inserting
// one in the middle would shift all those after it.
TEST_F(ParameterLayoutTest, FourteenParametersInHostOrderAndThreeGroups)
{
    struct Expected
    {
        const char* id;
        const char* name;
        const char* label;
    };
    const Expected expected[] = {
        {"bypassOn", "Bypass", ""},
        {"inputGain", "Input", "dB"},
        {"outputGain", "Output", "dB"},
        {"vyrDriveDb", "Drive", ""},
        {"vyrFreq", "Frequency", ""},
        {"vyrAmount", "Amount", ""},
        {"limiterButton", "Limiter Mode", ""},
        {"channelMode", "Channel Mode (ignored in mono)", ""},
        {"hpfHz", "HPF", "Hz"},
        {"lpfHz", "LPF", "Hz"},
        {"filterButton", "Filters Placement", ""},
        {"wetPolarity", "Phase Flip", ""},
        {"msDelayForPhase", "Delay (ms)", "ms"},
        {"globalMix", "Global Mix", "%"},
    };

    const auto& all = processor->getParameters();
    // Has to be an ASSERT, because the loop below uses the same index on the 14-entry table.
    ASSERT_EQ(all.size(), 14);
    for (int i = 0; i < all.size(); ++i)
    {
        // The plain JUCE parameter base class has no ID or version hint, so the cast is needed,
        // and the null check must stop the test before the pointer is used.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParameterID(), expected[i].id) << i;
        EXPECT_EQ(p->getName(100), expected[i].name) << i;
        EXPECT_EQ(p->getLabel(), expected[i].label) << i;
        // In JUCE the version hint takes part in ordering Audio Unit parameters, so changing one
        // could reorder them in a host.
        EXPECT_EQ(p->getVersionHint(), 0);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isMetaParameter());
        EXPECT_EQ(p->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }

    const auto groups = processor->getParameterTree().getSubgroups(false);
    ASSERT_EQ(groups.size(), 3);
    const char* groupIds[] = {"general", "pedal", "advanced"};
    const char* groupNames[] = {"General", "Pedal", "Advanced"};
    // 3 + 3 + 8 makes up all 14, so no parameter sits outside a group. Only direct members are
    // counted, as nested groups are not searched.
    const int groupSizes[] = {3, 3, 8};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(groups[i]->getID(), groupIds[i]);
        EXPECT_EQ(groups[i]->getName(), groupNames[i]);
        EXPECT_EQ(groups[i]->getSeparator(), "/");
        EXPECT_EQ(groups[i]->getParameters(false).size(), groupSizes[i]);
    }
}

TEST_F(ParameterLayoutTest, RangesAndDefaults)
{
    struct Expected
    {
        const char* id;
        // An interval of 0 means that the range itself has no step; the filters get their
        // whole-hertz steps from their own snapping functions.
        float start, end, interval, defaultValue;
    };
    const Expected expected[] = {
        {"inputGain", -30, 30, 0, 0},      {"outputGain", -30, 30, 0, 0},
        {"vyrDriveDb", 0, 36, 0.01f, 18},  {"vyrFreq", 30, 5000, 1, 1000},
        {"vyrAmount", 0, 1, 0.001f, 0.5f}, {"hpfHz", 0, 20000, 0, 0},
        {"lpfHz", 10, 20001, 0, 20001},    {"msDelayForPhase", 0, 6, 0.01f, 0},
        {"globalMix", 0, 100, 0, 100},
    };
    for (const auto& e : expected)
    {
        auto& p = parameter(e.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, e.start) << e.id;
        EXPECT_FLOAT_EQ(range.end, e.end) << e.id;
        EXPECT_FLOAT_EQ(range.interval, e.interval) << e.id;
        // getDefaultValue is normalised, so it is converted before the comparison, whereas the raw
        // value below is already in the parameter's own unit.
        EXPECT_FLOAT_EQ(p.convertFrom0to1(p.getDefaultValue()), e.defaultValue) << e.id;
        EXPECT_FLOAT_EQ(processor->parameters.getRawParameterValue(e.id)->load(), e.defaultValue)
            << e.id;
    }

    // A cast to a reference throws if the parameter has another type, which fails the test without
    // a separate null check.
    auto& limiter = dynamic_cast<juce::AudioParameterChoice&>(parameter("limiterButton"));
    EXPECT_EQ(limiter.choices, juce::StringArray({"Off", "Safe", "Aggro"}));
    EXPECT_EQ(limiter.getIndex(), 0);
    auto& channel = dynamic_cast<juce::AudioParameterChoice&>(parameter("channelMode"));
    EXPECT_EQ(channel.choices, juce::StringArray({"Stereo", "Dual Mono"}));
    EXPECT_EQ(channel.getIndex(), 0);
    auto& placement = dynamic_cast<juce::AudioParameterChoice&>(parameter("filterButton"));
    EXPECT_EQ(placement.choices, juce::StringArray({"Pre Pedal", "Post Pedal"}));
    EXPECT_EQ(placement.getIndex(), 0);
    EXPECT_FALSE(dynamic_cast<juce::AudioParameterBool&>(parameter("bypassOn")).get());
    EXPECT_FALSE(dynamic_cast<juce::AudioParameterBool&>(parameter("wetPolarity")).get());

    // Both filters are off by default but at opposite ends of the knob: the high-pass at 0 and the
    // low-pass at 1.
    EXPECT_EQ(parameter("hpfHz").getCurrentValueAsText(), "Off");
    EXPECT_FLOAT_EQ(parameter("hpfHz").getValue(), 0.0f);
    EXPECT_EQ(parameter("lpfHz").getCurrentValueAsText(), "Off");
    EXPECT_FLOAT_EQ(parameter("lpfHz").getValue(), 1.0f);
}

TEST_F(ParameterLayoutTest, FrequencyKnobIsSkewedAroundOneKilohertz)
{
    // The skew puts 1000 Hz at the middle of 30 to 5000: ln 0.5 / ln(970 / 4970) = 0.424234.
    EXPECT_NEAR(frequencySkewFactor(), 0.424234f, 1e-6f);
    auto& freq = parameter("vyrFreq");
    EXPECT_FLOAT_EQ(freq.convertFrom0to1(0.5f), 1000.0f);

    // Follows from the skew, for example 100 Hz: (70 / 4970) to the power 0.424234 is about 0.164.
    const std::pair<float, float> positions[] = {
        {100, 0.164f}, {500, 0.368f}, {1000, 0.5f}, {2000, 0.675f}};
    for (auto [hz, normalised] : positions)
        EXPECT_NEAR(freq.convertTo0to1(hz), normalised, 0.0005f) << hz;

    // The 1 Hz interval has to be applied after the skew, otherwise most positions would land on
    // fractions.
    for (int i = 0; i <= 1000; ++i)
    {
        const float value = freq.convertFrom0to1(static_cast<float>(i) / 1000.0f);
        EXPECT_EQ(value, std::round(value)) << "not whole hertz at " << i;
    }
}

TEST_F(ParameterLayoutTest, FilterRangesMapTheirWorkedPositions)
{
    auto& hpf = parameter("hpfHz");
    // The lowest 2 % of the knob is off. From 0.02 to 0.51 the value rises linearly from 10 to 200
    // Hz, so 0.25 gives 99.18, rounded to 99. Above that it is logarithmic: 0.755 is halfway from
    // 200 to 20000, and 200 x 10 = 2000.
    const std::pair<float, float> hpfPositions[] = {
        {0.0f, 0.0f},   {0.01f, 0.0f},   {0.019f, 0.0f},    {0.02f, 10.0f},
        {0.25f, 99.0f}, {0.51f, 200.0f}, {0.755f, 2000.0f}, {1.0f, 20000.0f}};
    for (auto [position, hz] : hpfPositions)
        EXPECT_FLOAT_EQ(hpf.convertFrom0to1(position), hz) << "HPF at " << position;

    auto& lpf = parameter("lpfHz");
    // Mirror image of the high-pass, with the off zone above 0.98. The linear half gives 10 + 1990
    // / 2 = 1005 at 0.245, and the logarithmic half gives 2000 x 3.1623, rounded to 6325, at
    // 0.735.
    const std::pair<float, float> lpfPositions[] = {
        {0.0f, 10.0f},     {0.245f, 1005.0f},  {0.49f, 2000.0f}, {0.735f, 6325.0f},
        {0.98f, 20000.0f}, {0.981f, 20001.0f}, {1.0f, 20001.0f}};
    for (auto [position, hz] : lpfPositions)
        EXPECT_FLOAT_EQ(lpf.convertFrom0to1(position), hz) << "LPF at " << position;

    // Every reachable value is off or whole hertz, and maps back to itself.
    for (int i = 0; i <= 2000; ++i)
    {
        const float p = static_cast<float>(i) / 2000.0f;
        for (auto* param : {&hpf, &lpf})
        {
            const float value = param->convertFrom0to1(p);
            EXPECT_EQ(value, std::round(value));
            // Compares values, not positions, because many positions share one value: everything
            // inside the off zone comes back as its end.
            EXPECT_FLOAT_EQ(param->convertFrom0to1(param->convertTo0to1(value)), value)
                << param->getParameterID() << " at " << p;
        }
    }
}

TEST(FilterRangeFunctions, ValueToNormalisedEnds)
{
    // 9.4 rounds to below 10 Hz and so counts as off at position 0, while 10 Hz sits exactly at
    // the edge of the dead zone.
    EXPECT_FLOAT_EQ(hpfTo0To1(9.4f, hpfCentreHz, filterDeadZone), 0.0f);
    EXPECT_FLOAT_EQ(hpfTo0To1(10.0f, hpfCentreHz, filterDeadZone), filterDeadZone);
    EXPECT_FLOAT_EQ(hpfTo0To1(200.0f, hpfCentreHz, filterDeadZone), 0.51f);
    // Values beyond the range are held at its ends instead of running past 0 or 1, as with 1 Hz
    // for the low-pass below.
    EXPECT_FLOAT_EQ(hpfTo0To1(50000.0f, hpfCentreHz, filterDeadZone), 1.0f);
    EXPECT_FLOAT_EQ(lpfTo0To1(20001.0f, lpfCentreHz, filterDeadZone), 1.0f);
    EXPECT_FLOAT_EQ(lpfTo0To1(20000.0f, lpfCentreHz, filterDeadZone), 0.98f);
    EXPECT_FLOAT_EQ(lpfTo0To1(2000.0f, lpfCentreHz, filterDeadZone), 0.49f);
    EXPECT_FLOAT_EQ(lpfTo0To1(1.0f, lpfCentreHz, filterDeadZone), 0.0f);
    EXPECT_FLOAT_EQ(hpfSnap(9.4f), 0.0f);
    // Off begins halfway between 20000 and 20001, so rounding decides between the highest cutoff
    // and off.
    EXPECT_FLOAT_EQ(lpfSnap(20000.5f), 20001.0f);
    EXPECT_FLOAT_EQ(lpfSnap(3.0f), 10.0f);
}

TEST_F(ParameterLayoutTest, HostTextsTypeBackToTheSameValue)
{
    // Goes through every parameter, switches and choices included, at both ends, the edges of the
    // filter dead zones and points between.
    for (auto* p : processor->getParameters())
    {
        for (float position : {0.0f, 0.02f, 0.25f, 0.5f, 0.75f, 0.98f, 1.0f})
        {
            const auto text = p->getText(position, 100);
            const float typed = p->getValueForText(text);
            // Frequency texts above 1 kHz show two decimals of kilohertz only.
            EXPECT_EQ(p->getText(typed, 100), text)
                << p->getName(100) << " at " << position << ": '" << text << "'";
        }
    }
}

TEST_F(ParameterLayoutTest, RefusedTextFallsBackThroughTheRange)
{
    auto& input = parameter("inputGain");
    // Unreadable text counts as 0 and is then limited by the range: 0 dB is a valid gain, but the
    // frequency starts at 30 Hz and ends up there.
    EXPECT_FLOAT_EQ(input.convertFrom0to1(input.getValueForText("loud")), 0.0f);
    auto& freq = parameter("vyrFreq");
    EXPECT_FLOAT_EQ(freq.convertFrom0to1(freq.getValueForText("loud")), 30.0f);
    auto& hpf = parameter("hpfHz");
    EXPECT_FLOAT_EQ(hpf.convertFrom0to1(hpf.getValueForText("1.00 kHz")), 1000.0f);
}
} // namespace

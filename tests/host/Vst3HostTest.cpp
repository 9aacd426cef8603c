// Loads the built VYR.vst3 bundle through the framework's VST3 hosting, as a
// host would, and checks what the host sees.

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

namespace
{
// An unset variable gives an empty path, which the directory check in SetUpTestSuite then reports.
juce::String bundlePath()
{
    const char* path = std::getenv("VYR_VST3_BUNDLE");
    return path != nullptr ? juce::String(path) : juce::String();
}

// The bundle is loaded once and the same instance serves all the tests of the suite, so a test
// that changes parameters or playback settings would pass them on to the tests after it.
class Vst3HostTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Created before the plug-in and released after it, so the instance has this home for its
        // whole life.
        home = std::make_unique<TemporaryHome>();
        ASSERT_TRUE(juce::File(bundlePath()).isDirectory()) << "no bundle at " << bundlePath();

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, bundlePath());
        // The bundle must hold exactly one plug-in; the first description is then the one to load.
        ASSERT_EQ(types.size(), 1);
        description = *types[0];

        juce::String error;
        instance = format.createInstanceFromDescription(description, 48000.0, 512, error);
        ASSERT_NE(instance, nullptr) << error;
    }

    static void TearDownTestSuite()
    {
        // Statics would otherwise be destroyed after main has returned, when the framework
        // initialiser it holds is already gone. The instance goes before the home.
        instance.reset();
        home.reset();
    }

    // A fatal failure in the suite's setup only leaves that function. Checking again here keeps a
    // test body from using a null instance.
    void SetUp() override { ASSERT_NE(instance, nullptr); }

    static inline std::unique_ptr<TemporaryHome> home;
    static inline juce::PluginDescription description;
    static inline std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F(Vst3HostTest, DescribesThePlugin)
{
    EXPECT_EQ(description.name, "VYR");
    EXPECT_EQ(description.manufacturerName, "Halvex");
    EXPECT_EQ(description.version, "1.5.0");
    EXPECT_EQ(description.category, "Fx|Distortion");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(instance->getName(), "VYR");
    EXPECT_FALSE(instance->acceptsMidi());
    EXPECT_FALSE(instance->producesMidi());
    EXPECT_TRUE(instance->hasEditor());
    EXPECT_EQ(instance->getTailLengthSeconds(), 0.0);
}

// Input and output must match, and matching alone is not enough: 5.1 on both sides is refused as
// well.
TEST_F(Vst3HostTest, AcceptsMatchingMonoAndStereoLayoutsOnly)
{
    using juce::AudioChannelSet;
    const auto layout = [](const AudioChannelSet& in, const AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.outputBuses.add(out);
        return l;
    };
    const auto mono = AudioChannelSet::mono();
    const auto stereo = AudioChannelSet::stereo();
    const auto surround = AudioChannelSet::create5point1();

    EXPECT_TRUE(instance->checkBusesLayoutSupported(layout(mono, mono)));
    EXPECT_TRUE(instance->checkBusesLayoutSupported(layout(stereo, stereo)));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(layout(mono, stereo)));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(layout(surround, surround)));

    // A VST3 host may deactivate any bus and the framework's client must
    // accept it (it then runs the processor on a layout it supports); the
    // processor's own refusal of a disabled input is checked in the unit tests.
    EXPECT_TRUE(instance->checkBusesLayoutSupported(layout(AudioChannelSet::disabled(), stereo)));
}

// Hosts address parameters by position, so the table fixes the order along with the defaults.
// Frequency is not linear: its middle reads 1.00 kHz although its ends are 30 Hz and 5.00 kHz.
TEST_F(Vst3HostTest, ParametersInHostOrderWithDefaultsAndTexts)
{
    struct Expected
    {
        const char* name;
        float defaultNormalised;
        const char* defaultText;
    };
    const Expected expected[] = {
        {"Bypass", 0.0f, "Off"},
        {"Input", 0.5f, "0.00 dB"},
        {"Output", 0.5f, "0.00 dB"},
        {"Drive", 0.5f, "18.0 dB"},
        {"Frequency", 0.5f, "1.00 kHz"},
        {"Amount", 0.5f, "50 %"},
        {"Limiter Mode", 0.0f, "Off"},
        {"Channel Mode (ignored in mono)", 0.0f, "Stereo"},
        {"HPF", 0.0f, "Off"},
        {"LPF", 1.0f, "Off"},
        {"Filters Placement", 0.0f, "Pre Pedal"},
        {"Phase Flip", 0.0f, "Off"},
        {"Delay (ms)", 0.0f, "0.00 ms"},
        {"Global Mix", 1.0f, "100%"},
    };

    const auto& params = instance->getParameters();
    // The VST3 client adds its own bypass, since the plug-in nominates none.
    ASSERT_EQ(params.size(), 15);
    // Stops before index 14, the bypass added by the client, which is checked separately below.
    for (int i = 0; i < 14; ++i)
    {
        auto* p = params[i];
        EXPECT_EQ(p->getName(100), expected[i].name) << i;
        EXPECT_NEAR(p->getDefaultValue(), expected[i].defaultNormalised, 1e-6) << i;
        EXPECT_NEAR(p->getValue(), expected[i].defaultNormalised, 1e-6) << i;
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), expected[i].defaultText) << i;
    }
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass, params[14]);
}

// The filters have their "Off" at opposite ends, so their frequency ranges are probed from 0.02 to
// 1 for HPF and from 0 to 0.98 for LPF. Amount at 0.125 is 12.5 and must read "12 %", not 13.
// Limiter Mode has three steps, with "Safe" at 0.5.
TEST_F(Vst3HostTest, TextsAtNormalisedPositions)
{
    struct Case
    {
        int index;
        float normalised;
        const char* text;
    };
    const Case cases[] = {
        {1, 0.0f, "-30.00 dB"},   {2, 1.0f, "30.00 dB"},  {3, 1.0f, "36.0 dB"},
        {4, 0.0f, "30 Hz"},       {4, 1.0f, "5.00 kHz"},  {5, 0.125f, "12 %"},
        {6, 0.5f, "Safe"},        {6, 1.0f, "Aggro"},     {7, 1.0f, "Dual Mono"},
        {8, 0.02f, "10 Hz"},      {8, 0.51f, "200 Hz"},   {8, 1.0f, "20000 Hz"},
        {9, 0.49f, "2000 Hz"},    {9, 0.98f, "20000 Hz"}, {9, 0.0f, "10 Hz"},
        {10, 1.0f, "Post Pedal"}, {11, 1.0f, "On"},       {12, 1.0f, "6.00 ms"},
        {13, 0.0f, "0%"},         {0, 1.0f, "On"},
    };
    const auto& params = instance->getParameters();
    for (const auto& c : cases)
        EXPECT_EQ(params[c.index]->getText(c.normalised, 100), c.text)
            << params[c.index]->getName(100) << " at " << c.normalised;
}

// The reverse direction, with looser input: a number without its unit and lower-case words must be
// understood. "Off" depends on the parameter, giving 0 for HPF and 1 for LPF.
TEST_F(Vst3HostTest, TypedTextConvertsBack)
{
    struct Case
    {
        int index;
        const char* text;
        float normalised;
    };
    const Case cases[] = {
        {1, "-30 dB", 0.0f}, {1, "0.00 dB", 0.5f}, {3, "36", 1.0f},      {4, "1.00 kHz", 0.5f},
        {5, "50 %", 0.5f},   {8, "Off", 0.0f},     {8, "200 Hz", 0.51f}, {9, "off", 1.0f},
        {9, "2000", 0.49f},  {11, "on", 1.0f},     {13, "100%", 1.0f},   {0, "On", 1.0f},
    };
    const auto& params = instance->getParameters();
    for (const auto& c : cases)
        EXPECT_NEAR(params[c.index]->getValueForText(c.text), c.normalised, 1e-4)
            << params[c.index]->getName(100) << " typed '" << c.text << "'";
}

// Feeds one block of silence and asks for finite output, so it would catch a NaN or an infinity
// but says nothing about the sound.
TEST_F(Vst3HostTest, ProcessesAudioThroughTheHost)
{
    instance->setPlayConfigDetails(2, 2, 48000.0, 256);
    // Must come before processBlock, with a block size no smaller than the buffer's; both are 256
    // here.
    instance->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    // The buffer's constructor leaves its samples uninitialised, so without this the input would
    // be arbitrary.
    buffer.clear();
    juce::MidiBuffer midi;
    instance->processBlock(buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
    instance->releaseResources();
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Lives until the tests have run, so the framework is up from the loading of the plug-in to
    // its release in the suite's teardown.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

/*
 * Checks what a host sees of the processor from construction to release: its fixed answers, its
 * buses, its start state, the block size it reports and the editors it makes. Each test talks to
 * the processor that the fixture hands over unprepared, so a test that needs playback settings
 * calls prepareToPlay itself. No audio is processed here.
 */
#include "support/ProcessorFixture.h"

namespace
{
using juce::AudioChannelSet;

class ProcessorLifecycleTest : public ProcessorFixture
{
};

juce::AudioProcessor::BusesLayout layoutOf(const AudioChannelSet& in, const AudioChannelSet& out)
{
    // A disabled set still counts as a bus, so the layout has one input and one output in every
    // case.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}

TEST_F(ProcessorLifecycleTest, FixedFactsForTheHost)
{
    EXPECT_EQ(processor->getName(), "VYR");
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_TRUE(processor->hasEditor());
    EXPECT_EQ(processor->getBypassParameter(), nullptr);
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    // The indices lie below, on and above the one program, 0. None of them may move the current
    // program or give it a name.
    for (int index : {-1, 0, 1, 99})
    {
        processor->setCurrentProgram(index);
        processor->changeProgramName(index, "Renamed");
        EXPECT_EQ(processor->getProgramName(index), "");
        EXPECT_EQ(processor->getCurrentProgram(), 0);
    }
}

TEST_F(ProcessorLifecycleTest, BusesAreStereoInputAndOutput)
{
    // The counts are asserted because getBus returns null for a bus that does not exist, and the
    // lines below dereference it.
    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getBus(true, 0)->getDefaultLayout(), AudioChannelSet::stereo());
    EXPECT_EQ(processor->getBus(false, 0)->getDefaultLayout(), AudioChannelSet::stereo());
    EXPECT_TRUE(processor->getBus(true, 0)->isEnabledByDefault());
}

TEST_F(ProcessorLifecycleTest, AcceptsOnlyMatchingMonoOrStereo)
{
    const auto mono = AudioChannelSet::mono();
    const auto stereo = AudioChannelSet::stereo();
    const struct
    {
        AudioChannelSet in, out;
        bool supported;
    } cases[] = {
        {mono, mono, true},
        {stereo, stereo, true},
        {mono, stereo, false},
        {stereo, mono, false},
        {AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false},
        {AudioChannelSet::disabled(), stereo, false},
        {AudioChannelSet::disabled(), mono, false},
        {AudioChannelSet::disabled(), AudioChannelSet::disabled(), false},
        {AudioChannelSet::createLCR(), AudioChannelSet::createLCR(), false},
    };
    // The bus counts match the processor's in every row, so the answer depends on the channel sets
    // alone. Equal sets are not enough: 5.1 to 5.1 is refused.
    for (const auto& c : cases)
        EXPECT_EQ(processor->checkBusesLayoutSupported(layoutOf(c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F(ProcessorLifecycleTest, StartsOnSlotAWithDefaultNamesAndSentinelVersion)
{
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default");
    EXPECT_EQ(processor->getSlotPresetName(1), "Factory/Default");
    // Slots A and B are 0 and 1. An index that is neither still reads as the default name.
    EXPECT_EQ(processor->getSlotPresetName(7), "Factory/Default");
    EXPECT_TRUE(processor->areShortcutsEnabled());
    EXPECT_EQ(processor->parameters.state.getType().toString(), "VYRParamsV1");
    EXPECT_EQ(
        static_cast<int>(processor->parameters.state.getProperty("filterOffSentinelsVersion")), 1);
    // The timer already runs before any prepareToPlay.
    EXPECT_TRUE(processor->isTimerRunning());
}

TEST_F(ProcessorLifecycleTest, PrepareAndReleaseTrackTheBlockSize)
{
    // Zero stands for not prepared, both before the first prepare and after a release.
    EXPECT_EQ(processor->getPreparedBlockSize(), 0);
    processor->prepareToPlay(48000.0, 256);
    EXPECT_EQ(processor->getPreparedBlockSize(), 256);
    processor->releaseResources();
    EXPECT_EQ(processor->getPreparedBlockSize(), 0);
    EXPECT_FALSE(processor->isChangePending());
    // A second prepare with another rate and a smaller block shows that a released processor can
    // be used again and that 64 replaces the earlier 256.
    processor->prepareToPlay(96000.0, 64);
    EXPECT_EQ(processor->getPreparedBlockSize(), 64);
}

TEST_F(ProcessorLifecycleTest, SeveralInstancesLiveSideBySide)
{
    auto second = std::make_unique<VyrAudioProcessor>();
    // Parameter state shared between instances would show here as 1.0 in the first processor
    // instead of its own 0.5.
    second->getParameters()[1]->setValueNotifyingHost(1.0f);
    EXPECT_FLOAT_EQ(processor->getParameters()[1]->getValue(), 0.5f);
    // The first instance must keep working after the other one is destroyed.
    second.reset();
    EXPECT_EQ(processor->getName(), "VYR");
}

TEST_F(ProcessorLifecycleTest, EditorCanBeOpenedAndClosedRepeatedly)
{
    // Each editor is deleted at the end of its pass, so the second pass shows that closing one
    // leaves the processor able to make another.
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(&editor->processor, processor.get());
    }
}
} // namespace

/*
 * Checks what a host sees of the processor outside audio processing: programs, buses, starting
 * state, prepare and release, further instances and the editor. Several tests share one pattern:
 * change a parameter so the state is not the default, save the state, do something that should be
 * harmless, save again and compare the two blocks byte for byte. What the public interface does
 * not show is read through the access object.
 */
#include "support/ProcessorAccess.h"
#include "support/ProcessorFixture.h"

#include <sys/stat.h>

#include <type_traits>

namespace
{
using juce::AudioChannelSet;

class ProcessorLifecycleTest : public ProcessorFixture
{
protected:
    // Initialised after the base class, so the processor must already exist by then.
    VyrAudioProcessorTestAccess access{*processor};
};

// One bus in each direction. A disabled set still adds a bus, but one without channels.
juce::AudioProcessor::BusesLayout layoutOf(const AudioChannelSet& in, const AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}

// Hosts list the processor's programs: one, named, and choosing or renaming
// it touches nothing the host saves.
TEST_F(ProcessorLifecycleTest, TheOneProgramIsNamedAndChangesNothing)
{
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getProgramName(0), "Default");

    set("vyrDriveDb", 27.5f);
    juce::MemoryBlock before;
    processor->getStateInformation(before);
    // Only 0 is a real index. The others must be tolerated and answer as the one program does.
    for (int index : {-1, 0, 1, 99})
    {
        processor->setCurrentProgram(index);
        processor->changeProgramName(index, "Renamed");
        EXPECT_EQ(processor->getProgramName(index), "Default") << index;
        EXPECT_EQ(processor->getCurrentProgram(), 0) << index;
    }
    juce::MemoryBlock after;
    processor->getStateInformation(after);
    EXPECT_EQ(before, after);
}

TEST_F(ProcessorLifecycleTest, BusesAreStereoInputAndOutput)
{
    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getBus(true, 0)->getDefaultLayout(), AudioChannelSet::stereo());
    EXPECT_EQ(processor->getBus(false, 0)->getDefaultLayout(), AudioChannelSet::stereo());
    EXPECT_TRUE(processor->getBus(true, 0)->isEnabledByDefault());
}

// Matching is needed but not enough: 5.1 to 5.1 and LCR to LCR match and are still refused. A
// disabled input is refused with each output tried, even a disabled one.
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
    for (const auto& c : cases)
        EXPECT_EQ(processor->checkBusesLayoutSupported(layoutOf(c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F(ProcessorLifecycleTest, StartsOnSlotAWithDefaultNamesAndSentinelVersion)
{
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default");
    EXPECT_EQ(processor->getSlotPresetName(1), "Factory/Default");
    // An index beyond the two slots still answers with the default name.
    EXPECT_EQ(processor->getSlotPresetName(7), "Factory/Default");
    EXPECT_TRUE(processor->areShortcutsEnabled());
    EXPECT_EQ(processor->parameters.state.getType().toString(), "VYRParamsV1");
    EXPECT_EQ(
        static_cast<int>(processor->parameters.state.getProperty("filterOffSentinelsVersion")), 1);
    EXPECT_TRUE(processor->isTimerRunning());
}

// The store keeps the copy it was given at construction: a callback assigned
// later would never run, so none can be.
TEST_F(ProcessorLifecycleTest, ThePresetLoadedCallbackIsFixedAndNamesTheActiveSlotClean)
{
    using Callback = std::function<void(const juce::String&)>;
    // The inner parentheses make decltype see an expression, so the constness of the member counts
    // as it would in a real assignment. The outer ones keep the comma between the template
    // arguments from splitting the macro's argument.
    EXPECT_FALSE((std::is_assignable_v<decltype((processor->presetLoadedCallback)), Callback>));

    set("vyrDriveDb", 27.5f);
    // The slot must be dirty first, or finding it clean afterwards would say nothing about the
    // callback.
    ASSERT_TRUE(processor->isSlotDirty(0));
    processor->presetLoadedCallback("User/Lead");
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Lead");
    EXPECT_FALSE(processor->isSlotDirty(0));
    // The callback takes the current values as the slot's new baseline, which is why the slot is
    // no longer dirty. Index 2 is the place of vyrDriveDb in that baseline.
    EXPECT_EQ(processor->getSlotBaselineValue(0, 2), parameter("vyrDriveDb").getValue());
    EXPECT_TRUE(access.pendingChanges().isChangePending());
}

// A block size of 0 stands for not prepared. Releasing returns to it and leaves no change pending,
// and the processor can then be prepared again with another rate and size.
TEST_F(ProcessorLifecycleTest, PrepareAndReleaseTrackTheBlockSize)
{
    EXPECT_EQ(access.preparedBlockSize(), 0);
    processor->prepareToPlay(48000.0, 256);
    EXPECT_EQ(access.preparedBlockSize(), 256);
    processor->releaseResources();
    EXPECT_EQ(access.preparedBlockSize(), 0);
    EXPECT_FALSE(access.pendingChanges().isChangePending());
    processor->prepareToPlay(96000.0, 64);
    EXPECT_EQ(access.preparedBlockSize(), 64);
}

// A host builds an instance for every scan and every track: another one in
// the process changes nothing of this one, nor the factory files on disk.
TEST_F(ProcessorLifecycleTest, AnotherInstanceLeavesThisOneAndTheFactoryFilesAlone)
{
    set("inputGain", -7.0f);
    // Together with the changed gain, this makes the saved state differ from a fresh one, so a
    // reset caused by another instance would show up.
    processor->switchToSlotB();
    juce::MemoryBlock before;
    processor->getStateInformation(before);
    const auto manifest = processor->getPresetManager()->getManifestFile();
    ASSERT_TRUE(manifest.existsAsFile());
    const auto modified = manifest.getLastModificationTime();
    // The keyword is needed because stat is also the name of a function. The empty braces clear
    // the structure.
    struct stat manifestBefore
    {
    };
    ASSERT_EQ(::stat(manifest.getFullPathName().toRawUTF8(), &manifestBefore), 0);

    for (int i = 0; i < 4; ++i)
    {
        // Destroyed at the end of each pass, so tearing an instance down is covered as well as
        // building it.
        auto other = std::make_unique<VyrAudioProcessor>();
        // This value is normalised, so 1 is the top of the range, far from the -7 set above.
        other->parameters.getParameter("inputGain")->setValueNotifyingHost(1.0f);
        other->switchToSlotB();
        other->resetSlotToDefault(0);
    }

    juce::MemoryBlock after;
    processor->getStateInformation(after);
    EXPECT_EQ(before, after);
    struct stat manifestAfter
    {
    };
    ASSERT_EQ(::stat(manifest.getFullPathName().toRawUTF8(), &manifestAfter), 0);
    // Neither rewritten in place nor replaced by a new file.
    EXPECT_EQ(manifestAfter.st_ino, manifestBefore.st_ino);
    // The inode number reveals a replaced file and the time a rewritten one; neither check would
    // do for both.
    EXPECT_EQ(manifest.getLastModificationTime(), modified);
}

TEST_F(ProcessorLifecycleTest, OpeningAndClosingTheEditorChangesNothingTheHostSaves)
{
    set("vyrFreq", 2345.0f);
    processor->switchToSlotB();
    juce::MemoryBlock before;
    processor->getStateInformation(before);
    for (int i = 0; i < 2; ++i)
    {
        // The caller owns the editor, so it is closed at the end of each pass. The second pass
        // opens it again after a close.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
        ASSERT_NE(editor, nullptr);
    }
    juce::MemoryBlock after;
    processor->getStateInformation(after);
    EXPECT_EQ(before, after);
}
} // namespace

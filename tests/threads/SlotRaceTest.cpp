// Slot switches on the message thread racing the host's save and restore on
// a thread of its own: every saved block and every restore must keep A's and
// B's settings apart, and a parameter notification racing a switch or a
// restore must never mark the slot that is no longer active. Host automation
// racing switches, copies and pastes must leave every slot's modified flag
// true to its settings. Run under ThreadSanitizer by scripts/tsan as well.

#include "editor/VyrAudioProcessorEditor.h"
#include "editor/slots/StateClipboard.h"
#include "processor/state/StateDocuments.h"
#include "support/MessageLoop.h"
#include "support/SlotFixture.h"

#include <cmath>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr float inputGainA = -12.0f, inputGainB = 12.0f;
constexpr float driveA = 3.0f, driveB = 33.0f;

class SlotRaceTest : public SlotFixture
{
protected:
    void SetUp() override
    {
        SlotFixture::SetUp();
        set("inputGain", inputGainA);
        set("vyrDriveDb", driveA);
        processor->switchToSlotB(); // B is empty: A stays, its blob is stored
        ASSERT_TRUE(processor->copyActiveSlotToOther());
        processor->switchToSlotB();
        ASSERT_FALSE(processor->isSlotAActive());
        set("inputGain", inputGainB);
        set("vyrDriveDb", driveB);
        processor->switchToSlotA();
        ASSERT_TRUE(processor->isSlotAActive());
    }

    // B on even rounds, A on odd ones.
    void switchForRound(int round)
    {
        round % 2 == 0 ? processor->switchToSlotB() : processor->switchToSlotA();
    }

    // Both slots clean against their own settings, A active.
    void makeBothSlotsClean()
    {
        processor->rebaselineSlot(0);
        processor->switchToSlotB();
        processor->rebaselineSlot(1);
        processor->switchToSlotA();
        ASSERT_TRUE(processor->isSlotAActive());
        ASSERT_FALSE(processor->isSlotDirty(0));
        ASSERT_FALSE(processor->isSlotDirty(1));
    }

    // The two values of a slot's settings inside a saved block, or NaN.
    static std::pair<float, float> slotValues(const juce::XmlElement& root, const char* tag)
    {
        const auto* element = root.getChildByName(tag);
        juce::MemoryBlock blob;
        if (element == nullptr || !blob.fromBase64Encoding(element->getAllSubText().trim()))
            return {NAN, NAN};
        const auto tree = parseSlotBlob(blob);
        const auto read = [&](const char* id)
        {
            const auto child = tree.getChildWithProperty("id", id);
            return child.isValid() ? static_cast<float>(child.getProperty("value")) : NAN;
        };
        return {read("inputGain"), read("vyrDriveDb")};
    }

    std::pair<float, float> slotValues(int slot)
    {
        juce::ValueTree tree;
        if (!processor->getSlotStateTree(slot, tree))
            return {NAN, NAN};
        const auto read = [&](const char* id)
        {
            return static_cast<float>(tree.getChildWithProperty("id", id).getProperty("value"));
        };
        return {read("inputGain"), read("vyrDriveDb")};
    }

    // Each round runs one host operation while the message thread repeats a
    // slot operation until the host operation is done, then checks.
    template <typename Repeated, typename Once, typename Check>
    void race(int rounds, Repeated repeated, Once once, Check check)
    {
        int step = 0;
        for (int round = 0; round < rounds; ++round)
        {
            std::atomic<bool> started{false}, done{false};
            std::thread host(
                [&]
                {
                    while (!started.load())
                        std::this_thread::yield();
                    once();
                    done.store(true);
                });
            started.store(true);
            do
                repeated(step++);
            while (!done.load());
            host.join();
            if (!check(round))
                return;
        }
    }
};

// Both slots clean, A active, with settings far enough apart that comparing
// one slot's values with the other's baseline finds every tracked parameter
// changed; a thread replays the parameter notifications of unchanged values
// all the while, as host automation on the audio thread does.
class SlotChargeRaceTest : public SlotRaceTest
{
protected:
    void SetUp() override
    {
        SlotRaceTest::SetUp();
        makeBothSlotsClean();

        for (const auto* id : ParameterIds::slotTracked)
            trackedIds.push_back(&parameter(id).paramID);
        notifier = std::thread(
            [this]
            {
                while (!stopNotifying.load())
                    for (const auto* id : trackedIds)
                    {
                        processor->parameterChanged(*id, 0.0f);
                        notifications.fetch_add(1, std::memory_order_relaxed);
                    }
            });
    }

    void TearDown() override
    {
        stopNotifying.store(true);
        if (notifier.joinable())
            notifier.join();
        SlotRaceTest::TearDown();
    }

    // Runs the operation once per round and counts the times the inactive
    // slot was found marked modified, right after an operation or, marked
    // late, right before the next. Rounds start only once notifications
    // arrive.
    template <typename Operation>
    int inactiveSlotMarkedModified(int rounds, Operation operation)
    {
        while (notifications.load() == 0)
            std::this_thread::yield();
        int marked = 0;
        bool markedAfterLast = false;
        for (int round = 0; round < rounds; ++round)
        {
            if (processor->isSlotDirty(1 - processor->getActiveSlot()) && !markedAfterLast)
                ++marked;
            operation(round);
            markedAfterLast = processor->isSlotDirty(1 - processor->getActiveSlot());
            if (markedAfterLast)
                ++marked;
            if (round % 64 == 0)
                tick();
        }
        return marked;
    }

    std::vector<const juce::String*> trackedIds;
    std::atomic<bool> stopNotifying{false};
    std::atomic<long> notifications{0};
    std::thread notifier;
};

TEST_F(SlotChargeRaceTest, ASwitchNeverLeavesTheSlotItLeftModified)
{
    constexpr int rounds = 20000;
    const int failures =
        inactiveSlotMarkedModified(rounds, [&](int round) { switchForRound(round); });
    EXPECT_EQ(failures, 0) << failures << " of " << rounds << " switches";
    EXPECT_EQ(processor->isSlotAActive(), rounds % 2 == 0);
}

TEST_F(SlotChargeRaceTest, ARestoreNeverLeavesItsInactiveSlotModified)
{
    // Two saved blocks of the same clean slots, one with each slot active.
    const auto savedWithA = saveState();
    processor->switchToSlotB();
    const auto savedWithB = saveState();
    processor->switchToSlotA();

    constexpr int rounds = 10000;
    const int failures = inactiveSlotMarkedModified(
        rounds,
        [&](int round)
        {
            const auto& block = round % 2 == 0 ? savedWithB : savedWithA;
            processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        });
    EXPECT_EQ(failures, 0) << failures << " of " << rounds << " restores";
    EXPECT_EQ(processor->isSlotAActive(), rounds % 2 == 0);
}

TEST_F(SlotRaceTest, TheRecheckNeverChargesASlotThatARestoreMakesInactive)
{
    // Both slots clean in both blocks: a recheck that compared the slot it
    // took as active with live values a restore on the host's thread has
    // already replaced would show as a modified slot.
    makeBothSlotsClean();
    const auto savedWithA = saveState();
    processor->switchToSlotB();
    const auto savedWithB = saveState();
    processor->switchToSlotA();

    constexpr int restores = 4000;
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            for (int i = 0; i < restores; ++i)
            {
                const auto& block = i % 2 == 0 ? savedWithB : savedWithA;
                processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
            }
            done.store(true);
        });
    long rechecks = 0, marked = 0;
    while (!done.load())
    {
        access.pendingChanges().requestDirtyRecheck();
        access.tickPoller();
        ++rechecks;
        if (processor->isSlotDirty(0) || processor->isSlotDirty(1))
            ++marked;
    }
    host.join();
    EXPECT_EQ(marked, 0) << marked << " of " << rechecks << " rechecks left a slot modified";
    EXPECT_TRUE(processor->isSlotAActive());
}

TEST_F(SlotRaceTest, ASavedBlockAlwaysHoldsBothSlotsAsTheyWere)
{
    juce::MemoryBlock saved;
    race(
        2000, [&](int round) { switchForRound(round); },
        [&] { processor->getStateInformation(saved); },
        [&](int round)
        {
            auto root = juce::AudioProcessor::getXmlFromBinary(saved.getData(),
                                                               static_cast<int>(saved.getSize()));
            EXPECT_NE(root, nullptr);
            if (root == nullptr)
                return false;
            const auto a = slotValues(*root, "STATE_A");
            const auto b = slotValues(*root, "STATE_B");
            const bool kept =
                a == std::pair{inputGainA, driveA} && b == std::pair{inputGainB, driveB};
            EXPECT_TRUE(kept) << "round " << round << ": A " << a.first << "/" << a.second << ", B "
                              << b.first << "/" << b.second;
            return kept;
        });
}

TEST_F(SlotRaceTest, AfterARestoreEachSlotHoldsItsOwnSettings)
{
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    race(
        1500, [&](int round) { switchForRound(round); },
        [&] { processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); },
        [&](int round)
        {
            const auto a = slotValues(0);
            const auto b = slotValues(1);
            const bool kept =
                a == std::pair{inputGainA, driveA} && b == std::pair{inputGainB, driveB};
            EXPECT_TRUE(kept) << "round " << round << ": A " << a.first << "/" << a.second << ", B "
                              << b.first << "/" << b.second;
            // Settings lost at a merge would show at the next switch.
            processor->switchToSlotB();
            processor->switchToSlotA();
            return kept && slotValues(0) == a && slotValues(1) == b;
        });
}

TEST_F(SlotRaceTest, CopiesResetsAndPresetLoadsNeverReachTheOtherSlotOfASave)
{
    // Everything here changes only the active slot A (or copies A onto
    // itself), so a save racing it must always find B untouched.
    auto* store = processor->getPresetManager();
    const auto preset = store->getFactoryFolder().getChildFile("Default.hvx");
    juce::MemoryBlock saved;
    race(
        900,
        [&](int round)
        {
            switch (round % 3)
            {
            case 0:
                store->loadPresetFile(preset);
                break;
            case 1:
                processor->resetSlotToDefault(0);
                break;
            default:
                processor->copySlot(0, 0);
                break;
            }
        },
        [&] { processor->getStateInformation(saved); },
        [&](int round)
        {
            auto root = juce::AudioProcessor::getXmlFromBinary(saved.getData(),
                                                               static_cast<int>(saved.getSize()));
            const auto b = root != nullptr ? slotValues(*root, "STATE_B") : std::pair{NAN, NAN};
            const bool kept = b == std::pair{inputGainB, driveB} && root != nullptr &&
                              root->getBoolAttribute("isStateA");
            EXPECT_TRUE(kept) << "round " << round;
            return kept;
        });
}

// Both slots clean, A active, while a host thread automates Drive, moving it
// between the active slot's baseline and 0.9 without pause. The message
// thread runs an operation at a random moment of the automation; then the
// automation is parked, the poller ticked, and every slot's modified flag
// compared with what that slot's settings (live for the active slot, stored
// for the other) give against its baseline.
class SlotAutomationRaceTest : public SlotRaceTest
{
protected:
    static constexpr int driveIndex = 2;
    static constexpr float automatedDrive = 0.9f;

    void SetUp() override
    {
        SlotRaceTest::SetUp();
        makeBothSlotsClean();
        ASSERT_EQ(std::string(ParameterIds::slotTracked[driveIndex]), "vyrDriveDb");
        for (const auto* id : ParameterIds::slotTracked)
            tracked.push_back(&parameter(id));

        automation = std::thread(
            [this]
            {
                auto& drive = parameter("vyrDriveDb");
                for (long step = 0; !stopAutomation.load(); ++step)
                {
                    if (parkRequested.load())
                    {
                        parked.store(true);
                        while (parkRequested.load() && !stopAutomation.load())
                            std::this_thread::yield();
                        parked.store(false);
                        continue;
                    }
                    const float baseline =
                        processor->getSlotBaselineValue(processor->getActiveSlot(), driveIndex);
                    drive.setValueNotifyingHost(step % 2 == 0 ? automatedDrive : baseline);
                    automationSteps.fetch_add(1);
                }
            });
    }

    void TearDown() override
    {
        stopAutomation.store(true);
        if (automation.joinable())
            automation.join();
        SlotRaceTest::TearDown();
    }

    // Lets the automation run a random number of steps, from none to a few.
    void waitForARandomMoment()
    {
        parkRequested.store(false);
        while (parked.load())
            std::this_thread::yield();
        const long until = automationSteps.load() + std::uniform_int_distribution<long>(0, 6)(rng);
        while (automationSteps.load() < until)
            std::this_thread::yield();
    }

    // The automation stopped between two steps, and what it left for the
    // message thread done.
    void settle()
    {
        parkRequested.store(true);
        while (!parked.load())
            std::this_thread::yield();
        tick();
        runMessageLoop();
    }

    // Worked out apart from the tracking: whether any tracked value of the
    // slot's settings lies off its baseline by more than rounding.
    bool settingsDifferFromBaseline(int slot)
    {
        if (!processor->slotHasBaselineValues(slot))
            return false;
        juce::ValueTree tree;
        EXPECT_TRUE(processor->getSlotStateTree(slot, tree));
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        {
            const auto* p = tracked[static_cast<size_t>(i)];
            const auto child = tree.getChildWithProperty("id", p->paramID);
            const auto stored = p->convertTo0to1(static_cast<float>(child.getProperty("value")));
            if (std::abs(stored - processor->getSlotBaselineValue(slot, i)) > 0.001f)
                return true;
        }
        return false;
    }

    // Runs the operation once per round and counts the rounds after which
    // some slot's flag disagreed with its settings.
    template <typename Operation>
    int flagsDisagreeingWithSettings(int rounds, Operation operation)
    {
        int disagreements = 0;
        for (int round = 0; round < rounds; ++round)
        {
            waitForARandomMoment();
            operation(round);
            settle();
            for (int slot = 0; slot < 2; ++slot)
                if (processor->isSlotDirty(slot) != settingsDifferFromBaseline(slot))
                {
                    ++disagreements;
                    break;
                }
        }
        return disagreements;
    }

    std::vector<juce::RangedAudioParameter*> tracked;
    std::mt19937 rng{20240611};
    std::atomic<bool> stopAutomation{false}, parkRequested{false}, parked{false};
    std::atomic<long> automationSteps{0};
    std::thread automation;
};

TEST_F(SlotAutomationRaceTest, ASwitchLeavesEverySlotFlaggedAsItsSettingsAre)
{
    constexpr int rounds = 1000;
    const int disagreements =
        flagsDisagreeingWithSettings(rounds, [&](int round) { switchForRound(round); });
    EXPECT_EQ(disagreements, 0) << disagreements << " of " << rounds << " switches";
    EXPECT_EQ(processor->isSlotAActive(), rounds % 2 == 0);
}

TEST_F(SlotAutomationRaceTest, ACopyLeavesEverySlotFlaggedAsItsSettingsAre)
{
    constexpr int rounds = 1000;
    const int disagreements = flagsDisagreeingWithSettings(
        rounds,
        [&](int round)
        {
            // Now and then the other way, so the copy's source is not always live.
            if (round % 4 == 3)
                processor->copySlot(1 - processor->getActiveSlot(), processor->getActiveSlot());
            else
                processor->copyActiveSlotToOther();
        });
    EXPECT_EQ(disagreements, 0) << disagreements << " of " << rounds << " copies";
}

TEST_F(SlotAutomationRaceTest, APasteLeavesEverySlotFlaggedAsItsSettingsAre)
{
    auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
    auto& slots = editor->slotView();
    constexpr int rounds = 1000;
    const int disagreements =
        flagsDisagreeingWithSettings(rounds,
                                     [&](int round)
                                     {
                                         // Mostly the active slot, copied while it moves; then
                                         // pasted into the other slot at a moment of its own.
                                         const int active = processor->getActiveSlot();
                                         const int source = round % 3 == 2 ? 1 - active : active;
                                         ASSERT_TRUE(slots.copySlotToClipboard(source));
                                         waitForARandomMoment();
                                         ASSERT_TRUE(slots.pasteClipboardToSlot(1 - source));
                                     });
    EXPECT_EQ(disagreements, 0) << disagreements << " of " << rounds << " pastes";
    stateClipboard().write({});
    editor.reset();
    runMessageLoop();
}
} // namespace

// Slot switches on the message thread racing the host's save and restore on
// a thread of its own: every saved block and every restore must keep A's and
// B's settings apart. Run under ThreadSanitizer by scripts/tsan as well.

#include "processor/state/StateDocuments.h"
#include "support/SlotFixture.h"

#include <cmath>

#include <atomic>
#include <thread>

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

TEST_F(SlotRaceTest, ASavedBlockAlwaysHoldsBothSlotsAsTheyWere)
{
    juce::MemoryBlock saved;
    race(
        2000,
        [&](int round)
        { round % 2 == 0 ? processor->switchToSlotB() : processor->switchToSlotA(); },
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
        1500,
        [&](int round)
        { round % 2 == 0 ? processor->switchToSlotB() : processor->switchToSlotA(); },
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
} // namespace

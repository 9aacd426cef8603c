// Audio on one thread, host automation on a second, state saves, restores and
// slot operations on the message thread, all at once. Built and run under
// ThreadSanitizer by scripts/tsan; a data race fails the run there.

#include "support/AudioFixture.h"
#include "support/EventDeadline.h"
#include "support/ParameterProbe.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
class ConcurrencyTest : public AudioFixture
{
};

TEST_F(ConcurrencyTest, AudioAutomationAndStateOperationsRunTogether)
{
    prepare(48000.0, 256);
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};

    std::thread audio(
        [&]
        {
            auto buffer = noise(2, 256, 50);
            juce::MidiBuffer midi;
            while (running.load())
            {
                processor->processBlock(buffer, midi);
                blocks.fetch_add(1);
            }
        });

    std::thread automation(
        [&]
        {
            std::mt19937 rng(51);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            const auto& all = processor->getParameters();
            while (running.load())
            {
                all[static_cast<int>(unit(rng) * 13.99f)]->setValueNotifyingHost(unit(rng));
                std::this_thread::yield();
            }
        });

    // Three seconds of it, and on a busy machine until the audio thread has
    // had its turn and this one has been round every operation.
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start]
    {
        return juce::Time::getMillisecondCounter() - start;
    };
    juce::MemoryBlock saved;
    int round = 0;
    while (elapsed() < 3000 ||
           ((blocks.load() == 0 || round <= 7) && elapsed() < (juce::uint32)eventDeadlineMs))
    {
        switch (round++ % 7)
        {
        case 0:
            processor->getStateInformation(saved);
            break;
        case 1:
            processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
            break;
        case 2:
            processor->switchToSlotB();
            break;
        case 3:
            processor->switchToSlotA();
            break;
        case 4:
            processor->copyActiveSlotToOther();
            break;
        case 5:
            processor->resetSlotToDefault(1);
            break;
        default:
            processor->rebaselineSlot(processor->getActiveSlot());
            break;
        }
        access.tickPoller();
        processor->decayMetersWhenIdle();
        processor->getInputMeterDisplay();
    }

    running = false;
    audio.join();
    automation.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(round, 7);
}
// Preset loads on one thread, slot applies and host restores on the message
// thread, bare applies on a third, automation notifications and audio beside
// them: every change an apply makes happens while the state counts as being
// applied, whichever other apply ends meanwhile, and the count is back to
// zero once all are done. The store's atomics are read all the while as the
// editor reads them.
TEST_F(ConcurrencyTest, EveryApplysChangesHappenWhileItCountsAsApplyingOthersNotwithstanding)
{
    prepare(48000.0, 128);
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    auto& store = *processor->getPresetManager();
    const juce::File presets[] = {store.resolvePresetFile("Factory/Kick Click"),
                                  store.resolvePresetFile("Factory/Default")};
    std::atomic<bool> running{true};
    std::atomic<long> bareApplies{0};

    std::thread audio(
        [&]
        {
            auto buffer = noise(2, 128, 52);
            juce::MidiBuffer midi;
            while (running.load())
                processor->processBlock(buffer, midi);
        });
    std::thread automation(
        [&]
        {
            const auto& id = parameter("vyrFreq").paramID;
            while (running.load())
                processor->parameterChanged(id, 0.0f);
        });
    std::thread bare(
        [&]
        {
            while (running.load())
            {
                const SlotOperationGuard::ApplyScope applying(access.stateLoad());
                bareApplies.fetch_add(1);
            }
        });
    std::thread reader(
        [&]
        {
            float sum = 0.0f;
            while (running.load())
            {
                sum += processor->getSlotBaselineValue(1, 3) + processor->getInputMeterDisplay();
                sum += processor->isSlotAActive() ? 1.0f : 0.0f;
                sum += processor->isSlotDirty(0) ? 1.0f : 0.0f;
            }
            EXPECT_TRUE(std::isfinite(sum));
        });

    std::atomic<int> notApplying{0};
    {
        ParameterProbe probe(processor->parameters,
                             [&]
                             {
                                 if (!access.stateLoad().stateLoadInProgress())
                                     notApplying.fetch_add(1);
                             });
        while (bareApplies.load() == 0)
            std::this_thread::yield();

        std::atomic<int> loaded{0};
        std::thread loads(
            [&]
            {
                for (int round = 0; round < 400; ++round)
                    loaded += store.loadPresetFile(presets[round % 2]) ? 1 : 0;
            });
        for (int round = 0; round < 40; ++round)
        {
            juce::MemoryBlock blob;
            processor->getSlotStateBlob(1, blob);
            processor->applyStateBlob(blob);
            processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
            access.tickPoller();
        }
        loads.join();
        EXPECT_EQ(loaded.load(), 400);
        // Kick Click and the default differ in three tracked parameters.
        EXPECT_GE(probe.calls.load(), 400 * 3);
        EXPECT_EQ(notApplying.load(), 0) << "of " << probe.calls.load() << " changes";
    }

    running = false;
    audio.join();
    automation.join();
    bare.join();
    reader.join();
    EXPECT_FALSE(access.stateLoad().stateLoadInProgress());
}
} // namespace

// Audio on one thread, host automation on a second, state saves, restores and
// slot operations on the message thread, all at once. Built and run under
// ThreadSanitizer by scripts/tsan; a data race fails the run there.

#include "support/AudioFixture.h"

#include <atomic>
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

    const auto until = juce::Time::getMillisecondCounter() + 3000;
    juce::MemoryBlock saved;
    int round = 0;
    while (juce::Time::getMillisecondCounter() < until)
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
} // namespace

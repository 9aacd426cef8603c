// The editor opened and closed while audio runs on one thread and the host
// automates parameters from another, and destroyed by a thread that is not
// the message thread. Built and run under ThreadSanitizer by scripts/tsan.

#include "editor/VyrAudioProcessorEditor.h"
#include "support/AudioFixture.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
// Holds the two background threads and what they share with the message thread. Each test starts
// them, works on the editor, then stops them before it returns: destroying a std::thread that was
// not joined ends the program.
class EditorLifetimeTest : public AudioFixture
{
protected:
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<int> automationSteps{0};
    std::thread audio, automation;

    void startAudioAndAutomation()
    {
        // Comes before either thread starts, so no block is processed unprepared.
        prepare(48000.0, 256);
        audio = std::thread(
            [this]
            {
                // Filled once and passed in again each time, so later blocks start from whatever
                // the last call left in the buffer.
                auto buffer = noise(2, 256, 70);
                juce::MidiBuffer midi;
                while (running.load())
                {
                    processor->processBlock(buffer, midi);
                    blocks.fetch_add(1);
                }
            });
        automation = std::thread(
            [this]
            {
                std::mt19937 rng(71);
                std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                const auto& all = processor->getParameters();
                while (running.load())
                {
                    // Taking 0.01 off the size keeps the index in range even if the draw rounds up
                    // to 1.0: with 14 parameters, 1.0 * 13.99 truncates to 13, the last one.
                    auto* p = all[static_cast<int>(unit(rng) * ((float)all.size() - 0.01f))];
                    p->beginChangeGesture();
                    p->setValueNotifyingHost(unit(rng));
                    p->endChangeGesture();
                    automationSteps.fetch_add(1);
                    std::this_thread::yield();
                }
            });
    }

    void stopAudioAndAutomation()
    {
        // Must come before the joins, or both loops would run on and the joins would never return.
        running = false;
        audio.join();
        automation.join();
        // Read after the joins, so the counts are final; zero would mean that the test had raced
        // against nothing.
        EXPECT_GT(blocks.load(), 0);
        EXPECT_GT(automationSteps.load(), 0);
    }

    void runWhileLive(VyrAudioProcessorEditor& editor, int rounds)
    {
        for (int i = 0; i < rounds; ++i)
        {
            // Called by hand, so each round has a timer step without waiting for the real timer.
            // Messages run last, so those that the two calls post are delivered in the same round.
            editor.timerCallback();
            access.tickPoller();
            runMessageLoop();
        }
    }
};

TEST_F(EditorLifetimeTest, OpensAndClosesAHundredTimesWhileAudioAndAutomationRun)
{
    startAudioAndAutomation();
    for (int i = 0; i < 100; ++i)
    {
        auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
        runWhileLive(*editor, 3);
        editor.reset();
        // Runs with the editor already gone, so messages left over from its lifetime are delivered
        // now and not during the next editor's.
        runMessageLoop();
    }
    stopAudioAndAutomation();
}

TEST_F(EditorLifetimeTest, ClosesOnAnotherThreadWhileTheMessageThreadRuns)
{
    startAudioAndAutomation();
    auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
    runWhileLive(*editor, 5);

    // The editor's own children go while the closing thread still holds the
    // message manager.
    struct LockWatcher : juce::ComponentListener
    {
        // Atomic because the callbacks come on the closing thread while the test's own thread
        // reads the totals.
        std::atomic<int> deleted{0}, deletedWithLock{0};
        void componentBeingDeleted(juce::Component&) override
        {
            ++deleted;
            if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
                ++deletedWithLock;
        }
    } watcher;
    // Watches the direct children present now, plus the editor itself; deeper descendants are not
    // counted.
    for (auto* child : editor->getChildren())
        child->addComponentListener(&watcher);
    editor->addComponentListener(&watcher);

    // Polled in place of an immediate join: a join would stop this thread from delivering
    // messages, and the closing thread would wait for its lock forever.
    std::atomic<bool> closed{false};
    std::thread closer(
        [&]
        {
            editor.reset();
            closed = true;
        });
    // The closing thread waits for the message-manager lock, which this
    // thread grants while it keeps delivering messages.
    while (!closed.load())
    {
        access.tickPoller();
        if (!juce::detail::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    closer.join();
    runMessageLoop();
    stopAudioAndAutomation();
    EXPECT_GT(watcher.deleted.load(), 10);
    // Equal totals mean that no watched component was deleted without the lock. The check above
    // keeps 0 == 0 from passing.
    EXPECT_EQ(watcher.deletedWithLock.load(), watcher.deleted.load());
}
} // namespace

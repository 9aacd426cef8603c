// Host restores on a thread of the host while the open editor follows them on
// the message thread. Built and run under ThreadSanitizer by scripts/tsan.

#include "editor/EditorTestAccess.h"
#include "support/AudioFixture.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <thread>

namespace
{
using EditorFollowRaceTest = AudioFixture;

TEST_F(EditorFollowRaceTest, TheEditorEndsShowingTheLastRestore)
{
    prepare(48000.0, 256);
    processor->switchToSlotB();
    processor->setShortcutsEnabled(false);
    juce::MemoryBlock bWithoutShortcuts;
    processor->getStateInformation(bWithoutShortcuts);
    processor->switchToSlotA();
    processor->setShortcutsEnabled(true);
    juce::MemoryBlock aWithShortcuts;
    processor->getStateInformation(aWithShortcuts);

    // The processor has shortcuts enabled at this point, so the disabled state expected at the end
    // has to come from a followed restore.
    auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
    VyrEditorTestAccess ui(*editor);
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            // The bound is inclusive: 201 restores, and i = 200 is even, so the last block applied
            // is bWithoutShortcuts, the one the expectations describe.
            for (int i = 0; i <= 200; ++i)
            {
                const auto& block = i % 2 == 0 ? bWithoutShortcuts : aWithShortcuts;
                processor->setStateInformation(block.getData(), (int)block.getSize());
                std::this_thread::yield();
            }
            done = true;
        });
    while (!done.load())
    {
        editor->timerCallback();
        access.tickPoller();
        runMessageLoop();
    }
    host.join();
    // The last restore can land after the loop's final timerCallback yet before its check of done.
    // These rounds, run once the host thread has joined, let the editor catch up with nothing
    // changing underneath.
    for (int i = 0; i < 3; ++i)
    {
        editor->timerCallback();
        access.tickPoller();
        runMessageLoop();
    }

    EXPECT_EQ(ui.activeSlot(), 1);
    EXPECT_TRUE(ui.slotBButton().active);
    EXPECT_FALSE(ui.slotAButton().active);
    EXPECT_FALSE(ui.shortcutsButton().getToggleState());
    // Closed explicitly so the message loop can still run once the editor is gone.
    editor.reset();
    runMessageLoop();
}
} // namespace

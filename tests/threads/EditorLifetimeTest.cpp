// The editor opened and closed while audio runs on one thread and the host
// automates parameters from another, and destroyed by a thread that is not
// the message thread. Built and run under ThreadSanitizer by scripts/tsan.

#include "editor/DraggableControls.h"
#include "editor/EditorTestAccess.h"
#include "editor/VyrAudioProcessorEditor.h"
#include "interface_kit/dialogs/DialogShow.h"
#include "support/AudioFixture.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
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

    // Each thread has had its turn before they stop, however late a busy
    // machine started them.
    void stopAudioAndAutomation()
    {
        EXPECT_TRUE(runMessageLoopUntil(
            [this] { return blocks.load() > 0 && automationSteps.load() > 0; }));
        running = false;
        audio.join();
        automation.join();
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

    // Resets the editor on a thread of its own while this thread, the message
    // thread, keeps delivering messages (the closing thread waits for the
    // message-manager lock, which this thread grants between messages).
    void destroyOnAnotherThread(std::unique_ptr<VyrAudioProcessorEditor>& editor)
    {
        std::atomic<bool> closed{false};
        std::thread closer(
            [&]
            {
                editor.reset();
                closed = true;
            });
        while (!closed.load())
        {
            access.tickPoller();
            runMessageLoopTurn();
        }
        closer.join();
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
        std::atomic<int> deleted{0}, deletedWithLock{0};
        void componentBeingDeleted(juce::Component&) override
        {
            ++deleted;
            if (juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
                ++deletedWithLock;
        }
    } watcher;
    for (auto* child : editor->getChildren())
        child->addComponentListener(&watcher);
    editor->addComponentListener(&watcher);

    destroyOnAnotherThread(editor);
    runMessageLoop();
    stopAudioAndAutomation();
    EXPECT_GT(watcher.deleted.load(), 10);
    EXPECT_EQ(watcher.deletedWithLock.load(), watcher.deleted.load());
}

// What is open over the editor when another thread destroys it. Each returns
// the component it opened that must be gone once the message loop has had
// its turn, or none for a panel, which is the editor's own child.
struct OpenSurface
{
    const char* name;
    juce::Component* (*open)(VyrAudioProcessorEditor&, VyrEditorTestAccess&);
    bool leavesComponent = true;
};

const OpenSurface openSurfaces[] = {
    {"preset browser",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess& a)
     {
         e.presetBar().showPresetMenu();
         return a.presetCallout();
     }},
    {"state menu",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess& a)
     {
         e.slotView().showStateMenu(0, &a.slotAButton());
         return a.stateCallout();
     }},
    {"name dialog",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess& a)
     {
         e.presetBar().showSavePresetDialog();
         return a.topModal();
     }},
    {"confirm dialog",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess& a)
     {
         HvxDialog::showConfirmDialog(&e, "Delete preset", "Delete it?", "Delete", "Cancel",
                                      [](int) {});
         return a.topModal();
     }},
    {"info panel",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess&) -> juce::Component*
     {
         e.infoPanelView().toggleInfoPanel();
         return nullptr;
     },
     false},
    {"advanced panel",
     [](VyrAudioProcessorEditor& e, VyrEditorTestAccess&) -> juce::Component*
     {
         e.advancedPanel().setAdvancedPanelOpen(true);
         return nullptr;
     },
     false},
};

TEST_F(EditorLifetimeTest, ClosesOnAnotherThreadWithAnythingOpen)
{
    startAudioAndAutomation();
    for (const auto& surface : openSurfaces)
    {
        SCOPED_TRACE(surface.name);
        auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
        runWhileLive(*editor, 2);
        juce::Component::SafePointer<juce::Component> opened;
        {
            VyrEditorTestAccess ui(*editor);
            opened = surface.open(*editor, ui);
        }
        if (surface.leavesComponent)
            EXPECT_NE(opened, nullptr);
        // At once: without a focused window a call-out box dismisses itself
        // after 200 ms.
        destroyOnAnotherThread(editor);
        // Posted calls, the modal manager's updates, the boxes' dismissal and
        // the delayed placements all run after the editor has gone: the
        // delayed ones get their time, and what must go is waited for.
        runMessageLoopFor(300);
        EXPECT_TRUE(runMessageLoopUntil(
            [&]
            {
                return opened == nullptr &&
                       juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
            }));
        runMessageLoop();
        EXPECT_EQ(opened, nullptr);
    }
    stopAudioAndAutomation();
}

// Every control the user can hold: the host sees the gesture end once, from
// the closing thread.
TEST_F(EditorLifetimeTest, ClosingOnAnotherThreadDuringADragEndsTheGesture)
{
    prepare(48000.0, 256);
    for (const auto& row : draggableControls)
    {
        SCOPED_TRACE(row.parameterId);
        HostGestureCounter host(
            processor->parameters.getParameter(row.parameterId)->getParameterIndex());
        processor->addListener(&host);
        auto editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
        {
            VyrEditorTestAccess ui(*editor);
            pressAndDrag(ui, row);
        }
        EXPECT_EQ(host.begins.load(), 1);
        destroyOnAnotherThread(editor);
        runMessageLoop();
        processor->removeListener(&host);
        EXPECT_EQ(host.begins.load(), 1);
        EXPECT_EQ(host.ends.load(), 1);
        EXPECT_EQ(host.others.load(), 0);
    }
}
} // namespace

/*
 * Checks which areas of the editor are repainted as it idles, plays audio or follows a change. A
 * recording object takes the place of the editor's cached image and notes each repaint request
 * instead of drawing. Tests open the editor, let running fades end, clear the record, cause one
 * kind of change and compare the recorded areas with the bounds of the widgets allowed to change.
 */
#include "EditorFixture.h"

#include <cmath>

namespace
{
// Records every area of the editor asked to be repainted (a child's repaint
// reaches its visible parent's cached image as an area of the parent).
struct RepaintAreas : juce::CachedComponentImage
{
    juce::RectangleList<int> areas;
    int whole = 0;
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // Returning false tells the component that the request is dealt with here and need go no
        // further.
        ++whole;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        // Areas are kept as they were asked for, so each request can be held against the allowed
        // bounds on its own.
        areas.addWithoutMerging(area);
        return false;
    }
    void releaseResources() override {}
    void clear()
    {
        areas.clear();
        whole = 0;
    }
};

class EditorRepaintTest : public EditorFixture
{
protected:
    // The editor owns this object once it is installed, so the pointer is valid only while that
    // editor is open.
    RepaintAreas* counter = nullptr;

    void openVisible()
    {
        openEditor();
        // The editor has to be visible first, since JUCE drops repaint requests of a hidden
        // component.
        editor->setVisible(true);
        counter = new RepaintAreas();
        editor->setCachedComponentImage(counter);
        settle();
    }

    // Lets every fade started so far end.
    void settle()
    {
        // A time two seconds ahead finishes the fades without waiting. Clearing comes last because
        // these steps cause repaints themselves.
        ui().tickAnimations(juce::Time::getMillisecondCounter() + 2000);
        ui().slowTick();
        counter->clear();
    }

    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i)
            ui().slowTick();
    }
};

TEST_F(EditorRepaintTest, AnIdleEditorRepaintsNothing)
{
    openVisible();
    runTicks(30);
    EXPECT_EQ(counter->whole, 0);
    EXPECT_TRUE(counter->areas.isEmpty()) << counter->areas.getBounds().toString();
}

TEST_F(EditorRepaintTest, ABypassedEditorAtRestRepaintsNothing)
{
    openVisible();
    set(ParameterIds::bypass, 1.0f);
    editor->timerCallback();
    // Without this the overlay's fade-in would still be running and its repaints would count
    // against the resting editor.
    settle();
    runTicks(30);
    EXPECT_EQ(counter->whole, 0);
    EXPECT_TRUE(counter->areas.isEmpty()) << counter->areas.getBounds().toString();
}

TEST_F(EditorRepaintTest, RunningAudioRepaintsOnlyTheMeters)
{
    processor->setPlayConfigDetails(2, 2, 48000.0, 512);
    processor->prepareToPlay(48000.0, 512);
    openVisible();

    juce::AudioBuffer<float> block(2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        // Adding 512 * i continues the sine from one block to the next. The block is filled again
        // each time because processBlock() works in place.
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < block.getNumSamples(); ++n)
                block.setSample(ch, n, 0.5f * std::sin(0.05f * (float)(n + 512 * i)));
        processor->processBlock(block, midi);
        // The meters move by the time between ticks, as the window's timer
        // spaces them; ticks within one millisecond would show nothing.
        juce::Thread::sleep(17);
        runTicks(1);
    }
    ASSERT_TRUE(ui().hostPlaying());
    EXPECT_EQ(counter->whole, 0);
    // The loop below would pass on an empty list, so there must be at least one repaint to judge.
    ASSERT_FALSE(counter->areas.isEmpty());
    const auto input = ui().inputMeter().getBounds();
    const auto output = ui().outputMeter().getBounds();
    for (const auto& area : counter->areas)
        EXPECT_TRUE(input.contains(area) || output.contains(area)) << area.toString();
}

TEST_F(EditorRepaintTest, AParameterChangeRepaintsOnlyItsControl)
{
    openVisible();
    set(ParameterIds::driveDb, 30.0f);
    runTicks(3);
    EXPECT_EQ(counter->whole, 0);
    ASSERT_FALSE(counter->areas.isEmpty());
    // The knob, and the preset display that now marks the slot modified.
    const auto knob = ui().driveKnob().getBounds();
    const auto display = ui().presetDisplayButton().getBounds();
    for (const auto& area : counter->areas)
        EXPECT_TRUE(knob.contains(area) || display.contains(area)) << area.toString();
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Default * ");
}

TEST_F(EditorRepaintTest, FollowingARestoreRepaintsOnlyTheSlotButtonsThenRests)
{
    // The state is saved with slot B active and shortcuts off, then both are switched back before
    // the editor opens. Restoring it therefore changes two things that the open editor has to pick
    // up.
    processor->prepareToPlay(48000.0, 512);
    processor->switchToSlotB();
    processor->setShortcutsEnabled(false);
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    processor->switchToSlotA();
    processor->setShortcutsEnabled(true);
    openVisible();

    processor->setStateInformation(saved.getData(), (int)saved.getSize());
    runTicks(3);
    ASSERT_EQ(ui().activeSlot(), 1);
    EXPECT_FALSE(ui().shortcutsButton().getToggleState());
    EXPECT_EQ(counter->whole, 0);
    ASSERT_FALSE(counter->areas.isEmpty());
    // The buttons touch, from x 386 to 420 and from 420 to 454, so their union covers no other
    // part of the window.
    const auto slots = ui().slotAButton().getBounds().getUnion(ui().slotBButton().getBounds());
    for (const auto& area : counter->areas)
        EXPECT_TRUE(slots.contains(area)) << area.toString();

    // A second run of ticks from an empty record shows that the restore is followed once and not
    // again at every tick.
    counter->clear();
    runTicks(30);
    EXPECT_EQ(counter->whole, 0);
    EXPECT_TRUE(counter->areas.isEmpty()) << counter->areas.getBounds().toString();
}
} // namespace

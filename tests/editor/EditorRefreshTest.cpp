/*
 * Checks that the editor follows its processor, and that edits in the delay control reach the
 * host. The window's periodic work is stepped by hand through timerCallback(), slowTick() and
 * tickAnimations(). The last of these takes the time as an argument, so intervals are tested to
 * the millisecond without waiting. Where the processor reports something later through the message
 * loop, the test runs that loop first and steps the editor afterwards.
 */
#include "EditorFixture.h"

#include "editor/LimiterIndex.h"

#include <cmath>
#include <limits>

namespace
{
using EditorRefreshTest = EditorFixture;

// Bypass is tested in both directions because they end differently: switching it on leaves a
// persistent overlay, while switching it off only starts a fade.
TEST_F(EditorRefreshTest, BypassHidesTheLedAndDimsTheBodyThenUndoesIt)
{
    openEditor();
    ASSERT_TRUE(ui().ledImage().isVisible());
    ASSERT_FALSE(ui().bypassDimOverlay().isVisible());

    set(ParameterIds::bypass, 1.0f);
    editor->timerCallback();
    EXPECT_FALSE(ui().ledImage().isVisible());
    EXPECT_TRUE(ui().bypassDimShown());
    auto& dim = ui().bypassDimOverlay();
    EXPECT_TRUE(dim.isVisible());
    EXPECT_EQ(dim.getMode(), EphemeralOverlay::Mode::persistent);
    EXPECT_FLOAT_EQ(dim.getTargetAlpha(), 0.72f);
    EXPECT_EQ(dim.getFadeInMs(), 250);
    // Re-stacked: the dim lies over the pedal and under the panels and bar.
    EXPECT_GT(editor->getIndexOfChildComponent(&dim),
              editor->getIndexOfChildComponent(&ui().driveKnob()));
    EXPECT_LT(editor->getIndexOfChildComponent(&dim),
              editor->getIndexOfChildComponent(&ui().infoPanel()));

    set(ParameterIds::bypass, 0.0f);
    editor->timerCallback();
    EXPECT_TRUE(ui().ledImage().isVisible());
    EXPECT_FALSE(ui().bypassDimShown());
    // The overlay may still be visible while it fades, so its mode is checked here instead of
    // isVisible().
    EXPECT_EQ(dim.getMode(), EphemeralOverlay::Mode::fadingOut);
}

TEST_F(EditorRefreshTest, AdvancedButtonsShowTheirParameters)
{
    openEditor();
    struct Case
    {
        float filter, polarity, limiter, channel;
        const char *filterText, *polarityText, *limiterText, *channelText;
    } cases[] = {{0, 0, 0, 0, "FILTERS: PRE", "PH 0", "OFF", "STEREO"},
                 {1, 1, 1, 1, "FILTERS: POST", "PH 180", "SAFE", "DUAL MONO"},
                 {0, 1, 2, 0, "FILTERS: PRE", "PH 180", "AGGRO", "STEREO"},
                 {1, 0, 0, 1, "FILTERS: POST", "PH 0", "OFF", "DUAL MONO"}};
    for (const auto& c : cases)
    {
        set(ParameterIds::filterPlacement, c.filter);
        set(ParameterIds::wetPolarity, c.polarity);
        set(ParameterIds::limiterMode, c.limiter);
        set(ParameterIds::channelMode, c.channel);
        editor->timerCallback();
        EXPECT_EQ(ui().filterPlacementButton().getButtonText(), c.filterText);
        EXPECT_EQ(ui().polarityButton().getButtonText(), c.polarityText);
        EXPECT_EQ(ui().limiterButton().getButtonText(), c.limiterText);
        EXPECT_EQ(ui().channelModeButton().getButtonText(), c.channelText);
    }

    // Light backgrounds for on, the panel grey for off; AGGRO inverts the text.
    EXPECT_EQ(ui().filterPlacementButton().customBackground, juce::Colour(0xffe6e7e8u));
    // The colours depend on the last row of the table, which left the filter placement at 1 (on)
    // and the polarity at 0 (off).
    EXPECT_EQ(ui().polarityButton().customBackground, juce::Colour(0xff2d2d2du));
    set(ParameterIds::limiterMode, 2.0f);
    editor->timerCallback();
    EXPECT_EQ(ui().limiterButton().customBackground, juce::Colour(0xffe6e7e8u));
    EXPECT_EQ(ui().limiterButton().customText, juce::Colour(0xff2d2d2du));
}

TEST_F(EditorRefreshTest, AMonoBusShowsMonoAndTheButtonTakesNoClicks)
{
    const auto mono = juce::AudioChannelSet::mono();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(mono);
    layout.outputBuses.add(mono);
    // A refused layout would leave the bus in stereo and make the checks below meaningless, so the
    // test stops here. The layout is set before the editor opens, which means the first display
    // must already say MONO.
    ASSERT_TRUE(processor->setBusesLayout(layout));

    openEditor();
    auto& button = ui().channelModeButton();
    EXPECT_EQ(button.getButtonText(), "MONO");
    // Both flags start as true, so reading false afterwards shows that the button's own settings
    // were written into them.
    bool self = true, children = true;
    button.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_EQ(button.customText, juce::Colour(0xff8e8e8eu));

    // Back to stereo: the slow timer step notices the new layout.
    layout.inputBuses.set(0, juce::AudioChannelSet::stereo());
    layout.outputBuses.set(0, juce::AudioChannelSet::stereo());
    ASSERT_TRUE(processor->setBusesLayout(layout));
    ui().slowTick();
    EXPECT_EQ(button.getButtonText(), "STEREO");
    button.getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
}

// The value 0.5 is what tells rounding to even from rounding up: it gives 0, not 1. 1.5 gives 2
// under either rule, and 2.5 ends at 2 either way because of the upper limit. NaN has no nearest
// position and maps to 0, while the infinities go to the ends of the range.
TEST(LimiterIndex, RoundsToTheNearestPositionHalvesToEvenAndClamps)
{
    const struct
    {
        double value;
        int index;
    } cases[] = {{0.0, 0},
                 {0.49, 0},
                 {0.5, 0},
                 {0.51, 1},
                 {1.0, 1},
                 {1.5, 2},
                 {2.0, 2},
                 {2.5, 2},
                 {-1.0, 0},
                 {-0.4, 0},
                 {7.0, 2},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 2},
                 {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(limiterIndexFromValue(c.value), c.index) << c.value;
}

TEST_F(EditorRefreshTest, ModifiedActiveSlotMarksTheDisplay)
{
    openEditor();
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Default ");
    set(ParameterIds::driveDb, 30.0f);
    // The slot is not relied on to be marked as modified right after the change, so the message
    // loop runs until it is. Only then can the timer step find the mark and add the star.
    ASSERT_TRUE(runMessageLoopUntil([this] { return processor->isSlotDirty(0); }));
    editor->timerCallback();
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Default * ");
}

// The editor starts off the desktop, so it isn't showing although it exists. A name change that
// arrives then has to be kept as pending and taken over later, not lost.
TEST_F(EditorRefreshTest, SlotNamesAreTakenOnlyWhileTheEditorShows)
{
    openEditor();
    processor->setSlotPresetName(0, "User/Night");
    editor->slotView().changeListenerCallback(processor.get());
    // Running the loop gives an update that was posted the chance to arrive, so the flag still
    // being set means the names were held back and not merely late.
    runMessageLoopFor(30);
    EXPECT_TRUE(ui().slotNamesPending());
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Default ");

    // A component counts as showing only when it is visible and has a window on the desktop, so
    // both steps are needed.
    editor->addToDesktop(0);
    editor->setVisible(true);
    ASSERT_TRUE(editor->isShowing());
    editor->slotView().handleAsyncUpdate();
    EXPECT_FALSE(ui().slotNamesPending());
    EXPECT_EQ(ui().slotPresetKey(0), "User/Night");
    // Only the part after the slash is displayed, with a space on each side, while the slot's key
    // keeps the full "User/Night".
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Night ");

    // Messages from anything but the processor are not about slots.
    juce::ChangeBroadcaster other;
    editor->slotView().changeListenerCallback(&other);
    EXPECT_FALSE(ui().slotNamesPending());
    editor->removeFromDesktop();
}

TEST_F(EditorRefreshTest, TheDelayControlPollsItsValueEvery33Ms)
{
    openEditor();
    auto& control = ui().delayControl();
    const auto start = juce::Time::getMillisecondCounter();
    ui().tickAnimations(start);
    // Every offset below counts from this first poll, so the test can't go on if it did not happen
    // at start.
    ASSERT_EQ(control.lastSyncMs, start);

    set(ParameterIds::delayMs, 3.0f);
    ui().tickAnimations(start + 32);
    EXPECT_FLOAT_EQ(control.valueMs, 0.0f);
    ui().tickAnimations(start + 33);
    EXPECT_NEAR(control.valueMs, 3.0f, 1.0e-4);

    // Smaller steps than 0.0005 ms are not shown.
    control.valueMs = 3.0004f;
    // The parameter is at 3.0. A shown 3.0004 is off by 0.0004 and stays, while 3.0006 is off by
    // 0.0006 and is replaced at the next poll.
    ui().tickAnimations(start + 66);
    EXPECT_FLOAT_EQ(control.valueMs, 3.0004f);
    control.valueMs = 3.0006f;
    ui().tickAnimations(start + 99);
    EXPECT_NEAR(control.valueMs, 3.0f, 1.0e-4);

    // Host automation during a drag waits for the drag to end.
    control.dragging = true;
    set(ParameterIds::delayMs, 5.0f);
    ui().tickAnimations(start + 200);
    EXPECT_NEAR(control.valueMs, 3.0f, 1.0e-4);
    control.dragging = false;
    // This is 33 ms after the previous tick, so a poll is due whether or not the tick during the
    // drag counted as one.
    ui().tickAnimations(start + 233);
    EXPECT_NEAR(control.valueMs, 5.0f, 1.0e-4);
}

// Counts the host gestures of one parameter.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // Events are kept in order of arrival, so one joined string checks their number and their
    // sequence together.
    juce::StringArray events;
    void parameterValueChanged(int, float) override { events.add("value"); }
    void parameterGestureChanged(int, bool starting) override
    {
        events.add(starting ? "begin" : "end");
    }
};

TEST_F(EditorRefreshTest, TheDelayControlsChangesReachTheHostInsideGestures)
{
    openEditor();
    GestureLog log;
    parameter(ParameterIds::delayMs).addListener(&log);

    auto& control = ui().delayControl();
    control.onGestureBegin();
    control.onValueChange(2.5f);
    control.onValueChange(9.0f);
    control.onGestureEnd();
    // Both changes have to fall within a single begin and end. The value 9.0 is above the range
    // and arrives as 6.0, just as -3.0 arrives as 0.0 below.
    EXPECT_EQ(log.events.joinIntoString(" "), "begin value value end");
    EXPECT_FLOAT_EQ(get(ParameterIds::delayMs), 6.0f);
    ui().delaySetValue(-3.0f);
    EXPECT_FLOAT_EQ(get(ParameterIds::delayMs), 0.0f);
    ui().delaySetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(get(ParameterIds::delayMs), 0.0f);

    // A wheel gesture ends 250 ms after its last step.
    log.events.clear();
    const auto now = juce::Time::getMillisecondCounter();
    // The open gesture is set up through the fields without onGestureBegin(), which is why the log
    // holds an "end" with no "begin". The limit is exclusive: at 250 ms the gesture is still open,
    // at 251 ms it has ended.
    control.wheelGestureOpen = true;
    control.lastWheelMs = now;
    ui().tickAnimations(now + 250);
    EXPECT_TRUE(control.wheelGestureOpen);
    ui().tickAnimations(now + 251);
    EXPECT_FALSE(control.wheelGestureOpen);
    EXPECT_EQ(log.events.joinIntoString(" "), "end");

    // The log is a local object and the parameter outlives it, so it must be removed before the
    // test returns.
    parameter(ParameterIds::delayMs).removeListener(&log);
}
} // namespace

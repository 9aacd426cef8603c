// Keyboard shortcuts, the A/B state menu and the info panel's outside click,
// with real keys and clicks from the X server.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

namespace
{
// An empty stretch of the pedal face below the footswitch.
const layout::Area background{200, 470, 112, 40};

// Where the state menu opens for "A": the 160 x 128 box lies centred under
// the button, its rows 32 px high.
const layout::Area stateMenuA{323, 37, 160, 128};
layout::Area stateMenuRow(int row)
{
    return stateMenuA.withHeight(32).translated(0, 32 * row);
}

// A key press through the X server, delivered to the window with the focus.
bool pressKey(const char* keys)
{
    juce::ChildProcess process;
    if (!process.start(juce::StringArray{"xdotool", "key", "--delay", "60", keys}, 0))
        return false;
    const bool finished = waitUntil([&] { return !process.isRunning(); });
    if (!finished)
        process.kill();
    pumpMessages(60);
    return finished && process.getExitCode() == 0;
}
} // namespace

class KeysAndStateMenu : public HostedEditorTest
{
protected:
    // Keys reach the editor after a click on its background.
    void focusEditor()
    {
        ASSERT_TRUE(click(background));
        parkMouse();
    }

    // The picture of an area changed against an earlier one.
    bool changes(const juce::Image& before, const layout::Area& area)
    {
        return waitUntil([&] { return meanDifference(before, capture(), area) > 4.0; });
    }
};

TEST_F(KeysAndStateMenu, KeysBypassOpenThePanelAndSwitchTheSlot)
{
    REQUIRE_VYR_EDITOR();
    focusEditor();
    const auto closed = capture();

    ASSERT_TRUE(pressKey("b"));
    EXPECT_TRUE(waitForValue("Bypass", [](float v) { return v > 0.5f; })) << "B did not bypass";
    EXPECT_EQ(watch->gestureStarts("Bypass"), 1);
    ASSERT_TRUE(pressKey("b"));
    EXPECT_TRUE(waitForValue("Bypass", [](float v) { return v < 0.5f; }));

    ASSERT_TRUE(pressKey("i"));
    EXPECT_TRUE(
        waitUntil([&] { return meanDifference(closed, capture(), layout::advancedPanel) > 10.0; }))
        << "I did not open the advanced panel";

    // The active slot's letter is lit: A hands it to B.
    const auto slotsBefore = capture();
    ASSERT_TRUE(pressKey("a"));
    EXPECT_TRUE(changes(slotsBefore, layout::slotB)) << "A did not make B active";
    EXPECT_TRUE(changes(slotsBefore, layout::slotA));
}

TEST_F(KeysAndStateMenu, ShiftRightStepsAPreset)
{
    REQUIRE_VYR_EDITOR();
    focusEditor();
    const auto before = capture();
    ASSERT_TRUE(pressKey("Right"));
    pumpMessages(400);
    EXPECT_LT(meanDifference(before, capture(), layout::presetDisplay), 1.0)
        << "the arrow alone stepped";
    ASSERT_TRUE(pressKey("shift+Right"));
    EXPECT_TRUE(changes(before, layout::presetDisplay)) << "Shift+Right showed no other preset";
}

TEST_F(KeysAndStateMenu, CopyAToBLeavesNoButtonLit)
{
    REQUIRE_VYR_EDITOR();
    const auto rest = capture();
    ASSERT_TRUE(click(layout::slotA, 3));
    ASSERT_TRUE(waitUntil([&] { return meanDifference(rest, capture(), stateMenuA) > 10.0; }))
        << "the state menu did not open";
    ASSERT_TRUE(click(stateMenuRow(0)));
    parkMouse();
    const layout::Area* bar[] = {&layout::previousPreset, &layout::presetDisplay,
                                 &layout::nextPreset,     &layout::slotA,
                                 &layout::slotB,          &layout::advancedToggle};
    // Once the copy's double flash on B and the menu's fade are over.
    juce::Image after;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            after = capture();
            for (const auto* area : bar)
                if (meanDifference(rest, after, *area) >= 3.0)
                    return false;
            return meanDifference(rest, after, stateMenuA) < 3.0;
        }));
    for (const auto* area : bar)
        EXPECT_LT(meanDifference(rest, after, *area), 3.0)
            << "the button at " << area->toString() << " stays lit";
    EXPECT_LT(meanDifference(rest, after, stateMenuA), 3.0) << "the menu is still shown";
}

TEST_F(KeysAndStateMenu, ABackgroundClickClosesTheInfoPanel)
{
    REQUIRE_VYR_EDITOR();
    const auto closed = capture();
    const auto panelDifference = [&]
    {
        return meanDifference(closed, capture(), layout::infoPanel);
    };
    ASSERT_TRUE(click(layout::infoHitbox));
    parkMouse();
    ASSERT_TRUE(waitUntil([&] { return panelDifference() > 10.0; }))
        << "the info panel did not open";
    ASSERT_TRUE(click(background));
    parkMouse();
    EXPECT_TRUE(waitUntil([&] { return panelDifference() < 2.0; }))
        << "a click on the background left the info panel open";
}

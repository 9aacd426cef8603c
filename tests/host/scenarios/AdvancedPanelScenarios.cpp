// The advanced panel behind "+": it opens and closes, and its knobs, buttons
// and delay control reach their parameters.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

// Gives its tests an editor with the panel already open: SetUp() pictures the closed editor,
// clicks the toggle and waits until panelDifference() shows a clear change against that picture.
// The tests then click or drag a control in the window and wait for the matching parameter to
// follow. The knob cases share one test body through a parameterised subclass.
class AdvancedPanel : public HostedEditorTest
{
protected:
    void SetUp() override
    {
        HostedEditorTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns from that function alone, so it has
        // to be checked here before anything is clicked.
        if (IsSkipped() || HasFatalFailure() || !showsVyrEditor())
            return;
        closed = capture();
        ASSERT_TRUE(click(layout::advancedToggle));
        parkMouse();
        ASSERT_TRUE(waitUntil([&] { return panelDifference() > 10.0; }))
            << "the advanced panel did not open";
    }

    double panelDifference() const
    {
        return meanDifference(closed, capture(), layout::advancedPanel);
    }

    juce::Image closed;
};

TEST_F(AdvancedPanel, PlusOpensAndClosesIt)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_TRUE(click(layout::advancedToggle));
    parkMouse();
    // Closed means below 2.0, open above 10.0. A reading of 5.0 partway through meets neither, so
    // the wait goes on.
    EXPECT_TRUE(waitUntil([&] { return panelDifference() < 2.0; }))
        << "the advanced panel did not close";
}

struct SmallKnobCase
{
    const char* parameter;
    const layout::Area* area;
    int direction; // away from the default, which lies at one end for HPF, LPF and mix
};

// GoogleTest finds this by argument type and prints the parameter's name in failures instead of
// the struct's raw bytes.
void PrintTo(const SmallKnobCase& c, std::ostream* os)
{
    *os << c.parameter;
}

class AdvancedPanelKnob : public AdvancedPanel, public ::testing::WithParamInterface<SmallKnobCase>
{
};

TEST_P(AdvancedPanelKnob, DragMovesItInOneGestureAndDoubleClickResets)
{
    REQUIRE_VYR_EDITOR();
    expectDragThenDefault(GetParam().parameter, *GetParam().area, GetParam().direction);
}

const SmallKnobCase smallKnobs[] = {
    {"HPF", &layout::hpfKnob, 1},
    {"Global Mix", &layout::mixKnob, -1},
    {"LPF", &layout::lpfKnob, -1},
};
// GoogleTest allows no spaces in test names, so "Global Mix" becomes "GlobalMix".
INSTANTIATE_TEST_SUITE_P(
    Small, AdvancedPanelKnob, ::testing::ValuesIn(smallKnobs),
    [](const auto& info)
    { return juce::String(info.param.parameter).removeCharacters(" ").toStdString(); });

TEST_F(AdvancedPanel, ToggleButtonsFlipTheirParameters)
{
    REQUIRE_VYR_EDITOR();
    struct Case
    {
        const char* parameter;
        const layout::Area* area;
    };
    const Case cases[] = {
        {"Channel Mode (ignored in mono)", &layout::channelModeButton},
        {"Phase Flip", &layout::polarityButton},
        {"Filters Placement", &layout::filterPlacementButton},
    };
    for (const auto& c : cases)
    {
        // The first click can only prove a flip to the upper half if the value starts in the lower
        // one.
        ASSERT_LT(value(c.parameter), 0.5f) << c.parameter;
        ASSERT_TRUE(click(*c.area));
        EXPECT_TRUE(waitForValue(c.parameter, [](float v) { return v > 0.5f; })) << c.parameter;
        ASSERT_TRUE(click(*c.area));
        EXPECT_TRUE(waitForValue(c.parameter, [](float v) { return v < 0.5f; })) << c.parameter;
    }
}

TEST_F(AdvancedPanel, LimiterButtonStepsOffSafeAggro)
{
    REQUIRE_VYR_EDITOR();
    const char* limiter = "Limiter Mode";
    ASSERT_NEAR(value(limiter), 0.0f, 1e-4);
    ASSERT_TRUE(click(layout::limiterButton));
    // Three clicks walk the normalised value 0, 0.5, 1 and back to 0. Each step is awaited before
    // the next click, so a skipped position shows.
    ASSERT_TRUE(waitForValue(limiter, [](float v) { return std::abs(v - 0.5f) < 1e-3f; }));
    ASSERT_TRUE(click(layout::limiterButton));
    EXPECT_TRUE(waitForValue(limiter, [](float v) { return v > 0.999f; }));
    ASSERT_TRUE(click(layout::limiterButton));
    EXPECT_TRUE(waitForValue(limiter, [](float v) { return v < 1e-3f; }));
}

TEST_F(AdvancedPanel, DelayControlDragsInOneGesture)
{
    REQUIRE_VYR_EDITOR();
    const char* delay = "Delay (ms)";
    ASSERT_TRUE(drag(layout::delayControl, {0, -60}));
    EXPECT_TRUE(waitForValue(delay, [](float v) { return v > 0.02f; }))
        << "the delay stayed at " << value(delay);
    // The end of the gesture can come after the value has moved, so it is waited for. Its start
    // comes earlier and is read directly.
    EXPECT_TRUE(waitUntil([&] { return watch->gestureEnds(delay) == 1; }));
    EXPECT_EQ(watch->gestureStarts(delay), 1);
}

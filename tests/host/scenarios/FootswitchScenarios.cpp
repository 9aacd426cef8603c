// The footswitch: a click bypasses the pedal and the LED goes out; another
// brings both back; bypass set by the host shows in the window too.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

TEST_F(HostedEditorTest, FootswitchTogglesBypassAndTheLed)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_LT(value("Bypass"), 0.5f);
    const auto lit = capture();

    ASSERT_TRUE(click(layout::footswitch));
    ASSERT_TRUE(waitForValue("Bypass", [](float v) { return v > 0.5f; }));
    parkMouse();
    pumpMessages(300);
    const auto bypassed = capture();
    EXPECT_GT(meanDifference(lit, bypassed, layout::led), 10.0) << "the LED did not go out";

    ASSERT_TRUE(click(layout::footswitch));
    ASSERT_TRUE(waitForValue("Bypass", [](float v) { return v < 0.5f; }));
    parkMouse();
    pumpMessages(300);
    EXPECT_LT(meanDifference(lit, capture(), layout::body), 2.0) << "the body did not come back";
}

TEST_F(HostedEditorTest, HostAutomationOfBypassShowsInTheWindow)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    plugin->setValue("Bypass", 1.0f);
    EXPECT_TRUE(
        waitUntil([&] { return meanDifference(before, capture(), layout::body) > 10.0; }, 3000))
        << "the body did not dim";
    plugin->setValue("Bypass", 0.0f);
    EXPECT_TRUE(
        waitUntil([&] { return meanDifference(before, capture(), layout::body) < 2.0; }, 3000))
        << "the body did not come back";
}

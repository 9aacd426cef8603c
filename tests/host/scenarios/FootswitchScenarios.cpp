// The footswitch: a click bypasses the pedal, the LED goes out and the body
// dims; another click brings both back; bypass set by the host's automation
// shows in the window too.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

namespace
{
// The dim overlay lies over the body at 0.72 black.
bool dimmed(const juce::Image& reference, const juce::Image& now)
{
    return meanBrightness(now, layout::body) < 0.6f * meanBrightness(reference, layout::body);
}

bool likeBefore(const juce::Image& reference, const juce::Image& now)
{
    return meanDifference(reference, now, layout::body) < 2.0;
}
} // namespace

TEST_F(HostedEditorTest, FootswitchTogglesBypassTheLedAndTheDimming)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_LT(value("Bypass"), 0.5f);
    const auto lit = capture();

    ASSERT_TRUE(click(layout::footswitch));
    ASSERT_TRUE(waitForValue("Bypass", [](float v) { return v > 0.5f; }));
    parkMouse();
    EXPECT_TRUE(waitUntil([&] { return dimmed(lit, capture()); })) << "the body did not dim";
    // Under the dimming the LED must be out, not merely darker.
    const auto bypassed = capture();
    EXPECT_LT(meanBrightness(bypassed, layout::led), 0.5f * meanBrightness(lit, layout::led))
        << "the LED did not go out";

    ASSERT_TRUE(click(layout::footswitch));
    ASSERT_TRUE(waitForValue("Bypass", [](float v) { return v < 0.5f; }));
    parkMouse();
    EXPECT_TRUE(waitUntil([&] { return likeBefore(lit, capture()); }))
        << "the body did not come back";
}

TEST_F(HostedEditorTest, HostAutomationOfBypassShowsInTheWindow)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    plugin->setValue("Bypass", 1.0f);
    EXPECT_TRUE(waitUntil([&] { return dimmed(before, capture()); })) << "the body did not dim";
    plugin->setValue("Bypass", 0.0f);
    EXPECT_TRUE(waitUntil([&] { return likeBefore(before, capture()); }))
        << "the body did not come back";
}

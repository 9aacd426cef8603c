// The info panel behind the wordmark's hit area.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

// Clicks the same hit area twice and compares the panel's area with a picture of the closed state,
// which it must leave and then match again.
TEST_F(HostedEditorTest, InfoHitAreaOpensAndClosesTheInfoPanel)
{
    REQUIRE_VYR_EDITOR();
    const auto closed = capture();
    const auto panelDifference = [&]
    {
        return meanDifference(closed, capture(), layout::infoPanel);
    };
    ASSERT_TRUE(click(layout::infoHitbox));
    parkMouse();
    // Without this wait the second click could come before the panel shows.
    ASSERT_TRUE(waitUntil([&] { return panelDifference() > 10.0; }))
        << "the info panel did not open";
    ASSERT_TRUE(click(layout::infoHitbox));
    parkMouse();
    EXPECT_TRUE(waitUntil([&] { return panelDifference() < 2.0; }))
        << "the info panel did not close";
}

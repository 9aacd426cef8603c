// Behaviour that needs a real window on a real (virtual) display: run under
// the X server scripts/test starts.

#include "interface_kit/look/Fonts.h"
#include "interface_kit/widgets/BarButton.h"

#include <gtest/gtest.h>

namespace
{
bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

TEST(RealWindow, BarButtonHoverTimerStopsWhenNotShowing)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";

    BarButton button("SAVE", juce::Font(halvex::ui::montserratBoldFont(13.0f)));
    button.setBounds(100, 100, 128, 32);
    button.addToDesktop(0);
    button.setVisible(true);
    ASSERT_NE(button.getPeer(), nullptr);
    EXPECT_TRUE(button.isShowing());

    button.startHoverFade(1.0f);
    EXPECT_TRUE(button.isTimerRunning());
    button.timerCallback();
    EXPECT_TRUE(button.isTimerRunning());

    button.setVisible(false);
    button.timerCallback();
    EXPECT_FALSE(button.isTimerRunning());
    button.removeFromDesktop();
}
} // namespace

// Pictures of the editor in its main states, read back from the X server.
// They go to VYR_SCREENSHOT_DIR (scripts/screenshot sets build/screenshots),
// else to a temporary folder; each also checks the state it pictures shows.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

using namespace windowhost;

namespace
{
juce::File screenshotFolder()
{
    const auto dir = juce::SystemStats::getEnvironmentVariable("VYR_SCREENSHOT_DIR", {});
    if (dir.isNotEmpty())
        return juce::File(dir);
    static const auto temporary =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vyr-screenshots");
    return temporary;
}

} // namespace

class Screenshot : public HostedEditorTest
{
protected:
    // Takes the picture once the mouse is away and the editor shows the state
    // it pictures (which `shows` tells), its fades given their time.
    juce::Image shoot(const char* fileName,
                      const std::function<bool(const juce::Image&)>& shows = {})
    {
        parkMouse();
        pumpMessages(300);
        juce::Image image;
        EXPECT_TRUE(waitUntil(
            [&]
            {
                image = capture();
                return !shows || shows(image);
            }))
            << fileName << " never showed its state";
        EXPECT_TRUE(writePng(image, screenshotFolder().getChildFile(fileName))) << fileName;
        return image;
    }
};

TEST_F(Screenshot, DefaultState)
{
    const auto image = shoot("editor.png");
    ASSERT_TRUE(image.isValid());
}

TEST_F(Screenshot, Bypassed)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    ASSERT_TRUE(click(layout::footswitch));
    ASSERT_TRUE(waitForValue("Bypass", [](float v) { return v > 0.5f; }));
    // The body dims behind the preset bar, which stays as it was.
    shoot("editor-bypassed.png",
          [&](const juce::Image& image)
          {
              return meanBrightness(image, layout::body) <
                         0.6f * meanBrightness(before, layout::body) &&
                     meanDifference(image, before, {0, 0, 512, 64}) < 8.0;
          });
}

TEST_F(Screenshot, AdvancedPanelOpen)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    ASSERT_TRUE(click(layout::advancedToggle));
    shoot("editor-advanced.png", [&](const juce::Image& image)
          { return meanDifference(image, before, layout::advancedPanel) > 10.0; });
}

TEST_F(Screenshot, InfoPanelOpen)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    ASSERT_TRUE(click(layout::infoHitbox));
    shoot("editor-info.png", [&](const juce::Image& image)
          { return meanDifference(image, before, layout::infoPanel) > 10.0; });
}

TEST_F(Screenshot, StateMenuOpen)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    // A right-click on "A"; the 160 x 128 menu lies centred under the button.
    ASSERT_TRUE(click(layout::slotA, 3));
    const layout::Area menu{323, 37, 160, 128};
    ASSERT_TRUE(waitUntil([&] { return meanDifference(before, capture(), menu) > 10.0; }));
    shoot("editor-state-menu.png",
          [&](const juce::Image& image) { return meanDifference(image, before, menu) > 10.0; });
}

TEST_F(Screenshot, AdvancedPanelAggroDualMono)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_TRUE(click(layout::advancedToggle));
    parkMouse();
    // The limiter starts OFF: two steps to AGGRO.
    ASSERT_TRUE(click(layout::limiterButton));
    ASSERT_TRUE(click(layout::limiterButton));
    ASSERT_TRUE(waitForValue("Limiter Mode", [](float v) { return v > 0.999f; }));
    ASSERT_TRUE(click(layout::channelModeButton));
    ASSERT_TRUE(waitForValue("Channel Mode (ignored in mono)", [](float v) { return v > 0.5f; }));
    // Both buttons light: the light background behind dark text.
    shoot("editor-advanced-aggro-dual-mono.png",
          [](const juce::Image& image)
          {
              return meanBrightness(image, layout::limiterButton.reduced(12, 4)) > 0.6f &&
                     meanBrightness(image, layout::channelModeButton.reduced(12, 4)) > 0.6f;
          });
}

TEST_F(Screenshot, PresetBrowserOpen)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_TRUE(openPresetBrowser());
    shoot("editor-preset-browser.png");
}

TEST_F(Screenshot, PresetNameDialog)
{
    REQUIRE_VYR_EDITOR();
    const auto before = capture();
    ASSERT_TRUE(openPresetNameDialog());
    // The dialog dims the whole editor, the preset bar included.
    shoot(
        "editor-preset-name-dialog.png",
        [&](const juce::Image& image) {
            return meanBrightness(image, {0, 0, 512, 64}) < meanBrightness(before, {0, 0, 512, 64});
        });
}

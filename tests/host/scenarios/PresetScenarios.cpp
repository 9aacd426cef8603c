// The preset bar with real clicks and keys: the browser opens from the
// preset display and loads the row picked; a saved preset lands in the User
// folder under the name given, and deleting it removes the file again.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"
#include "host/window/XInput.h"

using namespace windowhost;

namespace
{
// The browser's first rows, where it covers the body whether folded or not.
const layout::Area browserTop = layout::presetBrowser.withHeight(180);
} // namespace

class PresetBar : public HostedEditorTest
{
protected:
    juce::File userFolder() const
    {
        return home->path().getChildFile(".config/Halvex/VYR/Presets/User");
    }

    // The plug-in's own state block, as text: it names both slots' presets.
    // The host keeps it base64-encoded inside its own state document.
    juce::String pluginState()
    {
        juce::MemoryBlock block;
        plugin->instance().getStateInformation(block);
        auto document =
            juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
        juce::String text;
        if (document == nullptr)
            return text;
        for (auto* part : document->getChildIterator())
        {
            juce::MemoryBlock bytes;
            if (!bytes.fromBase64Encoding(part->getAllSubText().trim()))
                continue;
            // The block's binary header holds zero bytes; the XML after it is text.
            auto* data = static_cast<char*>(bytes.getData());
            for (size_t i = 0; i < bytes.getSize(); ++i)
                if (data[i] == 0)
                    data[i] = ' ';
            text << juce::String::fromUTF8(data, (int)bytes.getSize());
        }
        return text;
    }

    bool browserClosed(const juce::Image& closed)
    {
        return waitUntil([&] { return meanDifference(closed, capture(), browserTop) < 3.0; });
    }
};

TEST_F(PresetBar, PickingARowInTheBrowserLoadsThatPreset)
{
    REQUIRE_VYR_EDITOR();
    ASSERT_NEAR(value("Drive"), 0.5f, 1e-3f);
    const auto before = capture();

    ASSERT_TRUE(openPresetBrowser()) << "the preset display did not open the browser";
    // FACTORY, Default, Bass But Bigger, Bass Grind.
    ASSERT_TRUE(click(layout::presetBrowserRow(3)));

    // Bass Grind drives fully and pulls the output down.
    EXPECT_TRUE(waitForValue("Drive", [](float v) { return v > 0.99f; }))
        << "Drive stayed at " << value("Drive");
    EXPECT_LT(value("Output"), 0.5f);
    EXPECT_TRUE(pluginState().contains("Factory/Bass Grind"));
    parkMouse();
    EXPECT_TRUE(browserClosed(before)) << "the browser stayed open";
    EXPECT_GT(meanDifference(before, capture(), layout::presetDisplay), 2.0)
        << "the preset display still shows the old name";
}

TEST_F(PresetBar, SavedPresetLandsInTheUserFolderAndDeletingRemovesIt)
{
    REQUIRE_VYR_EDITOR();
    const auto file = userFolder().getChildFile("My Preset.hvx");
    ASSERT_FALSE(file.exists());
    plugin->setValue("Drive", 0.25f);
    pumpMessages(100);
    const auto body = capture();

    ASSERT_TRUE(openPresetNameDialog());
    ASSERT_TRUE(click(layout::nameDialogSaveButton));
    EXPECT_TRUE(waitUntil([&] { return file.existsAsFile(); }))
        << "no preset file in " << userFolder().getFullPathName();
    EXPECT_TRUE(file.loadFileAsString().contains("vyrDriveDb"));
    EXPECT_TRUE(waitUntil([&] { return pluginState().contains("User/My Preset"); }))
        << "the slot does not name the saved preset";
    ASSERT_TRUE(
        waitUntil([&] { return meanDifference(body, capture(), layout::nameDialogField) < 3.0; }))
        << "the name dialog did not go";

    // FACTORY (folded), USER, My Preset, separator, save, delete.
    ASSERT_TRUE(openPresetBrowser());
    const auto browser = capture();
    ASSERT_TRUE(click(layout::presetBrowserRow(5)));
    ASSERT_TRUE(waitForChange(browser, layout::questionConfirmButton)) << "no delete question";
    pumpMessages(400);
    ASSERT_TRUE(click(layout::questionConfirmButton));
    EXPECT_TRUE(waitUntil([&] { return !file.exists(); })) << "the preset file is still there";
    EXPECT_TRUE(waitUntil([&] { return !pluginState().contains("My Preset"); }))
        << "the slot still names the deleted preset";
    EXPECT_NEAR(value("Drive"), 0.5f, 1e-3f) << "the default preset was not loaded";
}

TEST_F(PresetBar, TypedNameBecomesThePresetFile)
{
    REQUIRE_VYR_EDITOR();
    const auto file = userFolder().getChildFile("Night Drive.hvx");
    ASSERT_TRUE(openPresetNameDialog());

    // The proposed name is selected: typing replaces it, Return saves.
    const auto proposed = capture();
    ASSERT_TRUE(xinput::typeText("Night Drive"));
    ASSERT_TRUE(waitUntil(
        [&] { return meanDifference(proposed, capture(), layout::nameDialogField) > 1.0; }))
        << "the typed keys did not reach the name field";
    ASSERT_TRUE(xinput::pressKey("Return"));
    EXPECT_TRUE(waitUntil([&] { return file.existsAsFile(); }))
        << "no preset file in " << userFolder().getFullPathName();
    EXPECT_TRUE(waitUntil([&] { return pluginState().contains("User/Night Drive"); }));
}

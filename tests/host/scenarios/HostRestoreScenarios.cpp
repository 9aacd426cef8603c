// A host restores a state block while the window is open (its undo, a
// project recall, a host preset): the window shows the restored active slot
// and shortcut setting, and a preset picked next lands in that slot.

#include "host/window/HostedEditorFixture.h"
#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

#include <algorithm>
#include <cmath>

using namespace windowhost;

namespace
{
// An empty stretch of the pedal face below the footswitch.
const layout::Area background{200, 470, 112, 40};
} // namespace

class HostRestore : public HostedEditorTest
{
protected:
    // The plug-in's own state block inside the host's document.
    std::unique_ptr<juce::XmlElement> vyrState()
    {
        juce::MemoryBlock block;
        plugin->instance().getStateInformation(block);
        auto document =
            juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
        if (document == nullptr)
            return nullptr;
        const char magic[] = {'V', 'C', '2', '!'};
        for (auto* part : document->getChildIterator())
        {
            juce::MemoryBlock bytes;
            if (!bytes.fromBase64Encoding(part->getAllSubText().trim()))
                continue;
            const auto* data = static_cast<const char*>(bytes.getData());
            for (size_t i = 0; i + 8 < bytes.getSize(); ++i)
                if (std::equal(std::begin(magic), std::end(magic), data + i))
                    if (auto xml = juce::AudioProcessor::getXmlFromBinary(
                            data + i, (int)(bytes.getSize() - i));
                        xml != nullptr && xml->hasTagName("VYRStateV1"))
                        return xml;
        }
        return nullptr;
    }

    juce::String stateAttribute(const char* name)
    {
        const auto state = vyrState();
        return state != nullptr ? state->getStringAttribute(name) : juce::String("<no state>");
    }

    bool waitForState(const char* name, const juce::String& expected)
    {
        return waitUntil([&] { return stateAttribute(name) == expected; });
    }

    // The area shows what it showed in the reference picture.
    bool looksLike(const juce::Image& reference, const layout::Area& area)
    {
        return waitUntil([&] { return meanDifference(reference, capture(), area) < 2.0; });
    }

    // A click, then the mouse off the window and the click's flash over.
    bool clickAndSettle(const layout::Area& control)
    {
        if (!click(control))
            return false;
        parkMouse();
        pumpMessages(300);
        return true;
    }

    bool setInfoPanelOpen(bool open, const juce::Image& closed)
    {
        if (!clickAndSettle(open ? layout::infoHitbox : background))
            return false;
        return waitUntil(
            [&]
            {
                const auto difference = meanDifference(closed, capture(), layout::infoPanel);
                return open ? difference > 10.0 : difference < 2.0;
            });
    }
};

TEST_F(HostRestore, TheWindowFollowsARestoredBlockAndPicksLandInItsActiveSlot)
{
    REQUIRE_VYR_EDITOR();
    const auto aLit = capture();

    // B active with a drive of its own.
    ASSERT_TRUE(clickAndSettle(layout::slotB));
    ASSERT_TRUE(waitForState("isStateA", "0"));
    plugin->setValue("Drive", 0.25f);
    juce::Image bLit;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            bLit = capture();
            return meanDifference(aLit, bLit, layout::slotB) > 4.0;
        }))
        << "B did not light";

    // Shortcuts off, and the host saves its state.
    ASSERT_TRUE(setInfoPanelOpen(true, bLit)) << "the info panel did not open";
    const auto shortcutsOn = capture();
    ASSERT_TRUE(clickAndSettle(layout::shortcutsButton));
    ASSERT_TRUE(waitForState("uiShortcutsEnabled", "0"));
    juce::Image shortcutsOff;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            shortcutsOff = capture();
            return meanDifference(shortcutsOn, shortcutsOff, layout::shortcutsButton) > 4.0;
        }));
    juce::MemoryBlock saved;
    plugin->instance().getStateInformation(saved);

    // Shortcuts on again and back to A through the window.
    ASSERT_TRUE(clickAndSettle(layout::shortcutsButton));
    ASSERT_TRUE(waitForState("uiShortcutsEnabled", "1"));
    ASSERT_TRUE(setInfoPanelOpen(false, bLit)) << "the info panel did not close";
    ASSERT_TRUE(clickAndSettle(layout::slotA));
    ASSERT_TRUE(waitForState("isStateA", "1"));
    ASSERT_TRUE(waitForValue("Drive", [](float v) { return std::abs(v - 0.5f) < 1e-3f; }));
    ASSERT_TRUE(looksLike(aLit, layout::slotB));

    plugin->instance().setStateInformation(saved.getData(), (int)saved.getSize());
    EXPECT_TRUE(waitForValue("Drive", [](float v) { return std::abs(v - 0.25f) < 1e-3f; }));
    EXPECT_TRUE(looksLike(bLit, layout::slotB)) << "B is not lit after the restore";
    EXPECT_TRUE(looksLike(bLit, layout::slotA)) << "A stays lit after the restore";

    ASSERT_TRUE(setInfoPanelOpen(true, bLit)) << "the info panel did not open";
    EXPECT_TRUE(looksLike(shortcutsOff, layout::shortcutsButton))
        << "SHORTCUTS is lit while the shortcuts are off";
    ASSERT_TRUE(setInfoPanelOpen(false, bLit)) << "the info panel did not close";

    // FACTORY, Default, Bass But Bigger, Bass Grind.
    ASSERT_TRUE(openPresetBrowser()) << "the preset display did not open the browser";
    ASSERT_TRUE(click(layout::presetBrowserRow(3)));
    parkMouse();
    EXPECT_TRUE(waitForValue("Drive", [](float v) { return v > 0.99f; }));
    EXPECT_TRUE(waitForState("slotPresetB", "Factory/Bass Grind"))
        << "B is named " << stateAttribute("slotPresetB");
    EXPECT_EQ(stateAttribute("slotPresetA"), "Factory/Default");

    // A kept its own name, settings and baseline.
    ASSERT_TRUE(clickAndSettle(layout::slotA));
    ASSERT_TRUE(waitForState("isStateA", "1"));
    EXPECT_TRUE(waitForValue("Drive", [](float v) { return std::abs(v - 0.5f) < 1e-3f; }))
        << "A's drive is " << value("Drive");
    EXPECT_EQ(stateAttribute("slotPresetA"), "Factory/Default");
    EXPECT_EQ(stateAttribute("slotDirtyA"), "0") << "A was re-baselined from B's values";
    EXPECT_TRUE(looksLike(aLit, layout::presetDisplay)) << "the display does not show A's preset";
    EXPECT_TRUE(looksLike(aLit, layout::slotA));
}

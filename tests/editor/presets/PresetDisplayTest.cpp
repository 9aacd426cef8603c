// The preset bar alone, over a slot view of the test's own.

#include "editor/presets/PresetBar.h"

#include "editor/layers/ButtonFlash.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using PresetDisplay = ProcessorFixture;

TEST_F(PresetDisplay, NamesTheActiveSlotsPreset)
{
    // The bar alone, over a slot view that shows whatever key it is given.
    struct ShownSlot : PresetBar::Host
    {
        // The key and the modified flag are the two answers that vary between the cases; the other
        // overrides return fixed values or do nothing, just enough for the bar to run without an
        // editor.
        juce::String key;
        bool modified = false;
        bool isClosing() const override { return false; }
        int activeSlot() const override { return 0; }
        juce::String presetKey(int) const override { return key; }
        bool isModified(int) const override { return modified; }
        void catchUpWithProcessor() override {}
        void followProcessor() override {}
        void namePreset(int, const juce::String&) override {}
        void rebaseSlot(int) override {}
        void closeStateMenu() override {}
        void showLoadedParameters() override {}
        void restackLayers() override {}
        juce::Component* topModal() const override { return nullptr; }
    } slot;
    juce::Component window;
    ButtonFlash flash(window, {});
    // Declared after the window, slot and flash it is given, so it is destroyed before them.
    PresetBar bar(*processor, window, slot, flash, nullptr);

    // The text is what follows the last slash, so "User/Sub/Deep" shows Deep. With nothing after
    // the slash, or nothing before it, the whole key is shown. An empty or blank key reads
    // Default, and a modified preset gets a star.
    const struct
    {
        const char* key;
        bool modified;
        const char* text;
    } cases[] = {{"Factory/Default", false, " Default "},
                 {"User/Warm Room", true, " Warm Room * "},
                 {"Bare Key", false, " Bare Key "},
                 {"User/", false, " User/ "},
                 {"", false, " Default "},
                 {"   ", false, " Default "},
                 {"User/Sub/Deep", false, " Deep "},
                 {"/Lead", false, " /Lead "}};
    for (const auto& c : cases)
    {
        slot.key = c.key;
        slot.modified = c.modified;
        // Changing the slot tells the bar nothing, so it is asked to read the key and the flag
        // again.
        bar.updatePresetDisplay();
        EXPECT_EQ(bar.presetDisplayButton().getButtonText(), c.text) << c.key;
    }
}
} // namespace

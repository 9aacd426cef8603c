/*
 * Operates the editor through button clicks and command messages, then compares three things: the
 * processor's state, the look of the buttons and the flash overlay. The overlay is shared and
 * moves from button to button, so tests hide it before an action whose flash, or lack of one, they
 * want to attribute. HostView records the gestures that reach the host. The style functions and
 * the stepping of choice parameters are tested on their own, without an editor.
 */
#include "ControlsFixture.h"
#include "editor/panels/ButtonStyles.h"
#include "interface_kit/look/Palette.h"

#include <functional>

namespace
{
namespace palette = halvex::ui::palette;
using Editor = VyrAudioProcessorEditor;

using EditorCommandsTest = ControlsFixture;

// Counts the gestures and value changes the host would see for one parameter.
struct HostView : juce::AudioProcessorListener
{
    // Only the parameter with this index is logged, so changes of other parameters during the same
    // action do not disturb the expected sequence.
    explicit HostView(int index) : watched(index) {}
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // The host receives normalised values, so a switch is logged as 0 or 1.
        if (index == watched)
            events.add("value " + juce::String(value));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        if (index == watched)
            events.add("begin");
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        if (index == watched)
            events.add("end");
    }
    int watched;
    juce::StringArray events;
};

// True only while the overlay is flashing exactly over the button. Bounds are relative to the
// parent, so comparing them means something only when both have the same parent, which is checked
// first.
bool flashCovers(EphemeralOverlay& overlay, juce::Component& button)
{
    return overlay.isVisible() && overlay.getParentComponent() == button.getParentComponent() &&
           overlay.getBounds() == button.getBounds() &&
           overlay.getMode() == EphemeralOverlay::Mode::flash;
}

TEST_F(EditorCommandsTest, EveryBarButtonDoesItsAction)
{
    struct Row
    {
        const char* name;
        std::function<BarButton&()> button;
        bool flashes;
        std::function<void()> check;
    };
    // The rows run in order on one editor and build on each other. The first one can switch to A
    // because the test starts on B, and WEBSITE expects two launched addresses because MANUAL
    // launched the first.
    const std::vector<Row> rows{
        {"A after B", [this]() -> BarButton& { return access.slotA(); }, true,
         [this]
         {
             EXPECT_TRUE(processor->isSlotAActive());
             EXPECT_TRUE(access.slotA().active);
             EXPECT_FALSE(access.slotB().active);
             EXPECT_EQ(access.activeSlot(), 0);
         }},
        {"B", [this]() -> BarButton& { return access.slotB(); }, true,
         [this]
         {
             EXPECT_FALSE(processor->isSlotAActive());
             EXPECT_TRUE(access.slotB().active);
             EXPECT_FALSE(access.slotA().active);
             EXPECT_EQ(access.activeSlot(), 1);
         }},
        {"MANUAL", [this]() -> BarButton& { return access.manual(); }, true,
         [this]
         {
             // Stops here if nothing was launched, since back() on an empty vector is undefined.
             ASSERT_EQ(launchedAddresses.size(), 1u);
             EXPECT_EQ(launchedAddresses.back(), "https://www.halvex.com/manuals");
         }},
        {"WEBSITE", [this]() -> BarButton& { return access.website(); }, true,
         [this]
         {
             ASSERT_EQ(launchedAddresses.size(), 2u);
             EXPECT_EQ(launchedAddresses.back(), "https://www.halvex.com");
         }},
        {"SHORTCUTS", [this]() -> BarButton& { return access.shortcuts(); }, true,
         [this]
         {
             EXPECT_FALSE(processor->areShortcutsEnabled());
             EXPECT_FALSE(access.shortcuts().getToggleState());
             EXPECT_EQ(access.shortcuts().customBackground, palette::panel);
         }},
        {"limiter", [this]() -> BarButton& { return access.limiter(); }, true,
         [this]
         {
             // The test sets the limiter to 1 before the rows run, so one click steps it to 2.
             EXPECT_EQ(get("limiterButton"), 2.0f);
             EXPECT_EQ(access.limiter().getButtonText(), "AGGRO");
         }},
        {"polarity", [this]() -> BarButton& { return access.polarity(); }, true,
         [this]
         {
             EXPECT_EQ(get("wetPolarity"), 1.0f);
         }},
        {"filters", [this]() -> BarButton& { return access.filterPlacement(); }, true,
         [this]
         {
             EXPECT_NE(get("filterButton"), 0.0f);
         }},
        {"channel mode", [this]() -> BarButton& { return access.channelMode(); }, true,
         [this]
         {
             // The posted refresh ran after the attachment flipped the parameter.
             EXPECT_EQ(get("channelMode"), 1.0f);
             EXPECT_EQ(access.channelMode().getButtonText(), "DUAL MONO");
         }},
        {"+", [this]() -> BarButton& { return access.advancedToggle(); }, true,
         [this]
         {
             EXPECT_TRUE(access.advancedPanel().isVisible());
             EXPECT_EQ(access.advancedToggle().getButtonText(), "-");
         }},
    };

    set("filterButton", 0.0f);
    set("wetPolarity", 0.0f);
    set("channelMode", 0.0f);
    set("limiterButton", 1.0f);
    // The live settings of A, with the four values just set, go into B. The rows therefore start
    // from those values after the switch to B.
    ASSERT_TRUE(processor->copySlot(0, 1));
    processor->switchToSlotB();
    editor->refreshParameterControls();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& button = row.button();
        // Hidden before each click, so that a flash left over from the previous row cannot satisfy
        // the check.
        access.buttonFlash().setVisible(false);
        click(button);
        // Runs the messages that the click posted. The channel mode text depends on this, because
        // its refresh is posted and not done within the click.
        pumpMessages(0);
        EXPECT_EQ(flashCovers(access.buttonFlash(), button), row.flashes);
        row.check();
    }
}

TEST_F(EditorCommandsTest, PresetArrowsStepAndFlashButTheDisplayNeverFlashes)
{
    const auto before = processor->getSlotPresetName(0);
    click(access.nextPreset());
    EXPECT_TRUE(flashCovers(access.buttonFlash(), access.nextPreset()));
    // Only a change of name is required, so the test does not depend on the order of the presets.
    // Stepping back must then restore the name saved at the start.
    EXPECT_NE(processor->getSlotPresetName(0), before);

    click(access.previousPreset());
    EXPECT_TRUE(flashCovers(access.buttonFlash(), access.previousPreset()));
    EXPECT_EQ(processor->getSlotPresetName(0), before);

    // The arrow's flash may still be showing, so it is hidden before the click that must not start
    // one.
    access.buttonFlash().setVisible(false);
    click(access.presetDisplay());
    EXPECT_FALSE(access.buttonFlash().isVisible());
    editor->presetBar().closePresetMenu();
    pumpMessages(300);
}

TEST_F(EditorCommandsTest, FlashTakesTheClickedButtonsCorners)
{
    struct Row
    {
        const char* name;
        std::function<BarButton&()> button;
        bool topLeft, topRight, bottomRight, bottomLeft;
    };
    // Buttons that sit in pairs are rounded only on their outer side: "<" and A on the left, ">"
    // and B on the right. Buttons standing alone have four round corners. An overlay with the
    // wrong corners would spill over the button's edge.
    const std::vector<Row> rows{
        {"<", [this]() -> BarButton& { return access.previousPreset(); }, true, false, false, true},
        {">", [this]() -> BarButton& { return access.nextPreset(); }, false, true, true, false},
        {"A", [this]() -> BarButton& { return access.slotA(); }, true, false, false, true},
        {"B", [this]() -> BarButton& { return access.slotB(); }, false, true, true, false},
        {"+", [this]() -> BarButton& { return access.advancedToggle(); }, true, true, true, true},
        {"WEBSITE", [this]() -> BarButton& { return access.website(); }, true, true, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& button = row.button();
        // The opacity of 3.0 is out of range on purpose; the target alpha checked below must come
        // out as 1.0.
        editor->buttonFlash().flashButton(&button, 3.0f);
        auto& overlay = access.buttonFlash();
        EXPECT_TRUE(flashCovers(overlay, button));
        EXPECT_EQ(overlay.cornerRadius, button.cornerRadius);
        EXPECT_EQ(overlay.roundTopLeft, row.topLeft);
        EXPECT_EQ(overlay.roundTopRight, row.topRight);
        EXPECT_EQ(overlay.roundBottomRight, row.bottomRight);
        EXPECT_EQ(overlay.roundBottomLeft, row.bottomLeft);
        EXPECT_EQ(overlay.fillColour, palette::white);
        EXPECT_EQ(overlay.getTargetAlpha(), 1.0f); // clamped
        EXPECT_EQ(overlay.getFadeInMs(), 60);
        EXPECT_EQ(overlay.getFadeOutMs(), 260);
        // A plain flash runs once. Copying a slot asks for two, as TheSevenCommands checks.
        EXPECT_EQ(overlay.getRepeatsLeft(), 1);
    }

    // A plain framework button gets the default shape.
    juce::TextButton plain("plain");
    plain.setBounds(10, 10, 40, 20);
    editor->buttonFlash().flashButton(&plain, 0.4f);
    // The button was never added to a parent, so the overlay is placed in the editor itself.
    EXPECT_EQ(access.buttonFlash().getParentComponent(), editor.get());
    EXPECT_EQ(access.buttonFlash().cornerRadius, 12.0f);
    EXPECT_TRUE(access.buttonFlash().roundBottomLeft);
}

// Sends the commands straight to the editor, without key presses. The panel, slot, bypass and copy
// commands are covered here, the three preset commands in the next test.
TEST_F(EditorCommandsTest, TheSevenCommands)
{
    // I
    editor->handleCommandMessage(Editor::cmdToggleAdvancedPanel);
    EXPECT_TRUE(access.advancedPanel().isVisible());
    EXPECT_TRUE(access.advancedToggle().getToggleState());
    EXPECT_EQ(access.advancedToggle().getButtonText(), "-");

    // A: no flash.
    access.buttonFlash().setVisible(false);
    // Switching by command changes the slot and the lit button like a click does, but without the
    // flash that a click on A or B gives.
    editor->handleCommandMessage(Editor::cmdSwitchSlot);
    EXPECT_FALSE(processor->isSlotAActive());
    EXPECT_TRUE(access.slotB().active);
    EXPECT_FALSE(access.buttonFlash().isVisible());
    editor->handleCommandMessage(Editor::cmdSwitchSlot);
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_TRUE(access.slotA().active);

    // B, inside one change gesture.
    auto& bypass = parameter("bypassOn");
    HostView host(bypass.getParameterIndex());
    processor->addListener(&host);
    editor->handleCommandMessage(Editor::cmdToggleBypass);
    EXPECT_EQ(bypass.getValue(), 1.0f);
    editor->handleCommandMessage(Editor::cmdToggleBypass);
    EXPECT_EQ(bypass.getValue(), 0.0f);
    processor->removeListener(&host);
    // Each toggle has its own begin and end around a single value, so a host recording automation
    // sees two separate gestures.
    EXPECT_EQ(host.events.joinIntoString(","), "begin,value 1,end,begin,value 0,end");

    // C: the live A goes into B, which flashes twice.
    set("vyrDriveDb", 17.0f);
    // The drive was changed only in the live state. Finding 17 in slot 1 shows that the copy takes
    // the current values and not an older stored version of A.
    editor->handleCommandMessage(Editor::cmdCopySlotToOther);
    EXPECT_FLOAT_EQ(storedValue(1, "vyrDriveDb"), 17.0f);
    EXPECT_TRUE(flashCovers(access.buttonFlash(), access.slotB()));
    EXPECT_EQ(access.buttonFlash().getRepeatsLeft(), 2);

    // Anything else does nothing.
    const auto stateBefore = processor->parameters.copyState().toXmlString();
    // The whole state is compared as XML, so a change to any parameter would show, not just to
    // those the commands touch.
    editor->handleCommandMessage(65237);
    editor->handleCommandMessage(0);
    EXPECT_EQ(processor->parameters.copyState().toXmlString(), stateBefore);
}

TEST_F(EditorCommandsTest, ThePresetCommands)
{
    // P opens the browser, and again closes it and blocks a reopen.
    editor->handleCommandMessage(Editor::cmdTogglePresetMenu);
    EXPECT_NE(access.presetCallout(), nullptr);
    editor->handleCommandMessage(Editor::cmdTogglePresetMenu);
    EXPECT_EQ(access.presetCallout(), nullptr);
    // The third command follows the closing at once and must be swallowed. Without the block it
    // would open the browser again.
    editor->handleCommandMessage(Editor::cmdTogglePresetMenu);
    EXPECT_EQ(access.presetCallout(), nullptr);
    pumpMessages(300);

    // Shift + arrows go through the arrow buttons.
    const auto before = processor->getSlotPresetName(0);
    // The expectations match those for clicking the arrows, flash included, because the command
    // takes the same path.
    editor->handleCommandMessage(Editor::cmdNextPreset);
    EXPECT_TRUE(flashCovers(access.buttonFlash(), access.nextPreset()));
    EXPECT_NE(processor->getSlotPresetName(0), before);
    editor->handleCommandMessage(Editor::cmdPreviousPreset);
    EXPECT_TRUE(flashCovers(access.buttonFlash(), access.previousPreset()));
    EXPECT_EQ(processor->getSlotPresetName(0), before);
}

TEST_F(EditorCommandsTest, AFailedSlotCopyFlashesNothing)
{
    // A live state too large for a slot blob cannot be copied.
    processor->parameters.state.setProperty("ballast", juce::String::repeatedString("x", 1100000),
                                            nullptr);
    // Slot B's content is saved first. The failed copy must leave it byte for byte the same, not
    // empty or partly written.
    juce::MemoryBlock before;
    processor->getSlotStateBlob(1, before);

    access.buttonFlash().setVisible(false);
    editor->handleCommandMessage(Editor::cmdCopySlotToOther);
    EXPECT_FALSE(access.buttonFlash().isVisible());
    juce::MemoryBlock after;
    processor->getSlotStateBlob(1, after);
    EXPECT_EQ(after, before);
    processor->parameters.state.removeProperty("ballast", nullptr);
}

TEST_F(EditorCommandsTest, ASlotSwitchThatFailsLeavesTheActiveButtonLit)
{
    // A processor never prepared has no settings stored for B.
    auto unprepared = std::make_unique<VyrAudioProcessor>();
    // This editor belongs to a second processor, so the fixture's own editor and access object
    // play no part in the checks.
    auto otherEditor = std::make_unique<VyrAudioProcessorEditor>(*unprepared);
    ControlsTestAccess other(*otherEditor);
    click(other.slotB());
    // Processor and editor have to agree after the refused switch: A is still active in the
    // processor, its button is still lit and the editor's slot index is still 0.
    EXPECT_TRUE(unprepared->isSlotAActive());
    EXPECT_TRUE(other.slotA().active);
    EXPECT_FALSE(other.slotB().active);
    EXPECT_EQ(other.activeSlot(), 0);
    // The editor works on the processor it was built with, so it is destroyed first.
    otherEditor.reset();
}

TEST(EditorButtonStyles, TheThreeStyleFunctions)
{
    struct Row
    {
        const char* name;
        ButtonStyle style;
        juce::uint32 background, text;
    };
    // Colours are ARGB with the alpha in the top byte. Limiter positions 1 and 2 share the light
    // background and differ only in text colour, so the text is what tells SAFE from AGGRO in the
    // style.
    const Row rows[] = {
        {"toggle on", toggleButtonStyle(true), 0xffd368ac, 0xffffffff},
        {"toggle off", toggleButtonStyle(false), 0xff2d2d2d, 0xffffffff},
        {"on/off on", onOffButtonStyle(true), 0xffe6e7e8, 0xffffffff},
        {"on/off off", onOffButtonStyle(false), 0xff2d2d2d, 0xffffffff},
        {"limiter 0", limiterButtonStyle(0), 0xff2d2d2d, 0xffffffff},
        {"limiter 1", limiterButtonStyle(1), 0xffe6e7e8, 0xffffffff},
        {"limiter 2", limiterButtonStyle(2), 0xffe6e7e8, 0xff2d2d2d},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.style.background.getARGB(), row.background);
        EXPECT_EQ(row.style.text.getARGB(), row.text);
    }

    BarButton button("X", juce::Font(juce::FontOptions(15.0f)));
    applyButtonStyle(button, limiterButtonStyle(2));
    // Applying a style must switch the button to its custom colours as well as store them.
    EXPECT_TRUE(button.useCustomColours);
    EXPECT_EQ(button.customBackground.getARGB(), 0xffe6e7e8u);
    EXPECT_EQ(button.customText.getARGB(), 0xff2d2d2du);
}

// The darkest and the lightest pixel of a button away from its corners.
std::pair<float, float> textBrightnessRange(BarButton& button)
{
    const auto image = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
    // Both start at the opposite extreme, so the first pixel read replaces them.
    float darkest = 1.0f, lightest = 0.0f;
    // Leaves out 2 rows at the top and bottom and 12 columns at each side, which keeps rounded
    // corners and edges out of the result. In an image of 60 by 20, x runs from 12 to 47 and y
    // from 2 to 17.
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 12; x < image.getWidth() - 12; ++x)
        {
            const auto brightness = image.getPixelAt(x, y).getPerceivedBrightness();
            darkest = std::min(darkest, brightness);
            lightest = std::max(lightest, brightness);
        }
    // An image too small for the margins gives {1, 0}, with the darkest value above the lightest.
    return {darkest, lightest};
}

TEST_F(EditorCommandsTest, AutoContrastButtonsWriteBlackOnTheLightBackground)
{
    // SAFE's style asks for white text on the light background; the limiter
    // button paints it black all the same.
    set("limiterButton", 1.0f);
    editor->refreshParameterControls();
    EXPECT_EQ(access.limiter().customText, palette::white);
    // The stored colour is still white, so the check has to look at painted pixels. The light
    // background is near 0.9, which means a pixel below 0.2 can only come from dark text.
    EXPECT_LT(textBrightnessRange(access.limiter()).first, 0.2f);

    set("wetPolarity", 1.0f);
    editor->refreshParameterControls();
    EXPECT_EQ(access.polarity().getButtonText(), "PH 180");
    EXPECT_LT(textBrightnessRange(access.polarity()).first, 0.2f);

    // On the dark background the text stays white.
    set("wetPolarity", 0.0f);
    editor->refreshParameterControls();
    EXPECT_EQ(access.polarity().getButtonText(), "PH 0");
    const auto [darkest, lightest] = textBrightnessRange(access.polarity());
    EXPECT_GT(lightest, 0.9f);
    // A background of 0x2d is 45 / 255, about 0.18, and passes this limit, while black text would
    // fall below it.
    EXPECT_GT(darkest, 0.1f);
}

TEST_F(EditorCommandsTest, LimiterStepsOffSafeAggroOff)
{
    set("limiterButton", 0.0f);
    editor->refreshParameterControls();
    EXPECT_EQ(access.limiter().getButtonText(), "OFF");

    const char* const texts[] = {"SAFE", "AGGRO", "OFF", "SAFE"};
    const juce::uint32 backgrounds[] = {0xffe6e7e8, 0xffe6e7e8, 0xff2d2d2d, 0xffe6e7e8};
    auto& limiter = parameter("limiterButton");
    HostView host(limiter.getParameterIndex());
    processor->addListener(&host);
    for (int i = 0; i < 4; ++i)
    {
        click(access.limiter());
        // For i = 0 to 3 this gives 1, 2, 0, 1, so the fourth click shows that the cycle wraps and
        // continues.
        EXPECT_EQ(get("limiterButton"), (float)((i + 1) % 3));
        EXPECT_EQ(access.limiter().getButtonText(), texts[i]);
        EXPECT_EQ(access.limiter().customBackground.getARGB(), backgrounds[i]);
    }
    processor->removeListener(&host);
    // Four clicks, each with a begin, a value and an end.
    EXPECT_EQ(host.events.size(), 12); // a gesture per step
    EXPECT_EQ(host.events[0], "begin");
    EXPECT_EQ(host.events[2], "end");
}

// A tree whose "limiterButton" is a plain float, so values outside 0..2 occur.
struct LooseLimiterProcessor : juce::AudioProcessor
{
    // The range of -5 to 5 lets the tests store values on both sides of the three positions and
    // between them. The overrides below are the minimum an AudioProcessor needs.
    LooseLimiterProcessor()
        : parameters(*this, nullptr, "T",
                     {std::make_unique<juce::AudioParameterFloat>(
                         juce::ParameterID{"limiterButton", 1}, "Limiter",
                         juce::NormalisableRange<float>(-5.0f, 5.0f), 0.0f)})
    {
    }
    const juce::String getName() const override { return "T"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

TEST(EditorChoiceStepping, ValuesOutsideTheThreePositionsAreReadAsTheNearestEnd)
{
    LooseLimiterProcessor loose;
    auto& tree = loose.parameters;
    auto* limiter = tree.getParameter("limiterButton");
    // -0.4 and 1.2 go to the nearest position, while -3 and 4 are held at the ends. 2.5 gives 2
    // whichever way it is rounded, because 3 is also held at 2.
    const std::pair<float, int> rows[] = {{-3.0f, 0}, {-0.4f, 0}, {1.2f, 1}, {2.5f, 2}, {4.0f, 2}};
    for (const auto& [value, index] : rows)
    {
        SCOPED_TRACE(value);
        // setValueNotifyingHost() takes a normalised value, so -3 in the range of -5 to 5 is
        // passed as 0.2.
        limiter->setValueNotifyingHost(limiter->convertTo0to1(value));
        EXPECT_EQ(getChoiceIndex(tree, "limiterButton"), index);
    }

    limiter->setValueNotifyingHost(limiter->convertTo0to1(4.0f));
    // The stored 4 is read as position 2, so the next step wraps to 0. The result is returned and
    // also written to the parameter, as the next check shows.
    EXPECT_EQ(cycleChoiceParameter(tree, "limiterButton"), 0);
    EXPECT_EQ(limiter->convertFrom0to1(limiter->getValue()), 0.0f);
    limiter->setValueNotifyingHost(limiter->convertTo0to1(-4.0f));
    // Here -4 is read as position 0, so the step goes to 1.
    EXPECT_EQ(cycleChoiceParameter(tree, "limiterButton"), 1);

    // No such parameter: read as 0, stepping changes nothing.
    EXPECT_EQ(getChoiceIndex(tree, "missing"), 0);
    // The return value is still the position after 0, although there is no parameter to hold it.
    EXPECT_EQ(cycleChoiceParameter(tree, "missing"), 1);
}

TEST_F(EditorCommandsTest, ChannelModeButtonOnStereoAndMonoBuses)
{
    auto& button = access.channelMode();
    set("channelMode", 0.0f);
    // Called directly, so the button is up to date without running the message loop for a posted
    // refresh.
    editor->advancedPanel().updateChannelModeButton();
    EXPECT_EQ(button.getButtonText(), "STEREO");
    EXPECT_TRUE(button.isToggleable());
    // getInterceptsMouseClicks() returns its answer through these two references.
    bool clicksSelf = false, clicksChildren = false;
    button.getInterceptsMouseClicks(clicksSelf, clicksChildren);
    EXPECT_TRUE(clicksSelf && clicksChildren);
    EXPECT_EQ(button.customBackground.getARGB(), 0xff2d2d2du);
    EXPECT_EQ(button.customText.getARGB(), 0xffffffffu);

    set("channelMode", 1.0f);
    editor->advancedPanel().updateChannelModeButton();
    EXPECT_EQ(button.getButtonText(), "DUAL MONO");
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.customBackground.getARGB(), 0xffe6e7e8u);
    EXPECT_EQ(button.customText.getARGB(), 0xff000000u);

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(juce::AudioChannelSet::mono());
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    // The remaining checks make sense only if the processor accepted the mono layout.
    ASSERT_TRUE(processor->setBusesLayout(mono));
    // A hover value above zero stands for a mouse resting on the button. Without it the reset to 0
    // checked below would pass even if nothing were reset.
    button.hoverValue = 0.6f;
    editor->advancedPanel().updateChannelModeButton();
    // The parameter is still 1, which reads DUAL MONO on a stereo bus. The bus layout takes
    // precedence over the parameter for the text.
    EXPECT_EQ(button.getButtonText(), "MONO");
    button.getInterceptsMouseClicks(clicksSelf, clicksChildren);
    EXPECT_FALSE(clicksSelf);
    EXPECT_FALSE(clicksChildren);
    EXPECT_EQ(button.hoverValue, 0.0f);
    // Automatic contrast has to be off here, or the grey text of the disabled look could be
    // replaced by black or white.
    EXPECT_FALSE(button.autoContrastText);
    // The alpha 0x8c is 140 / 255, about 55 percent, over the same dark grey as the STEREO state.
    EXPECT_EQ(button.customBackground.getARGB(), 0x8c2d2d2du);
    EXPECT_EQ(button.customText.getARGB(), 0xff8e8e8eu);
}
} // namespace

/*
 * Opens the editor and checks what its constructor has set up: size, active slot, overlays,
 * parameter attachments, knob settings and meter sources. Tests of an unusual starting state
 * change the processor first and call openEditor() afterwards, because the constructor has to pick
 * that state up. The attachments are then tried in both directions, from parameter to control and
 * back. The last fixture opens the editor under the VST3 wrapper type and walks its component
 * tree.
 */
#include "EditorFixture.h"

#include "editor/automation/AutomationEditor.h"

#include <functional>

namespace
{
using EditorConstructionTest = EditorFixture;

TEST_F(EditorConstructionTest, OpensAtItsFixedSizeWithSlotAActive)
{
    openEditor();
    EXPECT_EQ(editor->getWidth(), 512);
    EXPECT_EQ(editor->getHeight(), 528);
    EXPECT_EQ(ui().activeSlot(), 0);
    EXPECT_TRUE(ui().slotAButton().active);
    EXPECT_FALSE(ui().slotBButton().active);
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Default ");
    EXPECT_TRUE(ui().slotHasBaselineCopy(0));
    EXPECT_EQ(ui().versionLabel().getText(), "VYR v1.5.0");
    EXPECT_FALSE(ui().infoPanel().isVisible());
    EXPECT_FALSE(ui().advancedPanel().isVisible());
    EXPECT_FALSE(ui().presetFlashOverlay().isVisible());
    EXPECT_FALSE(ui().buttonFlashOverlay().isVisible());
}

TEST_F(EditorConstructionTest, OpensWithSlotBActiveWhenTheProcessorIsOnB)
{
    // Slots hold state once the host has prepared the processor.
    processor->prepareToPlay(48000.0, 512);
    processor->setSlotPresetName(1, "User/Warm Room");
    processor->switchToSlotB();
    // If the switch had failed, the editor would open on A and the checks below would say nothing
    // about opening on B.
    ASSERT_FALSE(processor->isSlotAActive());
    openEditor();
    EXPECT_EQ(ui().activeSlot(), 1);
    EXPECT_FALSE(ui().slotAButton().active);
    EXPECT_TRUE(ui().slotBButton().active);
    EXPECT_EQ(ui().slotPresetKey(1), "User/Warm Room");
    // The key includes the folder, but the button shows only the part after the slash, with a
    // space on each side.
    EXPECT_EQ(ui().presetDisplayButton().getButtonText(), " Warm Room ");
    EXPECT_TRUE(ui().slotHasBaselineCopy(0));
    EXPECT_TRUE(ui().slotHasBaselineCopy(1));
}

TEST_F(EditorConstructionTest, BypassedAtOpeningHidesTheLedAndDims)
{
    set(ParameterIds::bypass, 1.0f);
    openEditor();
    EXPECT_FALSE(ui().ledImage().isVisible());
    EXPECT_TRUE(ui().bypassDimOverlay().isVisible());
    // The dimming has to stay for as long as bypass is on, so the overlay is persistent, unlike
    // the flashes that fade out.
    EXPECT_EQ(ui().bypassDimOverlay().getMode(), EphemeralOverlay::Mode::persistent);
    EXPECT_TRUE(ui().bypassButton().getToggleState());
}

// Every attached control, with a value to move it to in the parameter's own
// units and a way to move the control itself.
struct AttachedControl
{
    const char* id;
    std::function<juce::Component&(VyrEditorTestAccess&)> control;
    // For the buttons 1 means toggled on, matching what controlValue() returns for them.
    float value;
};

double controlValue(juce::Component& c)
{
    if (auto* slider = dynamic_cast<juce::Slider*>(&c))
        return slider->getValue();
    // A component that is neither a slider nor a button makes the reference cast throw
    // std::bad_cast, so a wrong table row fails instead of reading as 0.
    return dynamic_cast<juce::Button&>(c).getToggleState() ? 1.0 : 0.0;
}

// The synchronous notification lets the attachment write the parameter before this returns, so the
// caller can read it on the next line.
void moveControl(juce::Component& c, double value)
{
    if (auto* slider = dynamic_cast<juce::Slider*>(&c))
        slider->setValue(value, juce::sendNotificationSync);
    else
        dynamic_cast<juce::Button&>(c).setToggleState(value > 0.5, juce::sendNotificationSync);
}

const AttachedControl attachedControls[] = {
    {ParameterIds::driveDb, [](auto& a) -> juce::Component& { return a.driveKnob(); }, 27.5f},
    {ParameterIds::amount, [](auto& a) -> juce::Component& { return a.amountKnob(); }, 0.25f},
    {ParameterIds::frequency, [](auto& a) -> juce::Component& { return a.freqKnob(); }, 2200.0f},
    {ParameterIds::inputGain, [](auto& a) -> juce::Component& { return a.inputSlider(); }, -12.0f},
    {ParameterIds::outputGain, [](auto& a) -> juce::Component& { return a.outputSlider(); }, 6.0f},
    {ParameterIds::hpfHz, [](auto& a) -> juce::Component& { return a.hpfKnob(); }, 120.0f},
    {ParameterIds::lpfHz, [](auto& a) -> juce::Component& { return a.lpfKnob(); }, 8000.0f},
    {ParameterIds::globalMix, [](auto& a) -> juce::Component& { return a.mixKnob(); }, 40.0f},
    {ParameterIds::bypass, [](auto& a) -> juce::Component& { return a.bypassButton(); }, 1.0f},
    {ParameterIds::wetPolarity, [](auto& a) -> juce::Component& { return a.polarityButton(); },
     1.0f},
    {ParameterIds::filterPlacement,
     [](auto& a) -> juce::Component& { return a.filterPlacementButton(); }, 1.0f},
    {ParameterIds::channelMode, [](auto& a) -> juce::Component& { return a.channelModeButton(); },
     1.0f},
};

TEST_F(EditorConstructionTest, EveryAttachmentFollowsItsParameterAndSetsIt)
{
    openEditor();
    for (const auto& row : attachedControls)
    {
        SCOPED_TRACE(row.id);
        auto& control = row.control(ui());
        auto& p = parameter(row.id);
        // getDefaultValue() is normalised, whereas the controls and get() work in the parameter's
        // own units.
        const float defaultValue = p.convertFrom0to1(p.getDefaultValue());

        set(row.id, row.value);
        EXPECT_NEAR(controlValue(control), get(row.id), 1.0e-3);
        // The tolerance grows with the value, leaving room for the parameter's step size: 22 for
        // 2200 Hz, but 0.01 for an amount of 0.25.
        EXPECT_NEAR(get(row.id), row.value, 1.0e-2 * std::max(1.0f, std::abs(row.value)));

        // The opposite direction: the control moves and the parameter has to follow. This also
        // leaves the parameter at its default again.
        moveControl(control, defaultValue);
        EXPECT_NEAR(get(row.id), defaultValue, 1.0e-3 * std::max(1.0f, std::abs(defaultValue)));
    }
}

TEST_F(EditorConstructionTest, KnobsReturnToTheirDefaultOnDoubleClick)
{
    openEditor();
    const std::pair<const char*, juce::Slider*> knobs[] = {
        {ParameterIds::driveDb, &ui().driveKnob()},  {ParameterIds::amount, &ui().amountKnob()},
        {ParameterIds::frequency, &ui().freqKnob()}, {ParameterIds::hpfHz, &ui().hpfKnob()},
        {ParameterIds::globalMix, &ui().mixKnob()},  {ParameterIds::lpfHz, &ui().lpfKnob()}};
    for (auto [id, knob] : knobs)
    {
        SCOPED_TRACE(id);
        auto& p = parameter(id);
        EXPECT_TRUE(knob->isDoubleClickReturnEnabled());
        EXPECT_NEAR(knob->getDoubleClickReturnValue(), p.convertFrom0to1(p.getDefaultValue()),
                    1.0e-3);
        EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        // A knob that took keyboard focus could keep key presses from reaching the editor.
        EXPECT_FALSE(knob->getWantsKeyboardFocus());
    }
    EXPECT_EQ(ui().hpfKnob().getTextValueSuffix(), "Hz");
    EXPECT_EQ(ui().mixKnob().getTextValueSuffix(), "%");
    EXPECT_EQ(ui().lpfKnob().getTextValueSuffix(), "Hz");
}

TEST_F(EditorConstructionTest, KnobOverlaysFollowTheirKnobs)
{
    openEditor();
    const char* captions[] = {"hpf", "mix", "lpf"};
    juce::Slider* knobs[] = {&ui().hpfKnob(), &ui().mixKnob(), &ui().lpfKnob()};
    // Index i stands for the same knob in captions, knobs and knobOverlay(): 0 is hpf, 1 is mix
    // and 2 is lpf.
    for (int i = 0; i < 3; ++i)
    {
        auto& overlay = ui().knobOverlay(i);
        EXPECT_EQ(overlay.caption, captions[i]);
        EXPECT_EQ(overlay.slider.getComponent(), knobs[i]);
        EXPECT_EQ(overlay.getParentComponent(), &ui().advancedPanel());
    }
    EXPECT_TRUE(ui().knobOverlay(1).percentMode);

    // A drag on a small knob drives its overlay through the knob's callbacks.
    auto& hpf = ui().hpfKnob();
    // The callback is called directly, without a mouse event, so this tests the link between knob
    // and overlay and not the slider's own dragging.
    hpf.onDragStart();
    EXPECT_EQ(ui().knobOverlay(0).state, SmallKnobTextOverlay::State::dragging);
    hpf.onDragEnd();
    EXPECT_EQ(ui().knobOverlay(0).state, SmallKnobTextOverlay::State::released);
}

TEST_F(EditorConstructionTest, MetersReadTheProcessorAndTheHostPlayingState)
{
    openEditor();
    auto& meter = ui().inputMeter();
    // Both sources are called below, and calling an empty std::function throws.
    ASSERT_TRUE(meter.levelSource != nullptr);
    ASSERT_TRUE(meter.activeSource != nullptr);
    EXPECT_FLOAT_EQ(meter.levelSource(), processor->getInputMeterDisplay());
    EXPECT_FLOAT_EQ(ui().outputMeter().levelSource(), processor->getOutputMeterDisplay());

    // No audio has run: the slow timer step copies the idle state.
    EXPECT_TRUE(ui().hostPlaying());
    // The flag starts as true and a single slow step turns it false. The meters follow because
    // they ask through activeSource on each call and keep no copy from construction.
    ui().slowTick();
    EXPECT_FALSE(ui().hostPlaying());
    EXPECT_FALSE(meter.activeSource());
    EXPECT_FALSE(ui().outputMeter().activeSource());
}

TEST_F(EditorConstructionTest, TheConstructorsTimerCallRunsOnlyTheFastPart)
{
    openEditor();
    // Channel counts are read by the constructor itself; the playing state
    // only by a slow step at least 16 ms later.
    EXPECT_EQ(ui().mainBusInputChannels(), 2);
    EXPECT_EQ(ui().mainBusOutputChannels(), 2);
    // True is the initial value. A slow step during construction would already have turned it
    // false, as in the test above.
    EXPECT_TRUE(ui().hostPlaying());
}

class Vst3EditorTest : public EditorFixture
{
protected:
    Vst3EditorTest() : EditorFixture(juce::AudioProcessor::wrapperType_VST3) {}
};

TEST_F(Vst3EditorTest, HasNoShieldAndNoControlCarriesTheAutomationProperty)
{
    openEditor();
    // The AAX closing test requires a shield to be present; under this wrapper type there must be
    // none.
    EXPECT_EQ(editor->getGestureShield(), nullptr);

    int visited = 0;
    // A std::function is used because the walk calls itself for each child, which a plain lambda
    // cannot do by its own name.
    std::function<void(juce::Component&)> visit = [&](juce::Component& c)
    {
        ++visited;
        EXPECT_FALSE(c.getProperties().contains(hvxAaxAutomation::parameterPropertyId))
            << c.getName();
        EXPECT_EQ(editor->getControlParameterIndex(c), -1) << c.getName();
        for (auto* child : c.getChildren())
            visit(*child);
    };
    visit(*editor);
    // Makes sure that the walk really went down the tree. With only the editor visited, the checks
    // inside it would pass and prove little.
    EXPECT_GT(visited, 30);
}
} // namespace

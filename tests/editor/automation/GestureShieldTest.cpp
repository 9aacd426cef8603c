/*
 * Checks the transparent shield that lies over the editor and catches automation clicks before the
 * controls see them. A fake keyboard and mouse state decides whether a click counts; if it does,
 * the shield's hit test claims the point, its mouseDown looks up the parameter of the control
 * underneath, and the editor then reports that index when asked about the shield. The state must
 * be set before a hit test, as it is read at that moment. Further cases cover which controls can
 * be found, how bad indices are reported and how the shield keeps its place on top.
 */
#include "editor/EditorFixture.h"

#include "editor/automation/AutomationEditor.h"
#include "editor/automation/AutomationKeyState.h"

namespace
{
using hvxAaxAutomation::KeyState;

// Stands in for the live keyboard and mouse while installed.
struct FakeKeyState : hvxAaxAutomation::KeyStateReader
{
    KeyState state;
    // Installs itself by address as the one reader in use, so the object must stay where it is and
    // no second one should be alive beside it. The destructor passes null, which ends the use of
    // this object before it disappears.
    FakeKeyState() { hvxAaxAutomation::setKeyStateReader(this); }
    ~FakeKeyState() override { hvxAaxAutomation::setKeyStateReader(nullptr); }
    // Hands out whatever the test stored last, so assigning to state takes effect at the next
    // read.
    KeyState read() const override { return state; }
};

// The right and middle buttons default to up, so most cases name only the four modifier keys and
// the left button, in that order.
KeyState keys(bool ctrl, bool windows, bool shift, bool alt, bool left, bool right = false,
              bool middle = false)
{
    KeyState k;
    k.ctrl = ctrl;
    k.windowsKey = windows;
    k.shift = shift;
    k.alt = alt;
    k.leftButton = left;
    k.rightButton = right;
    k.middleButton = middle;
    return k;
}

class GestureShieldTest : public EditorFixture
{
protected:
    // Runs the fixture as the AAX wrapper, the plug-in format this automation gesture belongs to.
    GestureShieldTest() : EditorFixture(juce::AudioProcessor::wrapperType_AAX) {}

    // As a member of the derived class it is installed after the base fixture is built and removed
    // before the base is destroyed, so it is in place when a test opens the editor.
    FakeKeyState fake;

    // A host shows the editor; the shield only searches visible components.
    void openShownEditor()
    {
        openEditor();
        editor->setVisible(true);
    }

    hvxAaxAutomation::Editor::GestureShield& shield()
    {
        auto* s = editor->getGestureShield();
        EXPECT_NE(s, nullptr);
        return *s;
    }

    int indexOf(const char* id) { return parameter(id).getParameterIndex(); }

    static juce::Point<int> centreOf(juce::Component& c, juce::Component& editor)
    {
        // A component's bounds are relative to its parent, so the conversion starts from the
        // parent and also works for controls nested in panels. Bounds of (10, 20, 40, 40) in a
        // parent at (100, 50) have their centre at (30, 40), which becomes (130, 90) in the
        // editor.
        return editor.getLocalPoint(c.getParentComponent(), c.getBounds().getCentre());
    }

    // The point is in the shield's coordinates, which match the editor's because the shield covers
    // its local bounds. The mods argument describes the event itself, while the keys held come
    // from the fake state; the two can disagree, which one test uses.
    juce::MouseEvent press(juce::Point<int> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto p = at.toFloat();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                &shield(), &shield(), now, p, now, 1, false);
    }
};

const juce::ModifierKeys leftClick{juce::ModifierKeys::leftButtonModifier};

TEST_F(GestureShieldTest, ModifierTableDecidesWhetherTheClickIsCaught)
{
    openShownEditor();
    const auto knob = centreOf(ui().driveKnob(), *editor);
    // The modifiers column is 1 for Ctrl with Windows and 2 when Alt is added. A missing key,
    // Shift, or another mouse button brings it to 0.
    const struct
    {
        const char* what;
        KeyState state;
        int modifiers;
    } cases[] = {
        {"plain click", keys(false, false, false, false, true), 0},
        {"ctrl only", keys(true, false, false, false, true), 0},
        {"windows only", keys(false, true, false, false, true), 0},
        {"ctrl windows", keys(true, true, false, false, true), 1},
        {"ctrl windows alt", keys(true, true, false, true, true), 2},
        {"shift ctrl windows", keys(true, true, true, false, true), 0},
        {"ctrl windows right button", keys(true, true, false, false, true, true), 0},
        {"ctrl windows middle button", keys(true, true, false, false, true, false, true), 0},
        {"ctrl windows, button up", keys(true, true, false, false, false), 1},
    };
    for (const auto& c : cases)
    {
        fake.state = c.state;
        EXPECT_EQ(hvxAaxAutomation::automationClickModifiers(), c.modifiers) << c.what;
        // Modifiers alone are not enough. In the last row they give 1, but the left button is up,
        // so nothing is caught and the controls still receive plain mouse movement.
        const bool caught = c.modifiers != 0 && c.state.leftButton;
        EXPECT_EQ(shield().hitTest(knob.x, knob.y), caught) << c.what;
        // What the framework routes the click to.
        EXPECT_EQ(editor->getComponentAt(knob) == &shield(), caught) << c.what;
    }
}

TEST_F(GestureShieldTest, CaughtClickReportsTheControlsParameterForTheWholeGesture)
{
    openShownEditor();
    fake.state = keys(true, true, false, false, true);
    const struct
    {
        juce::Component* control;
        const char* id;
    } controls[] = {{&ui().driveKnob(), ParameterIds::driveDb},
                    {&ui().amountKnob(), ParameterIds::amount},
                    {&ui().freqKnob(), ParameterIds::frequency},
                    {&ui().inputSlider(), ParameterIds::inputGain},
                    {&ui().outputSlider(), ParameterIds::outputGain},
                    {&ui().bypassButton(), ParameterIds::bypass}};
    for (const auto& c : controls)
    {
        SCOPED_TRACE(c.id);
        // Kept to show that the caught gesture leaves the control's value alone, although the 40
        // pixel upward drag below would be a turn of a knob.
        const float before = parameter(c.id).getValue();
        const auto at = centreOf(*c.control, *editor);
        // Stops here if the shield does not cover the control, since the calls below go to the
        // shield directly and would no longer reflect a real click.
        ASSERT_EQ(editor->getComponentAt(at), &shield());
        shield().mouseDown(press(at, leftClick));
        EXPECT_EQ(editor->getControlParameterIndex(shield()), indexOf(c.id));
        shield().mouseDrag(press(at + juce::Point<int>(0, -40), leftClick));
        // No button is down any more at release, hence the empty modifiers. The index must still
        // be reported afterwards.
        shield().mouseUp(press(at, {}));
        EXPECT_EQ(editor->getControlParameterIndex(shield()), indexOf(c.id));
        EXPECT_EQ(parameter(c.id).getValue(), before);
        // Only the shield answers.
        EXPECT_EQ(editor->getControlParameterIndex(*c.control), -1);
    }

    // With Alt held as well.
    fake.state = keys(true, true, false, true, true);
    // The shield still holds the bypass index from the last round of the loop, so this also shows
    // that a new press replaces the old answer.
    shield().mouseDown(press(centreOf(ui().amountKnob(), *editor), leftClick));
    EXPECT_EQ(editor->getControlParameterIndex(shield()), indexOf(ParameterIds::amount));

    // A click the event itself marks as a right click is not taken.
    shield().mouseDown(press(centreOf(ui().amountKnob(), *editor),
                             juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    // The fake state still describes a valid automation click, so the refusal comes from the
    // event's own button. The result also shows that the earlier index for the amount knob is
    // cleared and not left standing.
    EXPECT_EQ(editor->getControlParameterIndex(shield()), -1);
}

TEST_F(GestureShieldTest, ControlsInsidePanelsAndUnattachedOnesCarryTheirParameter)
{
    openShownEditor();
    const struct
    {
        juce::Component* control;
        const char* id;
    } controls[] = {{&ui().limiterButton(), ParameterIds::limiterMode},
                    {&ui().delayControl(), ParameterIds::delayMs},
                    {&ui().channelModeButton(), ParameterIds::channelMode},
                    {&ui().polarityButton(), ParameterIds::wetPolarity},
                    {&ui().filterPlacementButton(), ParameterIds::filterPlacement},
                    {&ui().hpfKnob(), ParameterIds::hpfHz},
                    {&ui().mixKnob(), ParameterIds::globalMix},
                    {&ui().lpfKnob(), ParameterIds::lpfHz}};
    // These controls sit in the advanced panel, and a closed panel would hide them from the
    // search.
    editor->advancedPanel().setAdvancedPanelOpen(true);
    fake.state = keys(true, true, false, false, true);
    for (const auto& c : controls)
    {
        SCOPED_TRACE(c.id);
        // The link from control to parameter is a property on the component holding the
        // parameter's index. It is checked separately from the lookup, so a failure tells which of
        // the two broke.
        EXPECT_EQ((int)c.control->getProperties()[hvxAaxAutomation::parameterPropertyId],
                  indexOf(c.id));
        const auto result = shield().findParameterAt(centreOf(*c.control, *editor));
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.index, indexOf(c.id));
    }
}

TEST_F(GestureShieldTest, ClicksPassWhereNoBoundEnabledControlLies)
{
    openShownEditor();
    fake.state = keys(true, true, false, false, true);

    // The pedal's background.
    EXPECT_FALSE(shield().hitTest(10, 500));

    // A disabled control.
    ui().driveKnob().setEnabled(false);
    const auto knob = centreOf(ui().driveKnob(), *editor);
    EXPECT_FALSE(shield().hitTest(knob.x, knob.y));
    // Enabling the knob again brings the hit back, which proves that the disabled state was the
    // reason for the miss and not the position.
    ui().driveKnob().setEnabled(true);
    EXPECT_TRUE(shield().hitTest(knob.x, knob.y));

    // A text field, even one that carries the property.
    juce::TextEditor field;
    // Index 0 is in range, so the miss at (20, 450), inside the field's bounds, can only come from
    // it being a text field.
    field.getProperties().set(hvxAaxAutomation::parameterPropertyId, 0);
    editor->addAndMakeVisible(field);
    field.setBounds(0, 440, 100, 30);
    EXPECT_FALSE(shield().hitTest(20, 450));

    // While a framework modal component is open.
    juce::Component modal;
    modal.setSize(10, 10);
    // The component is not a child of the editor; being modal is enough to hold the shield back.
    // False means it does not take the keyboard focus.
    modal.enterModalState(false);
    EXPECT_FALSE(shield().hitTest(knob.x, knob.y));
    modal.exitModalState(0);
    EXPECT_TRUE(shield().hitTest(knob.x, knob.y));
    editor->removeChildComponent(&field);
}

TEST_F(GestureShieldTest, UnusableIndicesAreCaughtWithMinusOne)
{
    openShownEditor();
    fake.state = keys(true, true, false, false, true);
    juce::Component marked;
    editor->addAndMakeVisible(marked);
    marked.setBounds(0, 440, 40, 40);
    // One index lies beyond the parameter list and one is negative. The point (20, 460) is inside
    // the marked area, which spans 0 to 40 across and 440 to 480 down.
    for (int index : {999, -5})
    {
        marked.getProperties().set(hvxAaxAutomation::parameterPropertyId, index);
        const auto result = shield().findParameterAt({20, 460});
        // Found and index are separate answers: the click is still claimed, while -1 says that no
        // parameter belongs to it.
        EXPECT_TRUE(result.found) << index;
        EXPECT_EQ(result.index, -1) << index;
    }
    editor->removeChildComponent(&marked);
}

TEST_F(GestureShieldTest, StaysOnTopAndCoversTheEditor)
{
    openShownEditor();
    EXPECT_EQ(editor->getChildren().getLast(), &shield());
    EXPECT_EQ(shield().getBounds(), editor->getLocalBounds());

    juce::Component added;
    editor->addAndMakeVisible(added);
    // A newly added child would normally become the last one and so lie on top; the editor has to
    // move the shield back above it.
    EXPECT_EQ(editor->getChildren().getLast(), &shield());
    set(ParameterIds::bypass, 1.0f);
    editor->timerCallback();
    editor->infoPanelView().toggleInfoPanel();
    // Showing the bypass dim and the info panel changes the layers as well, and the shield must
    // come out on top each time.
    EXPECT_EQ(editor->getChildren().getLast(), &shield());

    editor->setSize(600, 300);
    EXPECT_EQ(shield().getBounds(), juce::Rectangle<int>(0, 0, 600, 300));
    editor->removeChildComponent(&added);
    // If the shield took the keyboard focus, a click on it would draw keys away from the component
    // that had them.
    EXPECT_FALSE(shield().getWantsKeyboardFocus());
}

TEST(AutomationKeyState, ThisPlatformNeverReportsTheWindowsKey)
{
    // No fake is installed here, so this goes through the real reader. An automation click needs
    // the Windows key, so with that never reported the modifiers stay 0 whatever else is held.
    EXPECT_FALSE(hvxAaxAutomation::readKeyState().windowsKey);
    EXPECT_EQ(hvxAaxAutomation::automationClickModifiers(), 0);
}
} // namespace

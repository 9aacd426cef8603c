/*
 * Closes the editor in the middle of a user action and checks what the host is told and which
 * objects are gone afterwards. The delay tests listen on the parameter from fixture construction
 * to destruction, so events sent while closeEditor() tears the editor down are still logged. The
 * drag test opens, presses and closes once per row of draggableControls, with a fresh counter on
 * the processor. The AAX test observes the order of destruction from inside a component listener.
 */
#include "DraggableControls.h"
#include "EditorFixture.h"

namespace
{
// Every host gesture and value change of one parameter, in order.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    juce::StringArray events;
    void parameterValueChanged(int, float) override { events.add("value"); }
    void parameterGestureChanged(int, bool starting) override
    {
        events.add(starting ? "begin" : "end");
    }
    juce::String text() const { return events.joinIntoString(" "); }
};

class EditorClosingTest : public EditorFixture
{
protected:
    GestureLog log;

    EditorClosingTest() { parameter(ParameterIds::delayMs).addListener(&log); }
    // The log is destroyed before the base fixture, so it has to be unregistered here, while the
    // parameter can still be reached.
    ~EditorClosingTest() override { parameter(ParameterIds::delayMs).removeListener(&log); }

    juce::MouseEvent at(juce::Component& c, int y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> p(30.0f, (float)y);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c,
                                &c, now, p, now, 1, false);
    }
};

TEST_F(EditorClosingTest, ClosingDuringADelayDragEndsTheHostGesture)
{
    openEditor();
    auto& control = ui().delayControl();
    control.mouseDown(at(control, 16));
    // From y = 16 to y = -60 the pointer rises 76 pixels and leaves the control at the top. No
    // mouseUp follows, so ending the gesture is left to the closing.
    control.mouseDrag(at(control, -60));
    ASSERT_TRUE(control.dragging);
    closeEditor();
    EXPECT_TRUE(log.text().startsWith("begin value")) << log.text();
    EXPECT_TRUE(log.text().endsWith("end")) << log.text();
    // indexOf() finds the first match, so this holds only if there is a single end with nothing
    // logged after it.
    EXPECT_EQ(log.events.indexOf("end"), log.events.size() - 1);
}

TEST_F(EditorClosingTest, ClosingWithAnOpenWheelGestureEndsIt)
{
    openEditor();
    auto& control = ui().delayControl();
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.25f;
    control.mouseWheelMove(at(control, 16), wheel);
    ASSERT_TRUE(control.wheelGestureOpen);
    closeEditor();
    // The exact text also shows that the wheel step sent one value and that the end came from
    // closing.
    EXPECT_EQ(log.text(), "begin value end");
}

TEST_F(EditorClosingTest, ClosingWithoutAGestureSendsNone)
{
    openEditor();
    closeEditor();
    EXPECT_EQ(log.text(), "");
}

TEST_F(EditorClosingTest, ClosingWithADialogOpenDeletesItsHost)
{
    openEditor();
    juce::Component::SafePointer<juce::Component> host = ui().pushModal();
    ASSERT_NE(host, nullptr);
    closeEditor();
    // A SafePointer turns null when its component is deleted.
    EXPECT_EQ(host, nullptr);
}

// Closing the window while the user still holds a control: the host sees the
// gesture that the press began end exactly once, and no other gesture.
TEST_F(EditorClosingTest, ClosingDuringAnyDragEndsThatGestureOnce)
{
    for (const auto& row : draggableControls)
    {
        SCOPED_TRACE(row.parameterId);
        HostGestureCounter host(parameter(row.parameterId).getParameterIndex());
        processor->addListener(&host);
        openEditor();
        pressAndDrag(ui(), row);
        // Checked before closing as well, so that an end sent too early is not mistaken for one
        // sent by closeEditor().
        EXPECT_EQ(host.begins.load(), 1);
        EXPECT_EQ(host.ends.load(), 0);
        closeEditor();
        processor->removeListener(&host);
        EXPECT_EQ(host.begins.load(), 1);
        EXPECT_EQ(host.ends.load(), 1);
        EXPECT_EQ(host.others.load(), 0);
    }
}

class AaxEditorClosingTest : public EditorFixture
{
protected:
    AaxEditorClosingTest() : EditorFixture(juce::AudioProcessor::wrapperType_AAX) {}
};

// Watches a control go and notes whether the shield was still there then.
struct ShieldWatcher : juce::ComponentListener
{
    hvxAaxAutomation::Editor* editor = nullptr;
    bool sawControlGo = false;
    // Starts as true so that a callback that never ran cannot pass for a shield that is gone.
    bool shieldPresent = true;
    void componentBeingDeleted(juce::Component&) override
    {
        sawControlGo = true;
        shieldPresent = editor->getGestureShield() != nullptr;
    }
};

TEST_F(AaxEditorClosingTest, TheShieldGoesBeforeTheControls)
{
    openEditor();
    ASSERT_NE(editor->getGestureShield(), nullptr);
    ShieldWatcher watcher;
    watcher.editor = editor.get();
    ui().driveKnob().addComponentListener(&watcher);
    closeEditor();
    EXPECT_TRUE(watcher.sawControlGo);
    EXPECT_FALSE(watcher.shieldPresent);
}
} // namespace

// A host that hides the window without closing it, by hiding the window
// itself or a component around it: nothing the user held stays touched.

#include "DraggableControls.h"
#include "EditorFixture.h"

namespace
{
class EditorHidingTest : public EditorFixture
{
protected:
    // The host's window on the screen, and the view in it that holds ours
    // (a tab, say, that the host hides while another one shows).
    juce::Component hostWindow, hostView;

    void openInHostView()
    {
        openEditor();
        hostView.setSize(editor->getWidth(), editor->getHeight());
        hostView.addAndMakeVisible(*editor);
        hostWindow.setSize(editor->getWidth(), editor->getHeight());
        hostWindow.addAndMakeVisible(hostView);
        hostWindow.addToDesktop(0);
        hostWindow.setVisible(true);
        ASSERT_TRUE(editor->isShowing());
    }
};

// One wheel step on the delay control, whose gesture stays open until the
// wheel has rested.
void wheelStep(VyrEditorTestAccess& ui)
{
    ui.editor.advancedPanel().setAdvancedPanelOpen(true);
    auto& control = ui.delayControl();
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.25f;
    const auto centre = control.getLocalBounds().getCentre().toFloat();
    control.mouseWheelMove(leftButtonAt(control, centre, false), wheel);
    ASSERT_TRUE(control.wheelGestureOpen);
}

void releaseMouse(VyrEditorTestAccess& ui, const DraggableControl& row)
{
    auto& control = row.control(ui);
    const auto centre = control.getLocalBounds().getCentre().toFloat();
    control.mouseUp(leftButtonAt(control, centre.translated(0.0f, -40.0f), true));
}

TEST_F(EditorHidingTest, HidingEndsEveryOpenGestureOnce)
{
    struct Case
    {
        const DraggableControl& row;
        bool wheel;
    };
    std::vector<Case> cases;
    for (const auto& row : draggableControls)
        cases.push_back({row, false});
    const auto& delay = draggableControls[std::size(draggableControls) - 1];
    ASSERT_STREQ(delay.parameterId, ParameterIds::delayMs);
    cases.push_back({delay, true});

    for (const bool hideParent : {false, true})
        for (const auto& [row, wheel] : cases)
        {
            SCOPED_TRACE(juce::String(hideParent ? "host view hidden, " : "window hidden, ") +
                         (wheel ? "wheel step on " : "drag of ") + row.parameterId);
            HostGestureCounter host(parameter(row.parameterId).getParameterIndex());
            processor->addListener(&host);
            openInHostView();
            if (wheel)
                wheelStep(ui());
            else
                pressAndDrag(ui(), row);
            EXPECT_EQ(host.begins.load(), 1);
            EXPECT_EQ(host.ends.load(), 0);

            auto& hidden = hideParent ? hostView : static_cast<juce::Component&>(*editor);
            hidden.setVisible(false);
            ASSERT_FALSE(editor->isShowing());
            EXPECT_EQ(host.ends.load(), 1);

            // The button let go once the window is back ends nothing more.
            hidden.setVisible(true);
            ASSERT_TRUE(editor->isShowing());
            if (!wheel)
                releaseMouse(ui(), row);
            closeEditor();
            processor->removeListener(&host);
            EXPECT_EQ(host.begins.load(), 1);
            EXPECT_EQ(host.ends.load(), 1);
            EXPECT_EQ(host.others.load(), 0);
        }
}

TEST_F(EditorHidingTest, HidingWithoutAGestureSendsNone)
{
    HostGestureCounter host(parameter(ParameterIds::delayMs).getParameterIndex());
    processor->addListener(&host);
    openInHostView();
    editor->setVisible(false);
    hostView.setVisible(false);
    closeEditor();
    processor->removeListener(&host);
    EXPECT_EQ(host.begins.load() + host.ends.load() + host.others.load(), 0);
}
} // namespace

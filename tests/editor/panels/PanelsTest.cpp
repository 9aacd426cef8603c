/*
 * Drives the editor's advanced panel, info panel, bypass dimming and outside-click handling
 * through a shared fixture, whose access object reaches the editor's inner parts. Mouse presses
 * are built by hand and given straight to a mouseDown handler, so the panel tests need no window.
 * An outside click takes two steps: the handler decides at once and posts the close, and the panel
 * goes when the message queue runs. That is why these tests pump messages between a press and the
 * check that follows it. The keyboard focus test is the exception: it needs a real display and
 * skips itself without one.
 */
#include "editor/ControlsFixture.h"

namespace
{
using EditorPanelsTest = ControlsFixture;

// The fallback for an unset variable is an empty string, so a variable that is missing and one
// that is set but empty both count as no display.
bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

// A left-button press on a component, at a point in its own coordinates.
juce::MouseEvent pressOn(juce::Component& component, juce::Point<float> local)
{
    // The event needs a real input source even though no mouse moves, so the desktop's main one is
    // borrowed.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The component is passed as both the receiver and the originator of the event, which lets a
    // handler tell where the press landed even when it arrives through the global listener. Event
    // time and press time are the same, as are the two positions: one click, not dragged.
    return juce::MouseEvent(
        source, local, juce::ModifierKeys::leftButtonModifier,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, local, now, 1, false);
}

TEST_F(EditorPanelsTest, PlusAndIToggleTheAdvancedPanel)
{
    auto& plus = access.advancedToggle();
    click(plus);
    EXPECT_TRUE(access.advancedPanel().isVisible());
    EXPECT_TRUE(plus.getToggleState());
    EXPECT_EQ(plus.getButtonText(), "-");
    click(plus);
    EXPECT_FALSE(access.advancedPanel().isVisible());
    EXPECT_EQ(plus.getButtonText(), "+");

    // The panel starts closed here, so the first key press opens it and the second closes it. The
    // button's state and text are checked too, because the key has to keep them in step with the
    // panel.
    for (const bool open : {true, false})
    {
        access.keyListener().keyPressed(juce::KeyPress('i', {}, 'i'), editor.get());
        EXPECT_EQ(access.advancedPanel().isVisible(), open);
        EXPECT_EQ(plus.getToggleState(), open);
        EXPECT_EQ(plus.getButtonText(), open ? "-" : "+");
    }
}

TEST_F(EditorPanelsTest, OpeningTheAdvancedPanelShowsTheCurrentParameters)
{
    set("limiterButton", 2.0f);
    set("channelMode", 1.0f);
    // The parameters were changed while the panel was closed, so the texts below have to be
    // brought up to date by the opening itself: limiter value 2 reads AGGRO, channel mode 1 reads
    // DUAL MONO.
    editor->advancedPanel().setAdvancedPanelOpen(true);
    EXPECT_EQ(access.limiter().getButtonText(), "AGGRO");
    EXPECT_EQ(access.channelMode().getButtonText(), "DUAL MONO");
}

TEST_F(EditorPanelsTest, InfoPanelRegistersTheGlobalListenerOnlyWhileOpen)
{
    EXPECT_FALSE(access.globalMouseCloserActive());
    editor->infoPanelView().toggleInfoPanel();
    EXPECT_TRUE(access.infoPanel().isVisible());
    EXPECT_TRUE(access.globalMouseCloserActive());
    editor->infoPanelView().toggleInfoPanel();
    EXPECT_FALSE(access.infoPanel().isVisible());
    EXPECT_FALSE(access.globalMouseCloserActive());
}

TEST_F(EditorPanelsTest, OpeningTheInfoPanelWhileBypassedRestartsTheDimming)
{
    set("bypassOn", 1.0f);
    editor->refreshParameterControls();
    auto& dim = access.bypassDim();
    const auto start = juce::Time::getMillisecondCounter();
    // Moves the fade on by hand instead of waiting. The clock was read after the refresh, so the
    // tick lies at least 400 ms past a fade started there.
    dim.tick(start + 400);
    // 0.72 x 255 is 183.6, so a stored byte of 183 or 184 reads back as about 0.718 or 0.722; an
    // exact comparison would fail.
    ASSERT_NEAR(dim.getAlpha(), 0.72f, 0.01f); // alpha is kept in a byte

    editor->infoPanelView().toggleInfoPanel();
    EXPECT_EQ(dim.getMode(), EphemeralOverlay::Mode::persistent);
    // The dimming starts from zero again while keeping its target, so it fades in anew instead of
    // staying at the 0.72 it had reached.
    EXPECT_FLOAT_EQ(dim.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(dim.getTargetAlpha(), 0.72f);
}

TEST_F(EditorPanelsTest, TheOutsideClickRule)
{
    struct Row
    {
        const char* name;
        // A function instead of a finished event, so that each press is built when its row runs,
        // after the panel has been opened, and carries the time of that moment.
        std::function<juce::MouseEvent()> press;
        // Chooses the route: true hands the press to the listener that sees clicks on any
        // component, false to the editor's own mouseDown.
        bool viaGlobalListener;
        bool closes;
    };
    const std::vector<Row> rows{
        {"background",
         [this] {
             return pressOn(*editor, {300.0f, 500.0f});
         },
         false, true},
        {"background, global",
         [this] {
             return pressOn(*editor, {320.0f, 480.0f});
         },
         true, true},
        {"another control",
         [this] {
             return pressOn(access.slotB(), {5.0f, 5.0f});
         },
         true, true},
        {"inside the panel",
         [this] {
             return pressOn(access.infoPanel(), {20.0f, 20.0f});
         },
         true, false},
        {"a panel button",
         [this] {
             return pressOn(access.manual(), {4.0f, 4.0f});
         },
         true, false},
        {"the hit area",
         [this] {
             return pressOn(access.infoHitbox(), {10.0f, 10.0f});
         },
         true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        editor->infoPanelView().toggleInfoPanel();
        ASSERT_TRUE(access.infoPanel().isVisible());
        const auto press = row.press();
        if (row.viaGlobalListener)
            access.globalMouseCloser().mouseDown(press);
        else
            editor->mouseDown(press);
        // Never inside the mouse event itself.
        EXPECT_TRUE(access.infoPanel().isVisible());
        // Runs the posted close. For a closing row the panel is still visible before this line and
        // hidden after it.
        pumpMessages(0);
        EXPECT_EQ(access.infoPanel().isVisible(), !row.closes);
        EXPECT_EQ(access.globalMouseCloserActive(), !row.closes);
        // The toggle at the top of the loop has to open the panel for the next row, so a row that
        // left it open closes it here.
        if (access.infoPanel().isVisible())
            editor->infoPanelView().toggleInfoPanel();
    }
}

TEST_F(EditorPanelsTest, ADialogBlocksTheOutsideClick)
{
    editor->infoPanelView().toggleInfoPanel();
    auto dialog = std::make_unique<juce::Component>();
    // Taken before the move, because the stack owns the dialog afterwards and the test still needs
    // the pointer to remove it.
    auto* host = dialog.get();
    editor->modalStack().pushModal(std::move(dialog));
    ASSERT_EQ(access.modalCount(), 1);
    // The same point closes the panel in the background row above; here the open dialog is the one
    // difference.
    editor->mouseDown(pressOn(*editor, {300.0f, 500.0f}));
    pumpMessages(0);
    EXPECT_TRUE(access.infoPanel().isVisible());
    editor->modalStack().removeModal(host);
}

TEST_F(EditorPanelsTest, AClickSeenTwiceClosesOnce)
{
    editor->infoPanelView().toggleInfoPanel();
    const auto press = pressOn(*editor, {300.0f, 500.0f});
    // The second argument is the time in milliseconds. The same press at 5000 is accepted once and
    // then refused as a repeat, while 5001 is enough to make it a new click.
    EXPECT_TRUE(access.handleOutsideClick(press, 5000));
    EXPECT_FALSE(access.handleOutsideClick(press, 5000));
    // The same place a moment later is a new click.
    EXPECT_TRUE(access.handleOutsideClick(press, 5001));

    // Both deliveries of one real click, then the posted closes.
    pumpMessages(0);
    // Two clicks were accepted above, so more than one close may be waiting. A posted close that
    // merely toggled the panel would open it again on the second run.
    EXPECT_FALSE(access.infoPanel().isVisible());
    editor->infoPanelView().toggleInfoPanel();
    editor->mouseDown(press);
    access.globalMouseCloser().mouseDown(press);
    pumpMessages(0);
    EXPECT_FALSE(access.infoPanel().isVisible());
}

TEST_F(EditorPanelsTest, APostedCloseFindingThePanelHiddenDoesNotReopenIt)
{
    editor->infoPanelView().toggleInfoPanel();
    editor->mouseDown(pressOn(*editor, {300.0f, 500.0f}));
    editor->infoPanelView().toggleInfoPanel(); // closed by other means before the post runs
    // The close posted by the press runs now, with the panel already hidden. It has to look at the
    // panel's state at this moment, not at the state when the click came.
    pumpMessages(0);
    EXPECT_FALSE(access.infoPanel().isVisible());
}

TEST_F(EditorPanelsTest, ABackgroundClickGivesTheEditorKeyboardFocus)
{
    if (!haveDisplay())
        GTEST_SKIP() << "keyboard focus needs a window";
    editor->addToDesktop(0);
    editor->setVisible(true);
    juce::TextEditor elsewhere;
    elsewhere.setBounds(0, 0, 50, 20);
    elsewhere.addToDesktop(0);
    elsewhere.setVisible(true);
    // The focus is first put in another window, since otherwise the editor could already have it
    // and the click would prove nothing.
    if (!takeFocus(elsewhere))
        GTEST_SKIP() << "the window was never given the keyboard focus";
    ASSERT_FALSE(editor->hasKeyboardFocus(true));

    editor->mouseDown(pressOn(*editor, {300.0f, 500.0f}));
    // The window manager hands the window the focus it asked for.
    EXPECT_TRUE(runMessageLoopUntil([this] { return editor->hasKeyboardFocus(true); }));
    elsewhere.removeFromDesktop();
    editor->removeFromDesktop();
}
} // namespace

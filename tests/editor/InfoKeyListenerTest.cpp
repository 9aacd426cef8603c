/*
 * Feeds key presses straight to the editor's key listener and checks both answers it gives: the
 * return value, true when the key was used, and the effect on slots, bypass, presets and panels.
 * Most cases need no window, because the listener is called directly with the component the key
 * came from. The others cover when keys must pass through: shortcuts switched off, a dialog open,
 * a text field holding the focus, or the editor already destroyed.
 */
#include "editor/InfoKeyListener.h"
#include "ControlsFixture.h"

namespace
{
using InfoKeyListenerTest = ControlsFixture;

// The character serves as both key code and text, with no modifier set. An upper-case letter
// therefore arrives as code 65 for 'A' without a shift flag, and 'a' as 97.
juce::KeyPress letter(char c)
{
    return juce::KeyPress((int)c, juce::ModifierKeys(), (juce::juce_wchar)c);
}

// The text character is 0 because an arrow key types nothing; only the key code and the shift flag
// identify the press.
juce::KeyPress shiftArrow(int keyCode)
{
    return juce::KeyPress(keyCode, juce::ModifierKeys::shiftModifier, 0);
}

bool haveDisplay()
{
    // An unset variable falls back to the empty default, so unset and empty both count as no
    // display.
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

TEST_F(InfoKeyListenerTest, LettersRunTheirCommandsInEitherCase)
{
    auto& keys = access.keyListener();

    EXPECT_TRUE(keys.keyPressed(letter('i'), editor.get()));
    EXPECT_TRUE(access.advancedPanel().isVisible());
    EXPECT_TRUE(keys.keyPressed(letter('I'), editor.get()));
    EXPECT_FALSE(access.advancedPanel().isVisible());

    // The key toggles between the slots, so the lower-case press leaves slot A and the upper-case
    // press returns to it. The copy check further down relies on A being active again.
    EXPECT_TRUE(keys.keyPressed(letter('a'), editor.get()));
    EXPECT_FALSE(processor->isSlotAActive());
    EXPECT_TRUE(keys.keyPressed(letter('A'), editor.get()));
    EXPECT_TRUE(processor->isSlotAActive());

    auto& bypass = parameter("bypassOn");
    EXPECT_TRUE(keys.keyPressed(letter('b'), editor.get()));
    EXPECT_EQ(bypass.getValue(), 1.0f);
    EXPECT_TRUE(keys.keyPressed(letter('B'), editor.get()));
    EXPECT_EQ(bypass.getValue(), 0.0f);

    set("vyrDriveDb", 9.0f);
    // Copies the active slot A over the other one, so the 9 dB just set must turn up in the stored
    // values of slot index 1.
    EXPECT_TRUE(keys.keyPressed(letter('c'), editor.get()));
    EXPECT_FLOAT_EQ(storedValue(1, "vyrDriveDb"), 9.0f);
}

TEST_F(InfoKeyListenerTest, PTogglesThePresetBrowser)
{
    auto& keys = access.keyListener();
    EXPECT_TRUE(keys.keyPressed(letter('p'), editor.get()));
    EXPECT_NE(access.presetCallout(), nullptr);
    EXPECT_TRUE(keys.keyPressed(letter('P'), editor.get()));
    EXPECT_EQ(access.presetCallout(), nullptr);
    // The browser is already reported as closed, but a dismissed call-out box deletes itself
    // through the message queue, which has to run for that.
    pumpMessages(300);
}

TEST_F(InfoKeyListenerTest, ShiftArrowsStepPresetsAndPlainArrowsPassOn)
{
    auto& keys = access.keyListener();
    const auto first = processor->getSlotPresetName(0);

    // Without shift the arrow is refused, which leaves it for other components to use, and the
    // preset stays put.
    EXPECT_FALSE(keys.keyPressed(juce::KeyPress(juce::KeyPress::rightKey), editor.get()));
    EXPECT_EQ(processor->getSlotPresetName(0), first);

    EXPECT_TRUE(keys.keyPressed(shiftArrow(juce::KeyPress::rightKey), editor.get()));
    EXPECT_NE(processor->getSlotPresetName(0), first);
    // A step made by key flashes the same button that a mouse user would have clicked.
    EXPECT_EQ(access.buttonFlash().getBounds(), access.nextPreset().getBounds());

    EXPECT_TRUE(keys.keyPressed(shiftArrow(juce::KeyPress::leftKey), editor.get()));
    EXPECT_EQ(processor->getSlotPresetName(0), first);

    EXPECT_FALSE(keys.keyPressed(letter('x'), editor.get()));
    EXPECT_FALSE(keys.keyPressed(shiftArrow(juce::KeyPress::upKey), editor.get()));
}

TEST_F(InfoKeyListenerTest, ShortcutsOffLetEveryKeyPass)
{
    click(access.shortcuts());
    ASSERT_FALSE(processor->areShortcutsEnabled());
    auto& keys = access.keyListener();
    for (const auto& key : {letter('i'), letter('A'), letter('b'), letter('C'), letter('p'),
                            shiftArrow(juce::KeyPress::rightKey)})
        EXPECT_FALSE(keys.keyPressed(key, editor.get())) << key.getTextDescription();
    // A false return alone would not show that no command ran, so the state each key would have
    // changed is checked too.
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_EQ(parameter("bypassOn").getValue(), 0.0f);
    EXPECT_FALSE(access.advancedPanel().isVisible());

    click(access.shortcuts());
    EXPECT_TRUE(keys.keyPressed(letter('a'), editor.get()));
    EXPECT_FALSE(processor->isSlotAActive());
}

TEST_F(InfoKeyListenerTest, NothingHappensWhileADialogIsOpenWhateverHasTheFocus)
{
    // The save dialog: a key typed at it must not act on the plug-in behind.
    editor->presetBar().showSavePresetDialog();
    // Without an open dialog the refusals below would be tested under the wrong condition, so the
    // test stops here.
    ASSERT_GT(access.modalCount(), 0);
    auto& keys = access.keyListener();
    for (const auto& key : {letter('a'), letter('B'), letter('c'), letter('i'), letter('p'),
                            shiftArrow(juce::KeyPress::leftKey)})
        EXPECT_FALSE(keys.keyPressed(key, editor.get())) << key.getTextDescription();
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_EQ(parameter("bypassOn").getValue(), 0.0f);
    EXPECT_FALSE(access.advancedPanel().isVisible());
    EXPECT_EQ(access.presetCallout(), nullptr);

    // Cancelled, the dialog goes after its fade; then keys work again.
    ASSERT_TRUE(access.cancelTopDialog());
    EXPECT_TRUE(keys.keyPressed(letter('b'), editor.get()));
}

TEST_F(InfoKeyListenerTest, ATextFieldWithTheFocusKeepsItsLetters)
{
    if (!haveDisplay())
        GTEST_SKIP() << "keyboard focus needs a window";

    // Keyboard focus belongs to a native window, so the editor needs one of its own before the
    // field can receive it.
    editor->addToDesktop(0);
    editor->setVisible(true);
    juce::TextEditor field;
    field.setBounds(10, 400, 200, 24);
    editor->addAndMakeVisible(field);
    // The window manager decides who gets the focus. A refusal says nothing about the listener, so
    // the test is skipped and not failed.
    if (!takeFocus(field))
        GTEST_SKIP() << "the window was never given the keyboard focus";

    auto& keys = access.keyListener();
    EXPECT_FALSE(keys.keyPressed(letter('a'), &field));
    EXPECT_FALSE(keys.keyPressed(letter('b'), &field));
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_EQ(parameter("bypassOn").getValue(), 0.0f);

    // Focus back on the editor: the same key is a shortcut again.
    ASSERT_TRUE(takeFocus(*editor));
    EXPECT_TRUE(keys.keyPressed(letter('a'), editor.get()));
    EXPECT_FALSE(processor->isSlotAActive());
    // The field is a local object, so it leaves the editor before it goes out of scope.
    editor->removeChildComponent(&field);
    editor->removeFromDesktop();
}

TEST_F(InfoKeyListenerTest, AKeyAfterTheEditorIsGoneIsNotUsed)
{
    // The listener is built on the editor and then outlives it. The press must be answered with
    // false, without reaching for the destroyed editor, and with a null originating component.
    InfoKeyListener orphan(editor.get());
    editor.reset();
    EXPECT_FALSE(orphan.keyPressed(letter('a'), nullptr));
}
} // namespace

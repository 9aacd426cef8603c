// The editor's stack of dialog hosts: nesting, fades, removal and the bypass
// dimming that steps aside while a dialog is open.

#include "editor/PresetEditorFixture.h"

#include <thread>

namespace
{
using ModalStack = PresetEditorFixture;

TEST_F(ModalStack, PushedDialogCoversTheEditorOnTop)
{
    editor->presetBar().loadPreset("User/Missing");
    ASSERT_EQ(access.modalCount(), 1);
    auto* host = topDialog();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(access.topModal(), host);
    EXPECT_EQ(host->getBounds(), editor->getLocalBounds());
    EXPECT_EQ(editor->getChildComponent(editor->getNumChildComponents() - 1), host);
}

TEST_F(ModalStack, ClosingHostStaysTopUntilItsFadeEnds)
{
    editor->presetBar().loadPreset("User/Missing");
    auto* host = topDialog();
    click(topConfirm()->confirmButton);
    EXPECT_TRUE(host->closing);
    EXPECT_EQ(access.modalCount(), 1);
    EXPECT_EQ(access.topModal(), host);

    // A flash during the fade keeps the dialog above it.
    editor->presetBar().loadPreset("Factory/Default");
    EXPECT_EQ(editor->getChildComponent(editor->getNumChildComponents() - 1), host);

    host->step(host->fadeStartMs + 125.0);
    EXPECT_EQ(access.modalCount(), 1);
    host->step(host->fadeStartMs + 250.0);
    EXPECT_EQ(access.modalCount(), 0);
    EXPECT_EQ(access.topModal(), nullptr);
    EXPECT_EQ(editor->getIndexOfChildComponent(host), -1);
}

TEST_F(ModalStack, DialogOpenedFromAResultIsPushedWhileTheFirstFades)
{
    writePreset("User/Mine");
    editor->presetBar().showSavePresetDialog();
    auto* nameHost = topDialog();
    saveAs("Mine");

    EXPECT_EQ(access.modalCount(), 2);
    EXPECT_TRUE(nameHost->closing);
    auto* question = topDialog();
    EXPECT_NE(question, nameHost);
    EXPECT_EQ(access.topModal(), question);
    EXPECT_EQ(topTitle(), "Overwrite Preset");

    nameHost->step(nameHost->fadeStartMs + 250.0);
    EXPECT_EQ(access.modalCount(), 1);
    EXPECT_EQ(access.topModal(), question);
    EXPECT_EQ(question->getBounds(), editor->getLocalBounds());
}

TEST_F(ModalStack, RemovingSomethingNeverPushedOrNothingChangesNothing)
{
    editor->presetBar().loadPreset("User/Missing");
    juce::Component stranger;
    editor->modalStack().removeModal(&stranger);
    editor->modalStack().removeModal(nullptr);
    editor->modalStack().closeModal(nullptr);
    EXPECT_EQ(access.modalCount(), 1);
}

TEST_F(ModalStack, PlainComponentIsRemovedAtOnceWithoutAFade)
{
    auto plain = std::make_unique<juce::Component>();
    juce::Component::SafePointer<juce::Component> watch(plain.get());
    editor->modalStack().pushModal(std::move(plain));
    ASSERT_EQ(access.modalCount(), 1);
    EXPECT_EQ(access.topModal(), watch.getComponent());

    editor->modalStack().closeModal(watch.getComponent());
    EXPECT_EQ(watch, nullptr);
    EXPECT_EQ(access.modalCount(), 0);
}

TEST_F(ModalStack, CloseFromAnotherThreadFadesOnTheMessageThread)
{
    editor->presetBar().loadPreset("User/Missing");
    auto* host = topDialog();
    std::thread([this, host] { editor->modalStack().closeModal(host); }).join();
    EXPECT_FALSE(host->closing);
    pumpMessages();
    EXPECT_TRUE(host->closing);
    EXPECT_EQ(access.modalCount(), 1);
}

TEST_F(ModalStack, BypassDimmingStepsAsideWhileADialogIsOpen)
{
    set("bypassOn", 1.0f);
    editor->refreshParameterControls();
    auto& dim = access.bypassDimOverlay();
    ASSERT_TRUE(dim.isVisible());

    editor->presetBar().loadPreset("User/Missing");
    EXPECT_FALSE(dim.isVisible());

    // Still hidden during the dialog's fade, and back once it has gone.
    auto* host = topDialog();
    click(topConfirm()->confirmButton);
    host->step(host->fadeStartMs + 125.0);
    EXPECT_FALSE(dim.isVisible());
    host->step(host->fadeStartMs + 250.0);
    EXPECT_TRUE(dim.isVisible());
    EXPECT_EQ(dim.getMode(), EphemeralOverlay::Mode::persistent);
    EXPECT_FLOAT_EQ(dim.getTargetAlpha(), 0.72f);
    EXPECT_EQ(dim.getPhaseStartAlpha(), 0.0f);

    // Not bypassed: closing the last dialog leaves the body undimmed.
    set("bypassOn", 0.0f);
    editor->refreshParameterControls();
    editor->presetBar().loadPreset("User/Missing");
    host = topDialog();
    click(topConfirm()->confirmButton);
    host->step(host->fadeStartMs + 250.0);
    EXPECT_NE(dim.getMode(), EphemeralOverlay::Mode::persistent);
}

TEST_F(ModalStack, NameFieldKeepsTheFocusWhileTheStackChangesBelowIt)
{
    if (!showInFocusedWindow())
        GTEST_SKIP() << "needs an X display that gives the window the focus";

    // A message dialog fading out below a name dialog opened meanwhile.
    editor->presetBar().loadPreset("User/Missing");
    auto* below = topDialog();
    click(topConfirm()->confirmButton);
    editor->presetBar().showSavePresetDialog();
    auto& field = topNameDialog()->textEditor;
    ASSERT_TRUE(field.hasKeyboardFocus(false));

    below->step(below->fadeStartMs + 250.0);
    EXPECT_EQ(access.modalCount(), 1);
    EXPECT_TRUE(field.hasKeyboardFocus(false));

    // A load's flash keeps the dialog on top without taking the field's focus.
    editor->presetBar().loadPreset("Factory/Default");
    EXPECT_TRUE(field.hasKeyboardFocus(false));
    EXPECT_EQ(editor->getChildComponent(editor->getNumChildComponents() - 1), topDialog());

    // Host automation of the bypass re-stacks the layers while the user types.
    for (const float bypass : {1.0f, 0.0f})
    {
        set("bypassOn", bypass);
        editor->refreshParameterControls();
        EXPECT_TRUE(field.hasKeyboardFocus(false)) << "bypass " << bypass;
    }

    editor->removeFromDesktop();
}

TEST_F(ModalStack, FocusHandedToTheEditorGoesOnToTheOpenDialog)
{
    if (!showInFocusedWindow())
        GTEST_SKIP() << "needs an X display that gives the window the focus";

    // What the framework does when the window gets the focus back: the
    // editor itself takes it.
    editor->presetBar().showSavePresetDialog();
    auto& field = topNameDialog()->textEditor;
    editor->grabKeyboardFocus();
    EXPECT_TRUE(field.hasKeyboardFocus(false));

    // A question without a field: its host takes the keys (Return, Escape).
    click(topNameDialog()->cancelButton);
    finishFades();
    editor->presetBar().loadPreset("User/Missing");
    editor->grabKeyboardFocus();
    EXPECT_TRUE(topDialog()->hasKeyboardFocus(false));

    // Without a dialog the editor keeps it.
    click(topConfirm()->confirmButton);
    finishFades();
    editor->grabKeyboardFocus();
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    editor->removeFromDesktop();
}

TEST_F(ModalStack, ClosingTheEditorWithADialogOpenAnswersNothing)
{
    writePreset("User/Mine");
    const auto before = user().getChildFile("Mine.hvx").loadFileAsString();
    editor->presetBar().showSavePresetDialog();
    saveAs("Mine");
    auto* question = topConfirm();
    auto confirm = question->confirmButton.onClick;
    editor.reset();
    // An answer that arrives after the editor has gone does nothing.
    confirm();
    pumpMessages();
    EXPECT_EQ(user().getChildFile("Mine.hvx").loadFileAsString(), before);
}
} // namespace

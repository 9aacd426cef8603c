// Saving and deleting user presets through their dialogs, headless.

#include "editor/PresetEditorFixture.h"
#include "processor/presets/PresetNames.h"

namespace
{
using PresetSaving = PresetEditorFixture;
using PresetDeleting = PresetEditorFixture;

TEST_F(PresetSaving, ProposesTheActivePresetsName)
{
    // A user preset proposes the last part of its key, so "User/Drums/Big" gives Big. Factory keys
    // in either letter case, and a blank key, give the neutral "My Preset". "User/" has no last
    // part and is proposed whole.
    for (const auto& [key, proposed] :
         {std::pair<const char*, const char*>{"Factory/Default", "My Preset"},
          {"factory/default", "My Preset"},
          {"User/Drums/Big", "Big"},
          {"Warm", "Warm"},
          {"User/", "User/"},
          {"   ", "My Preset"}})
    {
        setActiveKey(key);
        editor->presetBar().showSavePresetDialog();
        auto* content = topNameDialog();
        ASSERT_NE(content, nullptr) << key;
        EXPECT_EQ(content->titleLabel.getText(), "Save Preset");
        EXPECT_EQ(content->messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ(content->textEditor.getText(), proposed) << key;
        click(content->cancelButton);
        // The dialog has to be gone before the next round, which opens its own and expects to find
        // that one on top.
        finishFades();
        ASSERT_EQ(access.modalCount(), 0);
    }
}

TEST_F(PresetSaving, WritesTheNamedPresetAndLoadsIt)
{
    set("vyrDriveDb", 6.0f);
    editor->presetBar().showSavePresetDialog();
    // The typed name is cleaned before it is used: the outer spaces go, the double space becomes
    // one and the typed extension is dropped, so the file isn't called "Night Drive.hvx.hvx".
    saveAs("  Night  Drive.hvx ");

    const auto file = user().getChildFile("Night Drive.hvx");
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(activeKey(), "User/Night Drive");
    EXPECT_EQ(displayText(), " Night Drive ");
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Night Drive");
    // The name dialog is closing; nothing else was asked.
    EXPECT_EQ(access.modalCount(), 1);
    // No message may appear behind the fading name dialog, so the count has to fall from one to
    // zero.
    finishFades();
    EXPECT_EQ(access.modalCount(), 0);

    // The new preset is in the browser at once.
    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(describeRows(browser()->items).contains("*Night Drive"));
}

TEST_F(PresetSaving, CancelWritesNothingAndShowsNothing)
{
    // Counts files in subfolders too, so a preset written to an unexpected place below the user
    // folder would also be noticed.
    const auto before = user().findChildFiles(juce::File::findFiles, true).size();
    editor->presetBar().showSavePresetDialog();
    topNameDialog()->textEditor.setText("Never");
    click(topNameDialog()->cancelButton);
    finishFades();
    EXPECT_EQ(access.modalCount(), 0);
    EXPECT_EQ(user().findChildFiles(juce::File::findFiles, true).size(), before);
}

TEST_F(PresetSaving, RefusedNamesSayInvalidNameAndWriteNothing)
{
    const auto before = user().findChildFiles(juce::File::findFiles, true).size();
    // A name can be refused because nothing is left of it, like blanks or dots, or because it is a
    // Windows device name in either letter case. "COM1 Bass" shows that a device name followed by
    // a space and more text is refused as well.
    for (const char* name : {"   ", "...", "con", "Lpt3", "COM1 Bass"})
    {
        editor->presetBar().showSavePresetDialog();
        saveAs(name);
        // The name dialog is still fading out below at this point; the message was pushed above
        // it, so it is the one on top.
        EXPECT_EQ(topTitle(), "Invalid Name") << name;
        EXPECT_EQ(topMessage(), "This preset name can't be used. Please choose another name.");
        EXPECT_EQ(topConfirm()->confirmButton.getButtonText(), "OK");
        EXPECT_FALSE(topConfirm()->cancelButton.isVisible());
        click(topConfirm()->confirmButton);
        finishFades();
        EXPECT_EQ(access.modalCount(), 0);
    }
    EXPECT_EQ(user().findChildFiles(juce::File::findFiles, true).size(), before);
    // A refused name also leaves the active preset as it was.
    EXPECT_EQ(activeKey(), "Factory/Default");
}

TEST_F(PresetSaving, TakenNameAsksAndOnlyOverwriteWrites)
{
    set("vyrDriveDb", 2.0f);
    const auto file = writePreset("User/Mine");
    // The file holds drive 2 and the parameter is then set to 8, so a save that goes through has
    // to change this text.
    const auto original = file.loadFileAsString();
    set("vyrDriveDb", 8.0f);

    editor->presetBar().showSavePresetDialog();
    saveAs("Mine");
    EXPECT_EQ(topTitle(), "Overwrite Preset");
    EXPECT_EQ(topMessage(), "\"Mine\" already exists. Overwrite it?");
    EXPECT_EQ(topConfirm()->confirmButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ(topConfirm()->cancelButton.getButtonText(), "CANCEL");
    // Declining leaves both the file and the active key untouched; the second round below answers
    // the same question with yes.
    click(topConfirm()->cancelButton);
    finishFades();
    EXPECT_EQ(file.loadFileAsString(), original);
    EXPECT_EQ(activeKey(), "Factory/Default");

    editor->presetBar().showSavePresetDialog();
    saveAs("Mine");
    click(topConfirm()->confirmButton);
    finishFades();
    EXPECT_NE(file.loadFileAsString(), original);
    EXPECT_EQ(activeKey(), "User/Mine");
    set("vyrDriveDb", 0.0f);
    editor->presetBar().loadPreset("User/Mine");
    // The drive was set to 0 before the load, so the 8 comes from the overwritten file and not
    // from what the parameter still held.
    EXPECT_FLOAT_EQ(drive(), 8.0f);
}

TEST_F(PresetSaving, OverwriteQuestionNamesTheFileTheSaveWrites)
{
    // Whatever the store makes of a name, the question is about the file
    // its save will replace, and a file it will not touch asks nothing.
    for (const char* typed : {"Mine.hvx.hvx", "Odd.HVX", "Two  Spaces"})
    {
        juce::String error;
        // The expected file is worked out with the same cleaning and the same store lookup that
        // the names go through in the program, so the test needs no rules of its own for
        // extensions and spaces.
        const auto cleaned = sanitisePresetName(typed, error);
        ASSERT_TRUE(cleaned.isNotEmpty()) << typed;
        const auto target = store().resolvePresetFile("User/" + cleaned);
        ASSERT_TRUE(target.getFullPathName().isNotEmpty());

        target.getParentDirectory().createDirectory();
        // "old" is no preset, so a save that reaches this file is sure to change its content.
        ASSERT_TRUE(target.replaceWithText("old"));
        editor->presetBar().showSavePresetDialog();
        saveAs(typed);
        EXPECT_EQ(topTitle(), "Overwrite Preset") << typed;
        click(topConfirm()->confirmButton);
        finishFades();
        EXPECT_NE(target.loadFileAsString(), "old") << typed;
        EXPECT_EQ(access.modalCount(), 0);

        // Second half of the round: with the file gone, the same typed name must be saved without
        // a question and must create this very file again.
        ASSERT_TRUE(target.deleteFile());
        editor->presetBar().showSavePresetDialog();
        saveAs(typed);
        EXPECT_EQ(access.modalCount(), 1) << typed; // only the closing name dialog
        EXPECT_TRUE(target.existsAsFile());
        finishFades();
    }
}

TEST_F(PresetSaving, AFolderInTheWayReportsTheFailure)
{
    // A folder where the preset file would go: not a taken name, and the
    // store cannot replace it.
    ASSERT_TRUE(user().getChildFile("Blocked.hvx").createDirectory());
    editor->presetBar().showSavePresetDialog();
    saveAs("Blocked");
    // The failure is shown instead of an overwrite question, and the key stays at the default
    // because nothing was saved that could be loaded.
    EXPECT_EQ(topTitle(), "Preset not saved");
    EXPECT_EQ(topMessage(), "We couldn't save your preset. Please try again.");
    EXPECT_EQ(activeKey(), "Factory/Default");
}

TEST_F(PresetDeleting, RefusesWithoutAKeyAndForFactoryKeys)
{
    // These keys are refused before a question is asked: the dialog has no cancel button, and its
    // confirm button merely closes it. An empty key gets a message of its own.
    for (const auto& [key, message] :
         {std::pair<const char*, const char*>{"", "No preset selected. Select a preset to delete."},
          {"Factory/Default", "Factory presets cannot be deleted."},
          {"Factory/Bass Grind", "Factory presets cannot be deleted."}})
    {
        setActiveKey(key);
        editor->presetBar().showDeletePresetDialog();
        ASSERT_EQ(access.modalCount(), 1) << key;
        EXPECT_EQ(topTitle(), "Delete Preset");
        EXPECT_EQ(topMessage(), message);
        EXPECT_FALSE(topConfirm()->cancelButton.isVisible());
        click(topConfirm()->confirmButton);
        finishFades();
        EXPECT_EQ(access.modalCount(), 0);
    }
    // Bass Grind was the last active key, and confirming its dialog must not have deleted the
    // file.
    EXPECT_TRUE(factory().getChildFile("Bass Grind.hvx").existsAsFile());
}

TEST_F(PresetDeleting, ConfirmDeletesTheUserPresetAndLoadsTheDefault)
{
    const auto file = writePreset("User/X");
    editor->presetBar().loadPreset("User/X");
    ASSERT_EQ(displayText(), " X ");

    editor->presetBar().showDeletePresetDialog();
    EXPECT_EQ(topMessage(), "Are you sure you want to permanently delete\n\"X\"?");
    EXPECT_EQ(topConfirm()->confirmButton.getButtonText(), "Delete");
    EXPECT_EQ(topConfirm()->cancelButton.getButtonText(), "Cancel");

    // Cancelling keeps the file and the active key, so the question can be asked again about the
    // same preset.
    click(topConfirm()->cancelButton);
    finishFades();
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(activeKey(), "User/X");

    editor->presetBar().showDeletePresetDialog();
    click(topConfirm()->confirmButton);
    // The file, key and text are checked straight after the click, without finishing the fade: the
    // delete happens in the answer itself.
    EXPECT_FALSE(file.existsAsFile());
    EXPECT_EQ(activeKey(), "Factory/Default");
    EXPECT_EQ(displayText(), " Default ");
    // The list that stepping uses has to be rebuilt after the delete, or it would still lead to a
    // preset without a file.
    for (const auto& entry : access.presetList())
        EXPECT_NE(entry.key, "User/X");
}

TEST_F(PresetDeleting, AnswerDeletesThePresetAskedAboutAfterASlotSwitch)
{
    set("vyrDriveDb", 1.0f);
    const auto asked = writePreset("User/X");
    set("vyrDriveDb", 4.0f);
    const auto other = writePreset("User/Y");
    editor->presetBar().loadPreset("User/X");

    editor->presetBar().showDeletePresetDialog();
    // Kept from here on, because the answer is given after the slot has changed and must still go
    // to this question.
    auto* question = topConfirm();
    ASSERT_NE(question, nullptr);
    // Between question and answer the other slot becomes active, showing
    // another user preset.
    processor->switchToSlotB();
    // The slot was switched on the processor directly, so the editor has to catch up before the
    // next load goes to slot B.
    editor->slotView().catchUpWithProcessor();
    editor->presetBar().loadPreset("User/Y");
    ASSERT_EQ(activeKey(), "User/Y");
    set("vyrDriveDb", 5.5f);

    click(question->confirmButton);
    EXPECT_FALSE(asked.existsAsFile());
    EXPECT_TRUE(other.existsAsFile());
    // Slot B never showed the deleted preset: it keeps its key and settings.
    EXPECT_EQ(activeKey(), "User/Y");
    // 5.5 is an unsaved change: X was stored with 1 and Y with 4. Loading the default or reloading
    // Y after the delete would lose it.
    EXPECT_FLOAT_EQ(drive(), 5.5f);
}

// The same rule within a single slot: the question remembers the key it was asked about and
// doesn't read the active key again when answered.
TEST_F(PresetDeleting, AnswerDeletesThePresetAskedAboutAfterAnotherLoad)
{
    const auto asked = writePreset("User/X");
    const auto other = writePreset("User/Y");
    editor->presetBar().loadPreset("User/X");

    editor->presetBar().showDeletePresetDialog();
    auto* question = topConfirm();
    editor->presetBar().loadPreset("User/Y");

    click(question->confirmButton);
    EXPECT_FALSE(asked.existsAsFile());
    EXPECT_TRUE(other.existsAsFile());
    // The default is loaded when the slot still shows the deleted preset. This one has moved on to
    // Y, so it stays there.
    EXPECT_EQ(activeKey(), "User/Y");
}

TEST_F(PresetDeleting, AMissingFileCountsAsDeletedAndAFileOutsideUserIsRefused)
{
    const auto file = writePreset("User/X");
    editor->presetBar().loadPreset("User/X");
    editor->presetBar().showDeletePresetDialog();
    // The file disappears while the question is open. Confirming then finds nothing to delete,
    // which is as good as a delete: the default is loaded and no failure message is left on the
    // stack.
    ASSERT_TRUE(file.deleteFile());
    click(topConfirm()->confirmButton);
    EXPECT_EQ(activeKey(), "Factory/Default");
    finishFades();
    EXPECT_EQ(access.modalCount(), 0);

    // A loose key resolving into the factory folder.
    setActiveKey("El Basico");
    // The key has no folder, so it isn't refused up front as a factory key and the question is
    // asked. The refusal comes after the confirmation, from where the file lies.
    editor->presetBar().showDeletePresetDialog();
    click(topConfirm()->confirmButton);
    EXPECT_EQ(topTitle(), "Delete Preset");
    EXPECT_EQ(topMessage(), "We couldn't delete this preset. Please try again.");
    // The message alone wouldn't prove that the file was spared, so the factory preset itself is
    // checked.
    EXPECT_TRUE(factory().getChildFile("El Basico.hvx").existsAsFile());
}
} // namespace

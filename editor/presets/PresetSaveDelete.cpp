// Saving the live settings as a user preset and deleting the active user
// preset, each a short chain of dialogs.

#include "editor/ComponentThreadAccess.h"
#include "editor/presets/PresetBar.h"
#include "editor/presets/PresetKeyText.h"
#include "processor/presets/DefaultPresetKey.h"

#include "interface_kit/dialogs/DialogShow.h"
#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetNames.h"

namespace
{
const juce::String invalidNameTitle("Invalid Name");
const juce::String invalidNameText("This preset name can't be used. Please choose another name.");
const juce::String saveFailedText("We couldn't save your preset. Please try again.");
const juce::String deleteTitle("Delete Preset");
const juce::String deleteFailedText("We couldn't delete this preset. Please try again.");

// Whether folder is one of file's parents, comparing the paths ignoring case.
bool liesInside(const juce::File& file, const juce::File& folder)
{
    const auto folderPath = folder.getFullPathName();
    // An unresolved folder contains nothing, so deletePresetConfirmed refuses the deletion when
    // the user folder's path is empty.
    if (folderPath.isEmpty())
        return false;
    // Climbs until a directory is its own parent, which is the root; the root itself is not
    // compared. Whole directory paths are compared, so a file in "UserOld" is not taken to lie
    // inside "User".
    for (auto parent = file.getParentDirectory(); parent != parent.getParentDirectory();
         parent = parent.getParentDirectory())
        if (parent.getFullPathName().equalsIgnoreCase(folderPath))
            return true;
    return false;
}

void showMessage(juce::Component* parent, const juce::String& title, const juce::String& message)
{
    HvxDialog::showConfirmDialog(parent, title, message, "OK", {}, nullptr);
}

// What the name dialog calls: hands its result and name on to a callback
// that takes the name as a modifiable string.
struct NameDialogResultAdapter
{
    std::function<void(int, juce::String&)> target;

    void operator()(int result, const juce::String& name) const
    {
        if (!target)
            return;
        // The target may change the name it is given, so it gets a copy and the dialog's string
        // stays as it was.
        auto editable = name;
        target(result, editable);
    }
};
} // namespace

void PresetBar::showSavePresetDialog()
{
    if (!presetListScanned)
        rescanPresetList();
    host.catchUpWithProcessor();

    // The proposal follows the active preset: "User/Warm Pad" proposes "Warm Pad" and a key
    // without a folder is proposed whole. An empty key or the factory default keeps "My Preset".
    juce::String initialName("My Preset");
    const auto key = host.presetKey(host.activeSlot()).trim();
    if (key.isNotEmpty() && !key.equalsIgnoreCase(PresetKeys::factoryDefault))
    {
        juce::String folder, name;
        const auto proposed = (splitPresetKey(key, folder, name) ? name : key).trim();
        if (proposed.isNotEmpty())
            initialName = proposed;
    }

    HvxDialog::showPresetNameDialog(
        &window, "Save Preset", "Enter a name for the new preset", initialName,
        NameDialogResultAdapter{whileAlive(window, [this](int result, juce::String& name)
                                           { onPresetNameEntered(result, name); })});
}

void PresetBar::onPresetNameEntered(int result, juce::String& name)
{
    savePresetNamed(result, name);
}

// Second step of saving: a name that cleans to nothing is refused, a free name is written at once
// and a taken one goes through the overwrite question. Nothing is written unless the dialog was
// confirmed.
void PresetBar::savePresetNamed(int result, const juce::String& name)
{
    if (result != HvxDialog::resultConfirm)
    {
        window.repaint();
        return;
    }

    juce::String refusal;
    const auto cleaned = sanitisePresetName(name, refusal);
    if (cleaned.isEmpty())
    {
        showMessage(&window, invalidNameTitle, invalidNameText);
        window.repaint();
        return;
    }

    // The file the store's save will write, by the store's own rule.
    const auto target = userPresetFileFor(cleaned);
    if (!namesExistingFile(target))
    {
        writeUserPreset(cleaned);
        window.repaint();
        return;
    }

    // The cleaned name is captured by value, because the answer arrives after this method has
    // returned.
    HvxDialog::showConfirmDialog(
        &window, "Overwrite Preset", "\"" + cleaned + "\" already exists. Overwrite it?",
        "OVERWRITE", "CANCEL",
        whileAlive(window, [this, cleaned](int answer) { onOverwriteConfirmed(answer, cleaned); }));
}

// Without a preset manager the result is an empty file, which namesExistingFile reports as absent.
juce::File PresetBar::userPresetFileFor(const juce::String& cleanedName) const
{
    if (presetManager == nullptr)
        return {};
    return presetManager->resolvePresetFile("User/" + cleanedName.trim());
}

void PresetBar::onOverwriteConfirmed(int result, const juce::String& cleanedName)
{
    if (result == HvxDialog::resultConfirm)
        writeUserPreset(cleanedName);
    window.repaint();
}

// Last step of saving, reached directly or through the overwrite question. The store reports the
// key it saved under, and that key is loaded, not one rebuilt from the name.
void PresetBar::writeUserPreset(const juce::String& name)
{
    if (presetManager == nullptr)
        return;

    juce::String key;
    const auto result = presetManager->saveUserPreset(name, key);
    switch (result.code)
    {
    case PresetResult::ok:
        // The rescan comes first, so presetList is up to date when the new key is loaded.
        rescanPresetList();
        loadPreset(key);
        break;
    case PresetResult::invalidName:
        showMessage(&window, invalidNameTitle, invalidNameText);
        break;
    case PresetResult::serialiseFailed:
        showMessage(&window, "Save Failed", saveFailedText);
        break;
    default:
        showMessage(&window, "Preset not saved", saveFailedText);
        break;
    }
}

// Refuses an empty key and then a factory key before asking anything. The catch-up has to come
// before the key is read, or the question could name a preset the slot has already left.
void PresetBar::showDeletePresetDialog()
{
    if (!presetListScanned)
        rescanPresetList();
    host.catchUpWithProcessor();

    const auto key = host.presetKey(host.activeSlot());
    if (key.trim().isEmpty())
    {
        showMessage(&window, deleteTitle, "No preset selected. Select a preset to delete.");
        return;
    }
    if (isFactoryPresetKey(key))
    {
        showMessage(&window, deleteTitle, "Factory presets cannot be deleted.");
        return;
    }

    juce::String folder, name;
    // A key that does not split is shown whole in the question.
    if (!splitPresetKey(key, folder, name))
        name = key;

    // The answer deletes the preset asked about, whatever the slots show by then.
    PresetDeleteRequest request{
        key, presetManager != nullptr ? presetManager->resolvePresetFile(key) : juce::File()};
    HvxDialog::showConfirmDialog(
        &window, deleteTitle, "Are you sure you want to permanently delete\n\"" + name + "\"?",
        "Delete", "Cancel",
        whileAlive(window, [this, request](int result) { onDeleteConfirmed(result, request); }));
}

void PresetBar::onDeleteConfirmed(int result, const PresetDeleteRequest& request)
{
    deletePresetConfirmed(result, request);
}

void PresetBar::deletePresetConfirmed(int result, const PresetDeleteRequest& request)
{
    if (result != HvxDialog::resultConfirm)
    {
        window.repaint();
        return;
    }

    if (presetManager == nullptr || request.key.isEmpty())
    {
        showMessage(&window, deleteTitle, deleteFailedText);
        return;
    }

    // A file that is already gone counts as deleted: the list is still rescanned and the slot can
    // still fall back.
    if (namesExistingFile(request.file))
    {
        // The order matters: deleteFile runs only after the file is found to be outside the
        // factory folder and inside the user folder. A failure of any of the three shows the same
        // message and leaves list and slot alone.
        if (liesInside(request.file, presetManager->getFactoryFolder()) ||
            !liesInside(request.file, presetManager->getUserFolder()) || !request.file.deleteFile())
        {
            showMessage(&window, deleteTitle, deleteFailedText);
            return;
        }
    }

    rescanPresetList();
    host.catchUpWithProcessor();
    // Only a slot still showing the deleted preset falls back to the default;
    // one that moved on meanwhile keeps its settings.
    const auto activeFile = presetManager->resolvePresetFile(host.presetKey(host.activeSlot()));
    // The key is compared as text and the file by path, so another spelling that resolves to the
    // same file also matches. An empty request path is left out, since two unresolved keys would
    // otherwise look like the same preset.
    const bool showsDeleted =
        host.presetKey(host.activeSlot()) == request.key ||
        (request.file.getFullPathName().isNotEmpty() && activeFile == request.file);
    if (showsDeleted)
        loadPreset(PresetKeys::factoryDefault);
    window.repaint();
}

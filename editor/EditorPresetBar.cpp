// The preset bar: the editor's list of every preset, stepping through it, the
// browser call-out with its folder rows, and loading a preset into the
// active slot.

#include "editor/VyrAudioProcessorEditor.h"

#include "editor/ComponentThreadAccess.h"
#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/dialogs/DialogShow.h"
#include "processor/presets/PresetManager.h"

#include <algorithm>

namespace
{
// Fallback key for an empty list and for a load without a key. Comparisons with it ignore case.
const juce::String defaultPresetKey("Factory/Default");

constexpr int calloutWidth = 406;
constexpr int calloutMaxHeight = 400;
constexpr int calloutRowHeight = HvxDialog::PresetCalloutContent::rowHeight;
constexpr int calloutLeftOfBar = 80;
constexpr int calloutGapBelowBar = 6;
// How long a click on the preset display is ignored after such a click has closed the menu.
constexpr juce::uint32 reopenGuardMs = 220;

bool isFactoryFolderName(const juce::String& folder)
{
    return folder.equalsIgnoreCase("Factory");
}

bool namesExistingFile(const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

using FolderStates = HvxDialog::PresetCalloutContent::FolderStates;

// A base class, not a member, because bases are built in declaration order: the shared pointer
// exists before the browser content receives the raw pointer, and it is released only after that
// content is destroyed.
struct FolderStatesOwner
{
    std::shared_ptr<FolderStates> sharedFolderStates;
};

// The browser content keeps a share of the editor's folder states: the box
// that owns it is deleted through the message queue, possibly after the
// editor has gone.
class EditorPresetBrowser : private FolderStatesOwner, public HvxDialog::PresetCalloutContent
{
public:
    // The raw pointer is read from the base, as the parameter has already been moved from by then.
    EditorPresetBrowser(std::vector<PresetMenuItem> items,
                        std::function<void(const juce::String&)> onPresetChosen,
                        std::function<void()> onSave, std::function<void()> onDelete,
                        bool deleteEnabled, std::shared_ptr<FolderStates> folderStatesToShare,
                        std::function<void()> onDismiss)
        : FolderStatesOwner{std::move(folderStatesToShare)},
          PresetCalloutContent(std::move(items), std::move(onPresetChosen), std::move(onSave),
                               std::move(onDelete), deleteEnabled, sharedFolderStates.get(),
                               std::move(onDismiss), isFactoryInstallFailed())
    {
    }
};

// Editor coordinates to those of the box's parent, through the screen, as
// the box itself may sit on the desktop.
juce::Point<int> anchorInBoxParent(const juce::Component& editor, const juce::Component& box,
                                   juce::Point<int> anchor)
{
    const auto onScreen = editor.localPointToGlobal(anchor);
    // A null source component tells getLocalPoint that the point is in screen coordinates. Without
    // a parent the box is positioned on the screen directly.
    if (auto* parent = box.getParentComponent())
        return parent->getLocalPoint(nullptr, onScreen);
    return onScreen;
}
} // namespace

// The folder ends at the first slash and the name starts after the last, so "Factory/Drums/Kick"
// gives "Factory" and "Kick". Keys such as "Kick", "/Kick" and "Factory/" are refused. The outputs
// are meaningful only when the result is true, since "A/B/" fails after both were written.
bool splitPresetKey(const juce::String& key, juce::String& folder, juce::String& name)
{
    const int slash = key.indexOfChar('/');
    if (slash <= 0 || slash >= key.length() - 1)
        return false;
    folder = key.substring(0, slash);
    name = key.fromLastOccurrenceOf("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

// Any folder other than "User" counts as factory: "Factory/Default" and "Bass/Sub" do, "User/Lead"
// and a bare "Lead" do not. Backslashes are treated as slashes.
bool isFactoryPresetKey(const juce::String& key)
{
    const auto k = key.trim().replaceCharacter('\\', '/');
    return k.containsChar('/') && !k.startsWithIgnoreCase("User/");
}

// Rebuilds the flat list that stepPreset walks and the menu is built from. Without a preset
// manager it leaves the scanned flag alone, so a later call tries again.
void VyrAudioProcessorEditor::rescanPresetList()
{
    if (presetManager == nullptr)
        return;

    presetList.clear();
    for (const auto& listed : presetManager->listPresetKeys())
    {
        const auto key = listed.trim();
        if (key.isEmpty())
            continue;
        juce::String folder, name;
        // A key that does not split is shown under its full text.
        presetList.push_back(
            {key, splitPresetKey(key, folder, name) ? name : key, isFactoryPresetKey(key)});
    }
    sortPresetEntriesByName(presetList.begin(), presetList.end());

    const bool listsDefault =
        std::any_of(presetList.begin(), presetList.end(),
                    [](const PresetEntry& e) { return e.key.equalsIgnoreCase(defaultPresetKey); });
    // Added after the sort, so a default that the manager did not list comes last when stepping.
    if (!listsDefault)
        presetList.push_back({defaultPresetKey, "Default", true});

    presetListScanned = true;
}

// Natural order puts "Lead 2" before "Lead 10". With defaultFirst the default preset precedes all
// other names; if both or neither are the default, the names decide, which keeps the ordering
// consistent for std::sort.
bool VyrAudioProcessorEditor::presetEntryLess(bool defaultFirst, const PresetEntry& a,
                                              const PresetEntry& b)
{
    if (defaultFirst)
    {
        const bool aDefault = a.key.equalsIgnoreCase(defaultPresetKey);
        const bool bDefault = b.key.equalsIgnoreCase(defaultPresetKey);
        if (aDefault != bDefault)
            return aDefault;
    }
    return a.name.toLowerCase().compareNatural(b.name.toLowerCase(), false) < 0;
}

// Groups the flat list by folder without changing it. A key that does not split goes to the loose
// presets, and an empty result still gets one default entry so the menu has something to offer.
PresetMenuModel VyrAudioProcessorEditor::buildPresetFolders() const
{
    PresetMenuModel model;
    for (const auto& entry : presetList)
    {
        juce::String folder, name;
        if (splitPresetKey(entry.key, folder, name))
            model.folders[folder].push_back({entry.key, name, entry.isFactory});
        else
            model.loosePresets.push_back(entry);
    }

    // erase returns the following iterator, so the loop advances by one path or the other and
    // never uses an erased one.
    for (auto it = model.folders.begin(); it != model.folders.end();)
        it = it->second.empty() ? model.folders.erase(it) : std::next(it);

    for (auto& [folder, entries] : model.folders)
    {
        const bool defaultFirst = isFactoryFolderName(folder);
        std::sort(entries.begin(), entries.end(),
                  [defaultFirst](const auto& a, const auto& b)
                  { return presetEntryLess(defaultFirst, a, b); });
    }
    sortPresetEntriesByName(model.loosePresets.begin(), model.loosePresets.end());

    if (model.folders.empty() && model.loosePresets.empty())
        model.loosePresets.push_back({defaultPresetKey, "Default", true});
    return model;
}

// Counts the rows that set the call-out's height. A collapsed folder of 10 presets, an open one of
// 2 and the three fixed rows give 1 + 1 + 2 + 3 = 7.
int VyrAudioProcessorEditor::countVisiblePresetRows(const std::vector<PresetMenuItem>& items) const
{
    int count = 0;
    bool shown = true;
    for (const auto& item : items)
    {
        if (item.kind == PresetMenuItem::folderHeader)
        {
            const auto found = presetFolderExpanded->find(item.folderKey());
            // A folder with no stored state counts as expanded. The flag then applies to the
            // presets up to the next header.
            shown = found == presetFolderExpanded->end() || found->second;
            ++count;
        }
        else if (item.kind != PresetMenuItem::preset || shown)
        {
            ++count;
        }
    }
    return count;
}

void VyrAudioProcessorEditor::addPresetFolderHeader(std::vector<PresetMenuItem>& items,
                                                    const juce::String& folderName)
{
    PresetMenuItem header;
    header.kind = PresetMenuItem::folderHeader;
    // The key keeps the folder's own spelling; only the label is put in capitals.
    header.key = folderName;
    header.label = folderName.toUpperCase();
    items.push_back(header);
}

void VyrAudioProcessorEditor::addPresetMenuItem(std::vector<PresetMenuItem>& items,
                                                const PresetEntry& entry) const
{
    PresetMenuItem row;
    row.kind = PresetMenuItem::preset;
    row.key = entry.key;
    row.label = entry.name;
    // Marks the preset of the active slot, so the mark depends on which slot is selected when the
    // menu opens.
    row.isCurrent = slotPresetKeys[activeSlot].trim().equalsIgnoreCase(entry.key);
    row.isFactory = isFactoryPresetKey(entry.key);
    items.push_back(row);
}

void VyrAudioProcessorEditor::showPresetMenu()
{
    if (isClosing)
        return;

    catchUpWithProcessor();
    closeStateMenu();
    if (!presetListScanned)
        rescanPresetList();
    auto model = buildPresetFolders();

    juce::StringArray folderNames;
    for (const auto& [folder, entries] : model.folders)
        folderNames.add(folder);
    sortPresetKeys(folderNames.begin(), folderNames.end());
    for (int i = 0; i < folderNames.size(); ++i)
    {
        if (isFactoryFolderName(folderNames[i]))
        {
            folderNames.move(i, 0);
            break;
        }
    }

    // A loose key whose name a factory preset already shows stays out of the list.
    juce::StringArray factoryNames;
    for (const auto& [folder, entries] : model.folders)
        if (isFactoryFolderName(folder))
            for (const auto& entry : entries)
                factoryNames.addIfNotAlreadyThere(presetKeyLeaf(entry.key), true);
    if (!factoryNames.isEmpty())
        model.loosePresets.erase(removePresetsNamedIn(model.loosePresets.begin(),
                                                      model.loosePresets.end(), factoryNames),
                                 model.loosePresets.end());
    sortPresetMenuEntries(model.loosePresets.begin(), model.loosePresets.end());

    std::vector<PresetMenuItem> items;
    for (const auto& folder : folderNames)
    {
        addPresetFolderHeader(items, folder);
        for (const auto& entry : model.folders[folder])
            addPresetMenuItem(items, entry);
    }
    if (!model.loosePresets.empty())
    {
        addPresetFolderHeader(items, "User");
        for (const auto& entry : model.loosePresets)
            addPresetMenuItem(items, entry);
    }
    for (const int kind : {(int)PresetMenuItem::separator, (int)PresetMenuItem::savePreset,
                           (int)PresetMenuItem::deleteCurrentPreset})
    {
        PresetMenuItem row;
        row.kind = kind;
        items.push_back(row);
    }

    const bool deleteEnabled = !isFactoryPresetKey(slotPresetKeys[activeSlot]);
    const int visibleRows = countVisiblePresetRows(items);

    const juce::Component::SafePointer<VyrAudioProcessorEditor> safeThis(this);
    auto content = std::make_unique<EditorPresetBrowser>(
        std::move(items),
        [safeThis](const juce::String& key)
        {
            if (safeThis != nullptr)
                safeThis->presetMenuOnChosen(key);
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->presetMenuOnSave();
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->presetMenuOnDelete();
        },
        deleteEnabled, presetFolderExpanded,
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->presetMenuOnDismiss();
        });

    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set("menuHoverLock", true);
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->startHoverFade(1.0f);

    const int x = previousPresetButton.getX() - calloutLeftOfBar;
    const int barBottom = presetDisplayButton.getBottom();
    const juce::Point<int> anchor(x, barBottom + calloutGapBelowBar);
    const int height = juce::jmin(calloutRowHeight * visibleRows + 8, calloutMaxHeight);
    content->setSize(calloutWidth, height);
    auto* contentPointer = content.get();

    const juce::Rectangle<int> pointedArea(x, barBottom, calloutWidth, 1);
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(content), pointedArea, this);
    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel(calloutLookAndFeel.get());
    box.setArrowSize(0.0f);
    box.addComponentListener(this);
    box.setBounds(box.getX(), box.getY(), calloutWidth, height);
    const auto boxAnchor = anchorInBoxParent(*this, box, anchor);
    box.setTopLeftPosition(boxAnchor);

    contentPointer->setAnchor(boxAnchor);

    // The framework's box places itself once more after launching; these put
    // it back at the anchor.
    const juce::Component::SafePointer<juce::Component> safeBox(&box);
    for (const int delayMs : {1, 16})
        juce::Timer::callAfterDelay(delayMs,
                                    [safeThis, safeBox, anchor]
                                    {
                                        if (safeThis != nullptr && safeBox != nullptr &&
                                            safeThis->presetCallout == safeBox)
                                            safeThis->positionPresetCallout(anchor);
                                    });

    box.setAlpha(1.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn(&box, 250);
    presetCallout = &box;
    restackLayers();
}

// Converts the anchor afresh on each call, since the box's parent or the editor's place on screen
// may have changed. The content is told the same position as the box.
void VyrAudioProcessorEditor::positionPresetCallout(juce::Point<int> anchor)
{
    auto* box = presetCallout.getComponent();
    if (box == nullptr)
        return;

    const auto boxAnchor = anchorInBoxParent(*this, *box, anchor);
    box->setTopLeftPosition(boxAnchor);
    if (auto* callout = dynamic_cast<juce::CallOutBox*>(box))
    {
        for (auto* child : callout->getChildren())
        {
            if (auto* content = dynamic_cast<HvxDialog::PresetCalloutContent*>(child))
                content->setAnchor(boxAnchor);
        }
    }
}

void VyrAudioProcessorEditor::closePresetMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A destructor running on another thread holds the message manager and
    // closes the browser at once: left open, the box would call back into
    // the editor after it has gone.
    if (!mayTouchComponentsNow())
    {
        if (!isClosing)
        {
            const juce::Component::SafePointer<VyrAudioProcessorEditor> safeThis(this);
            juce::MessageManager::callAsync(
                [safeThis]
                {
                    if (safeThis != nullptr)
                        safeThis->closePresetMenu();
                });
        }
        return;
    }

    if (auto* box = dynamic_cast<juce::CallOutBox*>(presetCallout.getComponent()))
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation(box, true);
        box->removeComponentListener(this);
        box->setLookAndFeel(nullptr);
        // Posts the box's own dismiss command; the box then deletes itself.
        box->dismiss();
    }
    presetCallout = nullptr;
    unlockPresetBarHover();
}

void VyrAudioProcessorEditor::unlockPresetBarHover()
{
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set("menuHoverLock", false);

    // A closing editor stops the fades immediately; otherwise the buttons fade out unless the
    // mouse is over them.
    if (isClosing)
    {
        for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
            button->stopHoverFade();
    }
    else
    {
        refreshPresetBarHover();
    }
}

// An open menu is closed and the reopen guard started. A closed one opens only when that guard has
// run out, so a quick second click does nothing.
void VyrAudioProcessorEditor::togglePresetMenu()
{
    if (isClosing)
        return;

    if (presetCallout != nullptr)
    {
        closePresetMenu();
        blockPresetMenuReopen();
    }
    else if (!isPresetMenuReopenBlocked())
    {
        showPresetMenu();
    }
}

bool VyrAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    // Only a deadline at most one guard ahead blocks, so the counter's wrap
    // can neither lose the guard nor turn it into weeks.
    const juce::uint32 remaining = presetMenuReopenTime - juce::Time::getMillisecondCounter();
    // The unsigned subtraction wraps with the counter. Set at 4294967290, the deadline is 214 and
    // the remainder is still 220, so it blocks. One millisecond past the deadline the remainder is
    // 4294967295, which does not.
    return remaining != 0 && remaining <= reopenGuardMs;
}

void VyrAudioProcessorEditor::blockPresetMenuReopen()
{
    presetMenuReopenTime = juce::Time::getMillisecondCounter() + reopenGuardMs;
}

void VyrAudioProcessorEditor::componentVisibilityChanged(juce::Component& component)
{
    if (isClosing || dynamic_cast<juce::CallOutBox*>(&component) == nullptr)
        return;

    const juce::Component::SafePointer<VyrAudioProcessorEditor> safeThis(this);
    // Delayed so the check runs after the visibility change has finished, and reads the state the
    // box has settled in.
    juce::Timer::callAfterDelay(1,
                                [safeThis]
                                {
                                    if (safeThis != nullptr && !safeThis->isClosing)
                                        safeThis->releasePresetMenuHoverLock();
                                });
}

void VyrAudioProcessorEditor::componentBeingDeleted(juce::Component& component)
{
    if (isClosing)
        return;

    // Only addresses are compared, as the component is already being destroyed. This covers boxes
    // that go away without closePresetMenu, and the hover lock is released afterwards because the
    // pointer is then null.
    if (presetCallout.getComponent() == &component)
        presetCallout = nullptr;
    if (stateCallout.getComponent() == &component)
        stateCallout = nullptr;
    releasePresetMenuHoverLock();
}

// Keeps the lock while the preset box is on screen, so an event from another call-out cannot
// release it early.
void VyrAudioProcessorEditor::releasePresetMenuHoverLock()
{
    if (auto* box = dynamic_cast<juce::CallOutBox*>(presetCallout.getComponent()))
        if (box->isShowing())
            return;
    unlockPresetBarHover();
}

void VyrAudioProcessorEditor::refreshPresetBarHover()
{
    const auto mouse = juce::Desktop::getMousePosition();
    // A button under the mouse keeps its highlight; the others fade to none.
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        if (!button->getScreenBounds().contains(mouse))
            button->startHoverFade(0.0f);
}

// Returns the first key whose file exists, trying the factory default, then a loose "Default",
// then the list in its order. If none resolves it still returns the factory default, so the result
// is not empty.
juce::String VyrAudioProcessorEditor::getDefaultPresetKey()
{
    if (!presetListScanned)
        rescanPresetList();
    if (presetManager == nullptr)
        return defaultPresetKey;

    const auto resolves = [this](const juce::String& key)
    {
        return namesExistingFile(presetManager->resolvePresetFile(key));
    };

    if (resolves(defaultPresetKey))
        return defaultPresetKey;
    if (resolves("Default"))
        return "Default";
    for (const auto& entry : presetList)
        if (entry.key.isNotEmpty() && resolves(entry.key))
            return entry.key;
    return defaultPresetKey;
}

void VyrAudioProcessorEditor::loadPreset(const juce::String& requestedKey)
{
    if (presetManager == nullptr)
        return;

    closePresetMenu();
    catchUpWithProcessor();

    auto key = requestedKey.trim();
    if (key.isEmpty())
        key = getDefaultPresetKey();
    const auto file = key.isEmpty() ? juce::File() : presetManager->resolvePresetFile(key);
    const int slot = activeSlot;
    const bool wasBypassed = bypassParameter != nullptr && bypassParameter->getValue() > 0.5f;

    if (!presetManager->loadPresetFile(file))
    {
        HvxDialog::showConfirmDialog(this, "Preset not loaded",
                                     "We couldn't load this preset. Please try again.", "OK", {},
                                     nullptr);
        return;
    }

    // A preset never changes the bypass.
    if (bypassParameter != nullptr)
    {
        const float kept = wasBypassed ? 1.0f : 0.0f;
        if (bypassParameter->getValue() != kept)
            bypassParameter->setValueNotifyingHost(kept);
    }

    // A slot switch made elsewhere while the preset loaded: the store named
    // the slot the preset went into, and the other one keeps its own name
    // and baseline.
    const bool slotStillActive = processor.getActiveSlot() == slot;
    if (slotStillActive)
    {
        slotPresetKeys[slot] = key;
        processor.setSlotPresetName(slot, key);
    }

    refreshParameterControls();
    updateLimiterButton();
    updateFilterAndPolarityButtons();
    updateChannelModeButton();

    presetFlashOverlay.setBounds(presetDisplayButton.getBounds());
    presetFlashOverlay.toFront(false);
    presetFlashOverlay.flash(50, 300, 0.4f, 1);
    if (modalCount > 0 && topModal != nullptr)
        topModal->toFront(!topModal->hasKeyboardFocus(true));

    if (slotStillActive)
        rebaseSlot(slot);
    else
        followProcessor();
    updatePresetDisplay();
}

void VyrAudioProcessorEditor::stepPreset(int direction)
{
    if (!presetListScanned)
        rescanPresetList();
    if (presetManager == nullptr || presetList.empty())
        return;

    catchUpWithProcessor();
    auto current = slotPresetKeys[activeSlot].trim();
    if (current.isEmpty())
        current = presetList.front().key;

    const auto found =
        std::find_if(presetList.begin(), presetList.end(),
                     [&current](const PresetEntry& e) { return e.key.equalsIgnoreCase(current); });
    const int index = found == presetList.end() ? 0 : (int)std::distance(presetList.begin(), found);
    const int count = (int)presetList.size();
    const int next = ((index + direction) % count + count) % count;
    loadPreset(presetList[(size_t)next].key);
}

void VyrAudioProcessorEditor::presetMenuOnChosen(const juce::String& key)
{
    loadPreset(key);
}

void VyrAudioProcessorEditor::presetMenuOnSave()
{
    showSavePresetDialog();
}

void VyrAudioProcessorEditor::presetMenuOnDelete()
{
    showDeletePresetDialog();
}

// Clears the pointer and the hover lock like other closes, but does not start the reopen guard;
// only togglePresetMenu does that.
void VyrAudioProcessorEditor::presetMenuOnDismiss()
{
    closePresetMenu();
}

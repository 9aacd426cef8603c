// The preset browser: the call-out under the bar with its folder rows, the
// bar's hover lock while it is open and the guard against reopening it at
// once.

#include "editor/ComponentThreadAccess.h"
#include "editor/presets/PresetBar.h"
#include "editor/presets/PresetKeyText.h"
#include "interface_kit/browser/PresetCalloutContent.h"

#include <algorithm>

namespace
{
// The widths and gaps are in the window's coordinates. With the previous button at x 200 and the
// display ending at y 40, the anchor becomes (120, 46).
constexpr int calloutWidth = 406;
constexpr int calloutLeftOfBar = 80;
constexpr int calloutGapBelowBar = 6;
// Milliseconds for which a closed browser stays shut, and also the longest wait isReopenBlockedAt
// accepts as a real deadline.
constexpr juce::uint32 reopenGuardMs = 220;

bool isFactoryFolderName(const juce::String& folder)
{
    return folder.equalsIgnoreCase("Factory");
}

using FolderStates = HvxDialog::PresetCalloutContent::FolderStates;

// Bases are constructed in the order they are declared, so this one comes first: the share exists
// before PresetCalloutContent receives the raw pointer, and is released only after that base has
// been destroyed.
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
    // The raw pointer comes from the base's member and not from the parameter, which is already
    // moved from when the second base is constructed.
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
    // A null source tells getLocalPoint that the point is in screen coordinates. A box without a
    // parent is itself placed in screen coordinates, so the point is returned as it is.
    const auto onScreen = editor.localPointToGlobal(anchor);
    if (auto* parent = box.getParentComponent())
        return parent->getLocalPoint(nullptr, onScreen);
    return onScreen;
}
} // namespace

// Groups presetList by the folder part of each key and keeps a key that does not split as a loose
// preset. A row in a folder is named after the key's last part, so "Bass/Sub/Deep" becomes "Deep"
// in folder "Bass".
PresetMenuModel PresetBar::buildPresetFolders() const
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

    for (auto it = model.folders.begin(); it != model.folders.end();)
        it = it->second.empty() ? model.folders.erase(it) : std::next(it);

    for (auto& [folder, entries] : model.folders)
    {
        const bool defaultFirst = isFactoryFolderName(folder);
        sortPresetEntriesDefaultFirst(entries.begin(), entries.end(), defaultFirst);
    }
    sortPresetEntriesByName(model.loosePresets.begin(), model.loosePresets.end());

    // An empty scan still gives one row, the factory default, so there is something to choose.
    if (model.folders.empty() && model.loosePresets.empty())
        model.loosePresets.push_back({PresetKeys::factoryDefault, PresetKeys::defaultName, true});
    return model;
}

// Gives the row count that sets the call-out's height. Headers and the trailing action rows count
// at all times, presets only while the header above them is expanded. An open folder with 3
// presets, a closed one with 5 and the three trailing rows make 1 + 3 + 1 + 3 = 8.
int PresetBar::countVisiblePresetRows(const std::vector<PresetMenuItem>& items) const
{
    int count = 0;
    bool shown = true;
    for (const auto& item : items)
    {
        if (item.kind == PresetMenuItem::folderHeader)
        {
            // A folder with no stored state counts as expanded.
            const auto found = folderExpanded->find(item.folderKey());
            shown = found == folderExpanded->end() || found->second;
            ++count;
        }
        else if (item.kind != PresetMenuItem::preset || shown)
        {
            ++count;
        }
    }
    return count;
}

static void addPresetFolderHeader(std::vector<PresetMenuItem>& items,
                                  const juce::String& folderName)
{
    PresetMenuItem header;
    header.kind = PresetMenuItem::folderHeader;
    header.key = folderName;
    header.label = folderName.toUpperCase();
    items.push_back(header);
}

// The current mark ignores case and outer spaces in the slot's key. The factory mark is worked out
// from the key again, not taken from the entry's own flag.
void PresetBar::addPresetMenuItem(std::vector<PresetMenuItem>& items,
                                  const PresetEntry& entry) const
{
    PresetMenuItem row;
    row.kind = PresetMenuItem::preset;
    row.key = entry.key;
    row.label = entry.name;
    row.isCurrent = host.presetKey(host.activeSlot()).trim().equalsIgnoreCase(entry.key);
    row.isFactory = isFactoryPresetKey(entry.key);
    items.push_back(row);
}

// Builds the rows, launches the call-out and then moves it to the anchor under the bar. Catching
// up with the processor comes first, because the current mark and the delete row both depend on
// the active slot's key.
void PresetBar::showPresetMenu()
{
    if (host.isClosing())
        return;

    host.catchUpWithProcessor();
    host.closeStateMenu();
    if (!presetListScanned)
        rescanPresetList();
    auto model = buildPresetFolders();

    juce::StringArray folderNames;
    for (const auto& [folder, entries] : model.folders)
        folderNames.add(folder);
    sortPresetKeys(folderNames.begin(), folderNames.end());
    // Brings the factory folder to the front and keeps the others sorted: Bass, Factory, Pads
    // becomes Factory, Bass, Pads. The loop stops there, as the move has shifted the indices.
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
        // The names were taken from this same map, so the lookup finds an existing folder and
        // inserts nothing.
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

    // An empty key or one without a folder is not a factory key, so delete stays enabled for it;
    // showDeletePresetDialog answers the empty case with a message.
    const bool deleteEnabled = !isFactoryPresetKey(host.presetKey(host.activeSlot()));
    // Must be counted before the items are moved into the content below.
    const int visibleRows = countVisiblePresetRows(items);

    auto content = std::make_unique<EditorPresetBrowser>(
        std::move(items),
        whileAlive(window, [this](const juce::String& key) { presetMenuOnChosen(key); }),
        whileAlive(window, [this] { presetMenuOnSave(); }),
        whileAlive(window, [this] { presetMenuOnDelete(); }), deleteEnabled, folderExpanded,
        whileAlive(window, [this] { presetMenuOnDismiss(); }));

    // Holds all three bar buttons at full hover while the browser is open; unlockPresetBarHover
    // clears the same property again.
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        button->getProperties().set("menuHoverLock", true);
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        button->startHoverFade(1.0f);

    const int x = previousButton.getX() - calloutLeftOfBar;
    const int barBottom = displayButton.getBottom();
    const juce::Point<int> anchor(x, barBottom + calloutGapBelowBar);
    const int height = HvxDialog::PresetCalloutContent::heightForRows(visibleRows);
    content->setSize(calloutWidth, height);
    // Taken before the box receives ownership of the content, as the anchor can be set only once
    // the box has a parent and a position.
    auto* contentPointer = content.get();

    const juce::Rectangle<int> pointedArea(x, barBottom, calloutWidth, 1);
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(content), pointedArea, &window);
    // The box keeps only a plain pointer to the look and feel, which is why closePresetMenu resets
    // it before letting the box go.
    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel(calloutLookAndFeel.get());
    box.setArrowSize(0.0f);
    box.addComponentListener(this);
    // Forces the box to the content's own size, leaving no room for a border or arrow around it.
    box.setBounds(box.getX(), box.getY(), calloutWidth, height);
    const auto boxAnchor = anchorInBoxParent(window, box, anchor);
    box.setTopLeftPosition(boxAnchor);

    contentPointer->setAnchor(boxAnchor);

    // The framework's box places itself once more after launching; these put
    // it back at the anchor.
    const juce::Component::SafePointer<juce::Component> safeBox(&box);
    for (const int delayMs : {1, 16})
        juce::Timer::callAfterDelay(delayMs,
                                    whileAlive(window,
                                               [this, safeBox, anchor]
                                               {
                                                   // A timer left over from an earlier browser finds
                                                   // another call-out here, or none, and so cannot move
                                                   // the one that is open now.
                                                   if (safeBox != nullptr && callout == safeBox)
                                                       positionPresetCallout(anchor);
                                               }));

    box.setAlpha(1.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn(&box, 250);
    callout = &box;
    host.restackLayers();
}

// Converts the anchor again on each call, since it depends on the box's current parent. The
// content is looked up among the box's children because the bar keeps no pointer to it.
void PresetBar::positionPresetCallout(juce::Point<int> anchor)
{
    auto* box = callout.getComponent();
    if (box == nullptr)
        return;

    const auto boxAnchor = anchorInBoxParent(window, *box, anchor);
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

// Lets go of the browser and unlocks the bar's hover, which also happens when no browser is open.
// Without a message manager it does nothing.
void PresetBar::closePresetMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A destructor running on another thread holds the message manager and
    // closes the browser at once: left open, the box would call back into
    // the editor after it has gone.
    if (!mayTouchComponentsNow())
    {
        // Off the message thread the close is posted and runs later; once the window is closing,
        // nothing more is posted.
        if (!host.isClosing())
        {
            callAsyncWhileAlive(window, [this] { closePresetMenu(); });
        }
        return;
    }

    if (auto* box = dynamic_cast<juce::CallOutBox*>(callout.getComponent()))
    {
        // The box outlives this call until its dismiss message is handled. Its listener and look
        // and feel are therefore detached first, so that its later hiding and deletion do not
        // reach the bar.
        juce::Desktop::getInstance().getAnimator().cancelAnimation(box, true);
        box->removeComponentListener(this);
        box->setLookAndFeel(nullptr);
        // Posts the box's own dismiss command; the box then deletes itself.
        box->dismiss();
    }
    // Cleared at once, although the box may still exist, so the next toggle sees a closed browser.
    callout = nullptr;
    unlockPresetBarHover();
}

// Clears the lock on all three buttons before touching their fades. A closing window stops running
// fades and starts no new ones.
void PresetBar::unlockPresetBarHover()
{
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        button->getProperties().set("menuHoverLock", false);

    if (host.isClosing())
    {
        for (auto* button : {&previousButton, &displayButton, &nextButton})
            button->stopHoverFade();
    }
    else
    {
        refreshPresetBarHover();
    }
}

// Closing arms the reopen guard, so a second click within 220 ms does not bring the browser
// straight back.
void PresetBar::togglePresetMenu()
{
    if (host.isClosing())
        return;

    if (callout != nullptr)
    {
        closePresetMenu();
        blockPresetMenuReopen();
    }
    else if (!isPresetMenuReopenBlocked())
    {
        showPresetMenu();
    }
}

bool PresetBar::isPresetMenuReopenBlocked() const
{
    return isReopenBlockedAt(presetMenuReopenTime, juce::Time::getMillisecondCounter());
}

bool PresetBar::isReopenBlockedAt(juce::uint32 deadline, juce::uint32 nowMs)
{
    // Only a deadline at most one guard ahead blocks, so the counter's wrap
    // can neither lose the guard nor turn it into weeks.
    const juce::uint32 remaining = deadline - nowMs;
    // With a deadline of 1220, a time of 1000 leaves 220 and blocks, 1220 leaves 0 and is free,
    // and 1221 wraps to 4294967295 and is free too. Across the wrap, a deadline of 100 at time
    // 4294967196 leaves 200 and still blocks.
    return remaining != 0 && remaining <= reopenGuardMs;
}

void PresetBar::blockPresetMenuReopen()
{
    presetMenuReopenTime = juce::Time::getMillisecondCounter() + reopenGuardMs;
}

// Called for the browser's box and for the slots' state menu. The release waits a millisecond, so
// that isShowing is asked after the change has been dealt with, and closing is checked again
// because it may have begun meanwhile.
void PresetBar::componentVisibilityChanged(juce::Component& component)
{
    if (host.isClosing() || dynamic_cast<juce::CallOutBox*>(&component) == nullptr)
        return;

    juce::Timer::callAfterDelay(1, whileAlive(window,
                                              [this]
                                              {
                                                  if (!host.isClosing())
                                                      releasePresetMenuHoverLock();
                                              }));
}

void PresetBar::componentBeingDeleted(juce::Component& component)
{
    if (host.isClosing())
        return;

    // Compares plain component pointers, as the box's derived part is already destroyed during
    // this callback and a cast to CallOutBox would fail. A state menu going away does not match
    // and leaves the browser's pointer alone.
    if (callout.getComponent() == &component)
        callout = nullptr;
    releasePresetMenuHoverLock();
}

// Keeps the lock while the browser is showing, so a state menu that closes cannot drop it.
void PresetBar::releasePresetMenuHoverLock()
{
    if (auto* box = dynamic_cast<juce::CallOutBox*>(callout.getComponent()))
        if (box->isShowing())
            return;
    unlockPresetBarHover();
}

// The button under the mouse keeps its hover, since it is really hovered; the others fade out.
void PresetBar::refreshPresetBarHover()
{
    const auto mouse = juce::Desktop::getMousePosition();
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        if (!button->getScreenBounds().contains(mouse))
            button->startHoverFade(0.0f);
}

void PresetBar::presetMenuOnChosen(const juce::String& key)
{
    loadPreset(key);
}

void PresetBar::presetMenuOnSave()
{
    showSavePresetDialog();
}

void PresetBar::presetMenuOnDelete()
{
    showDeletePresetDialog();
}

void PresetBar::presetMenuOnDismiss()
{
    closePresetMenu();
}

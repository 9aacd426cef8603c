// The preset bar: the editor's list of every preset, stepping through it, the
// browser call-out with its folder rows, and loading a preset into the
// active slot.

#include "editor/presets/PresetBar.h"

#include "editor/BarFont.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/presets/PresetKeyText.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/presets/DefaultPresetKey.h"

#include "editor/ComponentThreadAccess.h"
#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/dialogs/DialogShow.h"
#include "processor/presets/PresetManager.h"

#include <algorithm>

namespace
{
constexpr int calloutWidth = 406;
constexpr int calloutMaxHeight = 400;
constexpr int calloutRowHeight = HvxDialog::PresetCalloutContent::rowHeight;
constexpr int calloutLeftOfBar = 80;
constexpr int calloutGapBelowBar = 6;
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
    if (auto* parent = box.getParentComponent())
        return parent->getLocalPoint(nullptr, onScreen);
    return onScreen;
}
} // namespace

PresetBar::PresetBar(VyrAudioProcessor& p, juce::Component& windowToUse, Host& hostToUse,
                     ButtonFlash& flash, std::shared_ptr<TransparentCalloutLookAndFeel> lookAndFeel)
    : processor(p), window(windowToUse), host(hostToUse), buttonFlash(flash),
      calloutLookAndFeel(std::move(lookAndFeel)), presetManager(p.getPresetManager()),
      bypassParameter(p.parameters.getParameter(ParameterIds::bypass)),
      displayButton(PresetKeys::defaultName, barFont(17.0f)), previousButton("<", barFont(18.0f)),
      nextButton(">", barFont(18.0f))
{
    for (auto* arrow : {&previousButton, &nextButton})
    {
        arrow->addListener(this);
        arrow->alwaysLightText = true;
        arrow->setWantsKeyboardFocus(false);
    }

    displayButton.addListener(this);
    displayButton.alwaysLightText = true;
    displayButton.setTriggeredOnMouseDown(true);
    displayButton.getProperties().set("isPresetDisplay", true);

    for (auto* button : {&previousButton, &nextButton, &displayButton})
        button->outlineHoverFill = true;

    displayButton.cornerRadius = 0.0f;
    displayButton.setRoundedCorners(false, false, false, false);
    previousButton.setRoundedCorners(true, false, false, true);
    nextButton.setRoundedCorners(false, true, true, false);

    flashOverlay.fillColour = halvex::ui::palette::white;
    flashOverlay.cornerRadius = 0.0f;
    flashOverlay.roundTopLeft = flashOverlay.roundTopRight = false;
    flashOverlay.roundBottomLeft = flashOverlay.roundBottomRight = false;
}

PresetBar::~PresetBar() = default;

void PresetBar::detachCallbacks()
{
    for (auto* button : {&previousButton, &nextButton, &displayButton})
        button->removeListener(this);
}

void PresetBar::buttonClicked(juce::Button* button)
{
    if (host.isClosing() || button == nullptr)
        return;

    if (button != &displayButton)
        buttonFlash.flashButton(button, 0.4f);

    if (button == &previousButton)
        stepPreset(-1);
    else if (button == &nextButton)
        stepPreset(+1);
    else if (button == &displayButton)
        togglePresetMenu();
}

void PresetBar::updatePresetDisplay()
{
    const int slot = host.activeSlot() == 1 ? 1 : 0;
    auto key = host.presetKey(slot).trim();
    if (key.isEmpty())
        key = PresetKeys::factoryDefault;

    juce::String folder, name;
    if (!splitPresetKey(key, folder, name))
        name = key;
    if (name.isEmpty())
        name = PresetKeys::defaultName;
    if (host.isModified(slot))
        name << " *";

    displayButton.setButtonText(" " + name + " ");
}

void PresetBar::rescanPresetList()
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
        presetList.push_back(
            {key, splitPresetKey(key, folder, name) ? name : key, isFactoryPresetKey(key)});
    }
    sortPresetEntriesByName(presetList.begin(), presetList.end());

    const bool listsDefault =
        std::any_of(presetList.begin(), presetList.end(),
                    [](const PresetEntry& e)
                    { return e.key.equalsIgnoreCase(juce::String(PresetKeys::factoryDefault)); });
    if (!listsDefault)
        presetList.push_back({PresetKeys::factoryDefault, PresetKeys::defaultName, true});

    presetListScanned = true;
}

bool PresetBar::presetEntryLess(bool defaultFirst, const PresetEntry& a, const PresetEntry& b)
{
    if (defaultFirst)
    {
        const bool aDefault = a.key.equalsIgnoreCase(juce::String(PresetKeys::factoryDefault));
        const bool bDefault = b.key.equalsIgnoreCase(juce::String(PresetKeys::factoryDefault));
        if (aDefault != bDefault)
            return aDefault;
    }
    return a.name.toLowerCase().compareNatural(b.name.toLowerCase(), false) < 0;
}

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
        std::sort(entries.begin(), entries.end(),
                  [defaultFirst](const auto& a, const auto& b)
                  { return presetEntryLess(defaultFirst, a, b); });
    }
    sortPresetEntriesByName(model.loosePresets.begin(), model.loosePresets.end());

    if (model.folders.empty() && model.loosePresets.empty())
        model.loosePresets.push_back({PresetKeys::factoryDefault, PresetKeys::defaultName, true});
    return model;
}

int PresetBar::countVisiblePresetRows(const std::vector<PresetMenuItem>& items) const
{
    int count = 0;
    bool shown = true;
    for (const auto& item : items)
    {
        if (item.kind == PresetMenuItem::folderHeader)
        {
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

    const bool deleteEnabled = !isFactoryPresetKey(host.presetKey(host.activeSlot()));
    const int visibleRows = countVisiblePresetRows(items);

    const juce::Component::SafePointer<juce::Component> safeWindow(&window);
    auto content = std::make_unique<EditorPresetBrowser>(
        std::move(items),
        [safeWindow, this](const juce::String& key)
        {
            if (safeWindow != nullptr)
                presetMenuOnChosen(key);
        },
        [safeWindow, this]
        {
            if (safeWindow != nullptr)
                presetMenuOnSave();
        },
        [safeWindow, this]
        {
            if (safeWindow != nullptr)
                presetMenuOnDelete();
        },
        deleteEnabled, folderExpanded,
        [safeWindow, this]
        {
            if (safeWindow != nullptr)
                presetMenuOnDismiss();
        });

    for (auto* button : {&previousButton, &displayButton, &nextButton})
        button->getProperties().set("menuHoverLock", true);
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        button->startHoverFade(1.0f);

    const int x = previousButton.getX() - calloutLeftOfBar;
    const int barBottom = displayButton.getBottom();
    const juce::Point<int> anchor(x, barBottom + calloutGapBelowBar);
    const int height = juce::jmin(calloutRowHeight * visibleRows + 8, calloutMaxHeight);
    content->setSize(calloutWidth, height);
    auto* contentPointer = content.get();

    const juce::Rectangle<int> pointedArea(x, barBottom, calloutWidth, 1);
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(content), pointedArea, &window);
    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel(calloutLookAndFeel.get());
    box.setArrowSize(0.0f);
    box.addComponentListener(this);
    box.setBounds(box.getX(), box.getY(), calloutWidth, height);
    const auto boxAnchor = anchorInBoxParent(window, box, anchor);
    box.setTopLeftPosition(boxAnchor);

    contentPointer->setAnchor(boxAnchor);

    // The framework's box places itself once more after launching; these put
    // it back at the anchor.
    const juce::Component::SafePointer<juce::Component> safeBox(&box);
    for (const int delayMs : {1, 16})
        juce::Timer::callAfterDelay(delayMs,
                                    [safeWindow, this, safeBox, anchor]
                                    {
                                        if (safeWindow != nullptr && safeBox != nullptr &&
                                            callout == safeBox)
                                            positionPresetCallout(anchor);
                                    });

    box.setAlpha(1.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn(&box, 250);
    callout = &box;
    host.restackLayers();
}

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

void PresetBar::closePresetMenu()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A destructor running on another thread holds the message manager and
    // closes the browser at once: left open, the box would call back into
    // the editor after it has gone.
    if (!mayTouchComponentsNow())
    {
        if (!host.isClosing())
        {
            callAsyncWhileAlive(window, [this] { closePresetMenu(); });
        }
        return;
    }

    if (auto* box = dynamic_cast<juce::CallOutBox*>(callout.getComponent()))
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation(box, true);
        box->removeComponentListener(this);
        box->setLookAndFeel(nullptr);
        // Posts the box's own dismiss command; the box then deletes itself.
        box->dismiss();
    }
    callout = nullptr;
    unlockPresetBarHover();
}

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
    return remaining != 0 && remaining <= reopenGuardMs;
}

void PresetBar::blockPresetMenuReopen()
{
    presetMenuReopenTime = juce::Time::getMillisecondCounter() + reopenGuardMs;
}

void PresetBar::componentVisibilityChanged(juce::Component& component)
{
    if (host.isClosing() || dynamic_cast<juce::CallOutBox*>(&component) == nullptr)
        return;

    const juce::Component::SafePointer<juce::Component> safeWindow(&window);
    juce::Timer::callAfterDelay(1,
                                [safeWindow, this]
                                {
                                    if (safeWindow != nullptr && !host.isClosing())
                                        releasePresetMenuHoverLock();
                                });
}

void PresetBar::componentBeingDeleted(juce::Component& component)
{
    if (host.isClosing())
        return;

    if (callout.getComponent() == &component)
        callout = nullptr;
    releasePresetMenuHoverLock();
}

void PresetBar::releasePresetMenuHoverLock()
{
    if (auto* box = dynamic_cast<juce::CallOutBox*>(callout.getComponent()))
        if (box->isShowing())
            return;
    unlockPresetBarHover();
}

void PresetBar::refreshPresetBarHover()
{
    const auto mouse = juce::Desktop::getMousePosition();
    for (auto* button : {&previousButton, &displayButton, &nextButton})
        if (!button->getScreenBounds().contains(mouse))
            button->startHoverFade(0.0f);
}

juce::String PresetBar::getDefaultPresetKey()
{
    if (!presetListScanned)
        rescanPresetList();
    if (presetManager == nullptr)
        return juce::String(PresetKeys::factoryDefault);

    const auto resolves = [this](const juce::String& key)
    {
        return namesExistingFile(presetManager->resolvePresetFile(key));
    };

    if (resolves(juce::String(PresetKeys::factoryDefault)))
        return juce::String(PresetKeys::factoryDefault);
    if (resolves(PresetKeys::defaultName))
        return PresetKeys::defaultName;
    for (const auto& entry : presetList)
        if (entry.key.isNotEmpty() && resolves(entry.key))
            return entry.key;
    return juce::String(PresetKeys::factoryDefault);
}

void PresetBar::loadPreset(const juce::String& requestedKey)
{
    if (presetManager == nullptr)
        return;

    closePresetMenu();
    host.catchUpWithProcessor();

    auto key = requestedKey.trim();
    if (key.isEmpty())
        key = getDefaultPresetKey();
    const auto file = key.isEmpty() ? juce::File() : presetManager->resolvePresetFile(key);
    const int slot = host.activeSlot();
    const bool wasBypassed = bypassParameter != nullptr && bypassParameter->getValue() > 0.5f;

    if (!presetManager->loadPresetFile(file))
    {
        HvxDialog::showConfirmDialog(&window, "Preset not loaded",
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
        host.namePreset(slot, key);
    }

    host.showLoadedParameters();

    flashOverlay.setBounds(displayButton.getBounds());
    flashOverlay.toFront(false);
    flashOverlay.flash(50, 300, 0.4f, 1);
    if (auto* top = host.topModal())
        top->toFront(!top->hasKeyboardFocus(true));

    if (slotStillActive)
        host.rebaseSlot(slot);
    else
        host.followProcessor();
    updatePresetDisplay();
}

void PresetBar::stepPreset(int direction)
{
    if (!presetListScanned)
        rescanPresetList();
    if (presetManager == nullptr || presetList.empty())
        return;

    host.catchUpWithProcessor();
    auto current = host.presetKey(host.activeSlot()).trim();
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

// The preset bar: the display with "<" and ">", the editor's list of every
// preset, stepping through it and loading a preset into the active slot.

#include "editor/presets/PresetBar.h"

#include "editor/BarFont.h"
#include "editor/ParameterAttachments.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/presets/PresetKeyText.h"
#include "interface_kit/dialogs/DialogShow.h"
#include "interface_kit/look/Palette.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/presets/DefaultPresetKey.h"
#include "processor/presets/PresetManager.h"

#include <algorithm>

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
    // Reacts on the press, not on the release, so the menu opens as soon as the mouse goes down.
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
    // Square like the display button, whose bounds the overlay takes over in loadPreset.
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

    // The display is left out; its own flash comes from flashOverlay after a preset has loaded.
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
    // Any slot number other than 1 is treated as slot 0.
    const int slot = host.activeSlot() == 1 ? 1 : 0;
    auto key = host.presetKey(slot).trim();
    if (key.isEmpty())
        key = PresetKeys::factoryDefault;

    juce::String folder, name;
    // A key that cannot be split is shown whole, and an empty name falls back to the default one.
    // A modified preset named Warm ends up as " Warm * ", with a space at each end.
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
    // Returns without setting presetListScanned, so the next call that needs the list tries again.
    if (presetManager == nullptr)
        return;

    presetList.clear();
    for (const auto& listed : presetManager->listPresetKeys())
    {
        const auto key = listed.trim();
        if (key.isEmpty())
            continue;
        juce::String folder, name;
        // The conditional runs splitPresetKey before it reads name, so the entry gets the split
        // name on success and the full key on failure.
        presetList.push_back(
            {key, splitPresetKey(key, folder, name) ? name : key, isFactoryPresetKey(key)});
    }
    sortPresetEntriesByName(presetList.begin(), presetList.end());

    const bool listsDefault = std::any_of(
        presetList.begin(), presetList.end(),
        [](const PresetEntry& e) { return e.key.equalsIgnoreCase(PresetKeys::factoryDefault); });
    // Appended after the sort, so an added default stands last whatever its name. It also means
    // that a finished scan never leaves the list empty.
    if (!listsDefault)
        presetList.push_back({PresetKeys::factoryDefault, PresetKeys::defaultName, true});

    presetListScanned = true;
}

// Picks the first key that leads to an existing file: the factory default, then the default name,
// then the list in its sorted order. If none does, the factory default key is returned anyway, so
// the caller never gets an empty choice from a missing file.
juce::String PresetBar::getDefaultPresetKey()
{
    if (!presetListScanned)
        rescanPresetList();
    if (presetManager == nullptr)
        return PresetKeys::factoryDefault;

    const auto resolves = [this](const juce::String& key)
    {
        return namesExistingFile(presetManager->resolvePresetFile(key));
    };

    if (resolves(PresetKeys::factoryDefault))
        return PresetKeys::factoryDefault;
    if (resolves(PresetKeys::defaultName))
        return PresetKeys::defaultName;
    for (const auto& entry : presetList)
        if (entry.key.isNotEmpty() && resolves(entry.key))
            return entry.key;
    return PresetKeys::factoryDefault;
}

// Loads into the active slot in a fixed order: catch up, remember slot and bypass, load, restore
// the bypass, name the slot, show the parameters, then set the baseline. An empty key means the
// default preset.
void PresetBar::loadPreset(const juce::String& requestedKey)
{
    if (presetManager == nullptr)
        return;

    closePresetMenu();
    // Must come before the slot is read below, so that a change made in the processor is already
    // known to the host.
    host.catchUpWithProcessor();

    auto key = requestedKey.trim();
    if (key.isEmpty())
        key = getDefaultPresetKey();
    const auto file = key.isEmpty() ? juce::File() : presetManager->resolvePresetFile(key);
    const int slot = host.activeSlot();
    // Read before the load, which may overwrite it; afterwards the earlier state could no longer
    // be told.
    const bool wasBypassed = isParameterOn(bypassParameter);

    // A failed load returns here, before the slot is renamed, the baseline moved or the display
    // flashed.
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
        // Compared first, so the plugin host is notified only if the load really changed the
        // bypass.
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
    // Bringing the overlay forward may have covered an open modal, so that one is raised again. It
    // asks for keyboard focus only when neither it nor a child has it, which keeps the focus where
    // the user was typing.
    if (auto* top = host.topModal())
        top->toFront(!top->hasKeyboardFocus(true));

    // The baseline is taken after the bypass is restored and the loaded parameters are shown. If
    // the slot changed meanwhile, the host follows the processor and no baseline is set here.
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

    // May change the active slot or its key, so both are read after it.
    host.catchUpWithProcessor();
    auto current = host.presetKey(host.activeSlot()).trim();
    if (current.isEmpty())
        current = presetList.front().key;

    // Ignores case, as the search for the default entry in rescanPresetList does.
    const auto found =
        std::find_if(presetList.begin(), presetList.end(),
                     [&current](const PresetEntry& e) { return e.key.equalsIgnoreCase(current); });
    // A key that is not in the list counts as position 0, so stepping forward from it goes to the
    // second entry and stepping back to the last.
    const int index = found == presetList.end() ? 0 : (int)std::distance(presetList.begin(), found);
    const int count = (int)presetList.size();
    // The remainder of a negative number is negative in C++, hence the added count. With 5
    // presets, stepping back from 0 gives -1, then 4, the last one. With a single preset the
    // result is 0 and it is loaded again.
    const int next = ((index + direction) % count + count) % count;
    loadPreset(presetList[(size_t)next].key);
}

#pragma once

#include "interface_kit/look/TransparentCalloutLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "processor/VyrAudioProcessor.h"
#include "processor/presets/PresetEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class ButtonFlash;
struct PresetMenuModel;
struct PresetMenuItem;

// The preset bar: the display with "<" and ">", the browser call-out with its
// hover lock and reopen guard, loading and stepping presets into the active
// slot, and saving and deleting user presets through dialogs.
class PresetBar : public juce::Button::Listener, private juce::ComponentListener
{
public:
    // What the bar asks of the window around it and of the slot view.
    struct Host
    {
        virtual ~Host() = default;
        virtual bool isClosing() const = 0;
        virtual int activeSlot() const = 0;
        virtual juce::String presetKey(int slot) const = 0;
        virtual bool isModified(int slot) const = 0;
        virtual void catchUpWithProcessor() = 0;
        virtual void followProcessor() = 0;
        virtual void namePreset(int slot, const juce::String& key) = 0;
        virtual void rebaseSlot(int slot) = 0;
        virtual void closeStateMenu() = 0;
        // What a preset load changed, shown in the controls.
        virtual void showLoadedParameters() = 0;
        virtual void restackLayers() = 0;
        virtual juce::Component* topModal() const = 0;
    };

    PresetBar(VyrAudioProcessor& processor, juce::Component& window, Host& host, ButtonFlash& flash,
              std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel);
    ~PresetBar() override;

    BarButton& previousPresetButton() { return previousButton; }
    BarButton& presetDisplayButton() { return displayButton; }
    BarButton& nextPresetButton() { return nextButton; }
    EphemeralOverlay& presetFlashOverlay() { return flashOverlay; }

    void buttonClicked(juce::Button* button) override;
    void updatePresetDisplay();

    void rescanPresetList();
    const std::vector<PresetEntry>& presetEntries() const { return presetList; }
    PresetMenuModel buildPresetFolders() const;
    int countVisiblePresetRows(const std::vector<PresetMenuItem>& items) const;
    std::shared_ptr<std::map<juce::String, bool>> folderStates() const { return folderExpanded; }

    void showPresetMenu();
    void closePresetMenu();
    void togglePresetMenu();
    juce::Component* presetCallout() const { return callout.getComponent(); }
    bool isPresetMenuReopenBlocked() const;
    // Whether a reopen deadline blocks at a given time, across the counter's wrap.
    static bool isReopenBlockedAt(juce::uint32 deadline, juce::uint32 nowMs);
    void blockPresetMenuReopen();
    void releasePresetMenuHoverLock();
    // Releases the hover lock whenever a call-out it hears shows, hides or
    // goes: the browser's own and the slots' state menu.
    juce::ComponentListener& calloutListener() { return *this; }

    juce::String getDefaultPresetKey();
    void loadPreset(const juce::String& key);
    void stepPreset(int direction);
    void presetMenuOnChosen(const juce::String& key);

    void showSavePresetDialog();
    void showDeletePresetDialog();

    // The window is going: no more callbacks from the buttons.
    void detachCallbacks();
    // Drops the browser without touching it, on a thread that may not.
    void forgetPresetMenu() { callout = nullptr; }

private:
    struct PresetDeleteRequest
    {
        juce::String key;
        juce::File file;
    };

    void componentVisibilityChanged(juce::Component& component) override;
    void componentBeingDeleted(juce::Component& component) override;

    void addPresetMenuItem(std::vector<PresetMenuItem>& items, const PresetEntry& entry) const;
    void positionPresetCallout(juce::Point<int> anchor);
    void unlockPresetBarHover();
    void refreshPresetBarHover();
    void presetMenuOnSave();
    void presetMenuOnDelete();
    void presetMenuOnDismiss();

    void onPresetNameEntered(int result, juce::String& name);
    void savePresetNamed(int result, const juce::String& name);
    void onOverwriteConfirmed(int result, const juce::String& cleanedName);
    void writeUserPreset(const juce::String& name);
    juce::File userPresetFileFor(const juce::String& cleanedName) const;
    void onDeleteConfirmed(int result, const PresetDeleteRequest& request);
    void deletePresetConfirmed(int result, const PresetDeleteRequest& request);

    VyrAudioProcessor& processor;
    juce::Component& window;
    Host& host;
    ButtonFlash& buttonFlash;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    PresetManager* presetManager = nullptr;
    juce::RangedAudioParameter* bypassParameter = nullptr;

    BarButton displayButton, previousButton, nextButton;
    EphemeralOverlay flashOverlay;
    std::vector<PresetEntry> presetList;
    bool presetListScanned = false;
    // Shared with the open browser, which may outlive the window by a message.
    std::shared_ptr<std::map<juce::String, bool>> folderExpanded =
        std::make_shared<std::map<juce::String, bool>>();
    juce::Component::SafePointer<juce::Component> callout;
    juce::uint32 presetMenuReopenTime = 0;

    JUCE_DECLARE_NON_COPYABLE(PresetBar)
};

#pragma once

#include "editor/EditorTeardownLock.h"
#include "editor/automation/AutomationEditor.h"
#include "interface_kit/browser/PresetMenuItem.h"
#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/look/HalvexHitboxLNF.h"
#include "interface_kit/look/TransparentCalloutLookAndFeel.h"
#include "interface_kit/look/VunkLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/widgets/SimpleVUMeter.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "interface_kit/widgets/ToggleImageButton.h"
#include "processor/VyrAudioProcessor.h"
#include "processor/parameters/ParameterIds.h"
#include "processor/presets/PresetEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

class InfoKeyListener;

// Key helpers of the preset bar; keys use "/" between folder and name.
bool splitPresetKey(const juce::String& key, juce::String& folder, juce::String& name);
bool isFactoryPresetKey(const juce::String& key);

// The value a slot's state tree stores for a parameter, as a finite float.
bool readStateParameterValue(const juce::ValueTree& tree, const juce::Identifier& parameterId,
                             float& out);

using PresetFolderMap = std::map<juce::String, std::vector<PresetEntry>>;

struct PresetMenuModel
{
    PresetFolderMap folders;
    std::vector<PresetEntry> loosePresets;
};

// VYR's window: the pedal face with every control bound to its parameter,
// the preset bar, the A/B slots and the advanced and info panels.
class VyrAudioProcessorEditor : private EditorTeardownLock,
                                public hvxAaxAutomation::Editor,
                                public juce::Button::Listener,
                                public juce::ChangeListener,
                                public juce::AsyncUpdater,
                                public juce::Timer,
                                public juce::ComponentListener,
                                public HvxDialog::DialogParent
{
public:
    explicit VyrAudioProcessorEditor(VyrAudioProcessor& processor);
    ~VyrAudioProcessorEditor() override;

    static constexpr int editorWidth = 512;
    static constexpr int editorHeight = 528;

    // ---- Component ---------------------------------------------------------
    void mouseDown(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage(int commandId) override;

    // ---- Button::Listener, ChangeListener, AsyncUpdater, Timer -------------
    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    // ---- ComponentListener (preset browser and state menu boxes) -----------
    void componentVisibilityChanged(juce::Component& component) override;
    void componentBeingDeleted(juce::Component& component) override;

    // ---- Construction ------------------------------------------------------
    static VyrAudioProcessorEditor*
    asVyrEditor(const juce::Component::SafePointer<juce::Component>& c);
    static bool isParameterOn(const juce::RangedAudioParameter* parameter);

    // ---- Refresh -----------------------------------------------------------
    void tickAnimations(juce::uint32 nowMs);
    void refreshParameterControls();
    void syncSlotPresetKey(int slot);
    void syncSlotBaseline(int slot);
    void rebaseSlot(int slot);
    void updatePresetDisplay();
    void updateShortcutsButton();
    // Takes the active slot, both slots' keys, modified flags and baselines
    // and the shortcut setting from the processor: after a host restore, a
    // preset load or slot switch made elsewhere, the window shows what is.
    void followProcessor();
    // followProcessor when the processor's active slot or shortcut setting
    // moved without the window; what acts on the active slot calls it first.
    void catchUpWithProcessor();

    // ---- Layout and layering -----------------------------------------------
    void restackLayers();
    void raisePanels();

    // ---- Preset bar and browser --------------------------------------------
    void rescanPresetList();
    PresetMenuModel buildPresetFolders() const;
    static bool presetEntryLess(bool defaultFirst, const PresetEntry& a, const PresetEntry& b);
    int countVisiblePresetRows(const std::vector<PresetMenuItem>& items) const;
    static void addPresetFolderHeader(std::vector<PresetMenuItem>& items,
                                      const juce::String& folderName);
    void addPresetMenuItem(std::vector<PresetMenuItem>& items, const PresetEntry& entry) const;
    void showPresetMenu();
    void closePresetMenu();
    void togglePresetMenu();
    bool isPresetMenuReopenBlocked() const;
    void blockPresetMenuReopen();
    void positionPresetCallout(juce::Point<int> anchor);
    void releasePresetMenuHoverLock();
    void unlockPresetBarHover();
    void refreshPresetBarHover();
    juce::String getDefaultPresetKey();
    void loadPreset(const juce::String& key);
    void stepPreset(int direction);
    void presetMenuOnChosen(const juce::String& key);
    void presetMenuOnSave();
    void presetMenuOnDelete();
    void presetMenuOnDismiss();

    // ---- Preset save and delete --------------------------------------------
    void showSavePresetDialog();
    void onPresetNameEntered(int result, juce::String& name);
    void savePresetNamed(int result, const juce::String& name);
    void onOverwriteConfirmed(int result, const juce::String& cleanedName);
    void writeUserPreset(const juce::String& name);
    // The preset a delete question asks about, taken when it is asked.
    struct PresetDeleteRequest
    {
        juce::String key;
        juce::File file;
    };
    juce::File userPresetFileFor(const juce::String& cleanedName) const;
    void showDeletePresetDialog();
    void onDeleteConfirmed(int result, const PresetDeleteRequest& request);
    void deletePresetConfirmed(int result, const PresetDeleteRequest& request);

    // ---- Buttons, commands and keys ----------------------------------------
    enum CommandId
    {
        cmdToggleAdvancedPanel = 65233,
        cmdSwitchSlot = 65234,
        cmdToggleBypass = 65235,
        cmdCopySlotToOther = 65236,
        cmdTogglePresetMenu = 65242,
        cmdNextPreset = 65243,
        cmdPreviousPreset = 65244
    };

    struct ButtonStyle
    {
        juce::Colour background;
        juce::Colour text;
    };
    static ButtonStyle toggleButtonStyle(bool on);
    static ButtonStyle onOffButtonStyle(bool on);
    static ButtonStyle limiterButtonStyle(int index);
    static void applyButtonStyle(BarButton& button, const ButtonStyle& style);

    void selectSlot(int slot);
    void updateChannelModeButton();
    void updateFilterAndPolarityButtons();
    void updateLimiterButton();
    void flashButton(juce::Button* button, float alpha);
    void flashSlotButton(int slot);
    static int cycleChoiceParameter(juce::AudioProcessorValueTreeState& tree,
                                    const juce::String& parameterId);
    static int getChoiceIndex(juce::AudioProcessorValueTreeState& tree,
                              const juce::String& parameterId);
    static void setChoiceIndex(juce::AudioProcessorValueTreeState& tree,
                               const juce::String& parameterId, int index);
    // Shortcut keys act only while the setting is on and no dialog is open.
    bool acceptsShortcutKeys() const;

    // ---- Info panel and outside clicks -------------------------------------
    void toggleInfoPanel();
    void setAdvancedPanelOpen(bool open);
    bool isOutsideInfoPanel(juce::Point<int> screenPoint) const;
    void setGlobalMouseCloserActive(bool active);

    // ---- Modal stack -------------------------------------------------------
    void pushModal(std::unique_ptr<juce::Component> host);
    void appendModal(std::unique_ptr<juce::Component> host) override;
    void modalStackChanged() override;
    void closeModal(juce::Component* host) override;
    static void closeModal(juce::Component* editor, juce::Component* host);
    void removeModal(juce::Component* host);
    void applyBypassDimming();
    // Keyboard focus that lands on the editor while a dialog is open goes on
    // to the dialog.
    void focusGained(FocusChangeType cause) override;
    void focusTopModal();
    void raiseTopModal();

    // ---- A/B state menu and clipboard --------------------------------------
    void showStateMenu(int slot, juce::Component* anchor);
    void closeStateMenu();
    bool copySlotToClipboard(int slot);
    bool pasteClipboardToSlot(int slot);
    void refreshSlotState(int slot);
    bool rebuildSlotBaseline(int slot);

private:
    friend class VyrEditorTestAccess;

    // ---- Construction ------------------------------------------------------
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    std::unique_ptr<SliderAttachment> attachSlider(const juce::String& parameterId,
                                                   juce::Slider& slider);
    std::unique_ptr<ButtonAttachment> attachButton(const juce::String& parameterId,
                                                   juce::Button& button);
    // An attachment for a parameter of the tree (none when it lacks it), with
    // the control marked for the gesture shield.
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach(const juce::String& parameterId, Control& control)
    {
        if (processor.parameters.getParameter(parameterId) == nullptr)
            return nullptr;
        auto attachment = std::make_unique<Attachment>(processor.parameters, parameterId, control);
        hvxAaxAutomation::setParameterProperty(control, processor.parameters, parameterId);
        return attachment;
    }
    template <typename Attachment>
    static void storeAttachment(std::unique_ptr<Attachment>& member,
                                std::unique_ptr<Attachment> attachment)
    {
        member = std::move(attachment);
    }
    void resetAttachments();
    void endSliderDrags();
    void addBarButton(BarButton& button, bool clickTogglesState);
    void addBigKnob(InteractiveSlider& knob);
    static void styleSmallKnob(InteractiveSlider& knob);
    void setDefaultOnDoubleClick(juce::Slider& slider, const juce::String& parameterId);
    void addKnobOverlay(SmallKnobTextOverlay& overlay, juce::Slider& slider,
                        const juce::String& caption, bool percentMode);
    void bindParameterPointers();
    void buildControls();
    void buildPanels();
    void buildPresetBar();
    void buildOverlays();
    void detachCallbacks();
    void teardownWidgets();

    // ---- Control callbacks -------------------------------------------------
    void installControlCallbacks();
    void onInfoHitboxClick();
    void onAdvancedToggleClick();
    void onSlotARightClick(const juce::MouseEvent& event);
    void onSlotBRightClick(const juce::MouseEvent& event);
    void onSmallKnobDragStart(SmallKnobTextOverlay& overlay);
    void onSmallKnobValueChange(SmallKnobTextOverlay& overlay);
    void onSmallKnobDragEnd(SmallKnobTextOverlay& overlay);
    float inputMeterLevel() const;
    float outputMeterLevel() const;
    bool meterActive() const;
    float delayGetValue() const;
    void delaySetValue(float milliseconds);
    void delayBeginGesture();
    void delayEndGesture();

    // ---- Refresh -----------------------------------------------------------
    int readLimiterIndex() const;
    void readMainBusChannels(int& inputs, int& outputs) const;
    void copySlotBaselineFromProcessor(int slot);

    // ---- Layout ------------------------------------------------------------
    const juce::Image& backgroundAtScale(float scale);

    // ---- Buttons, commands and keys ----------------------------------------
    friend class ControlsTestAccess;
    void asyncUpdateChannelModeButton();
    void copyActiveSlotToOtherSlot();
    // Moves the flash overlay over the button, in the button's shape.
    void placeButtonFlash(juce::Button& button);

    // ---- Info panel and outside clicks -------------------------------------
    class HalvexGlobalMouseCloser : public juce::MouseListener
    {
    public:
        explicit HalvexGlobalMouseCloser(VyrAudioProcessorEditor& editor) : owner(&editor) {}
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        juce::Component::SafePointer<VyrAudioProcessorEditor> owner;
    };

    struct OutsideClick
    {
        juce::uint32 timeMs = 0;
        juce::Point<int> point;
        bool valid = false;
    };

    bool handleOutsideClick(const juce::MouseEvent& event);
    // The rule at a given time; true when it posted a close.
    bool handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs);
    void asyncCloseInfoPanel();
    void openPanel(juce::Component& panel);
    void closePanel(juce::Component& panel);

    // ---- A/B state menu and clipboard --------------------------------------
    bool isPasteableBlob(const juce::MemoryBlock& blob) const;
    void stateMenuCopyToOther(int slot, int other);
    void stateMenuCopy(int slot);
    void stateMenuPaste(int slot);
    void stateMenuReset(int slot);
    void stateMenuDismiss();
    static void dismissStateCalloutLater(juce::Component::SafePointer<juce::Component> box);

    // ---- Members (construction order) --------------------------------------
    juce::String slotPresetKeys[2]{"Factory/Default", "Factory/Default"};
    int activeSlot = 0;
    bool slotModified[2]{};
    float slotBaselineCopy[2][ParameterIds::numSlotTracked]{};
    bool slotHasBaselineCopy[2]{};
    std::array<juce::RangedAudioParameter*, ParameterIds::numSlotTracked> trackedParameters{};
    juce::RangedAudioParameter* bypassParameter = nullptr;
    juce::RangedAudioParameter* filterPlacementParameter = nullptr;
    juce::RangedAudioParameter* polarityParameter = nullptr;
    juce::RangedAudioParameter* channelModeParameter = nullptr;
    juce::RangedAudioParameter* limiterParameter = nullptr;
    juce::AudioParameterChoice* limiterChoiceParameter = nullptr;
    bool cachedBypass = false;
    bool cachedFilterPost = false;
    bool cachedPolarityInverted = false;
    bool cachedChannelMode = false;
    int cachedLimiterIndex = -1;
    // The framework editor's processor reference, with its own type.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow-field"
#endif
    VyrAudioProcessor& processor;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    VunkLookAndFeel vunkLookAndFeel;
    juce::Image backgroundImage;
    PresetManager* presetManager = nullptr;
    std::vector<PresetEntry> presetList;
    bool presetListScanned = false;
    // Shared with the open browser, which may outlive the editor by a message.
    std::shared_ptr<std::map<juce::String, bool>> presetFolderExpanded =
        std::make_shared<std::map<juce::String, bool>>();
    std::atomic<bool> slotNamesPending{false};
    int mainBusInputChannels = -1;
    int mainBusOutputChannels = -1;
    juce::uint32 lastSlowTick = 0;
    std::vector<std::unique_ptr<juce::Component>> modalStack;
    int modalCount = 0;
    juce::Component::SafePointer<juce::Component> topModal;
    juce::Image ledImageSource;
    juce::Image toggleImageSource;
    juce::ImageComponent ledImage;
    InteractiveSlider driveKnob, amountKnob, freqKnob;
    bool hostPlaying = true;
    IOVerticalSlider inputSlider{"IN"};
    IOVerticalSlider outputSlider{"OUT"};
    SimpleVUMeter inputMeter, outputMeter;
    ToggleImageButton bypassButton{"bypassOn"};
    BarButton presetDisplayButton;
    BarButton previousPresetButton;
    BarButton nextPresetButton;
    BarButton slotAButton;
    BarButton slotBButton;
    BarButton advancedToggleButton;
    BarButton channelModeButton;
    BarButton limiterButton;
    BarButton polarityButton;
    MsDelayForPhaseControl delayControl;
    BarButton filterPlacementButton;
    std::unique_ptr<SliderAttachment> driveAttachment, amountAttachment, freqAttachment,
        inputAttachment, outputAttachment, hpfAttachment, lpfAttachment, mixAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment, polarityAttachment, filterAttachment,
        channelModeAttachment;
    juce::Component::SafePointer<juce::Component> presetCallout;
    juce::Component::SafePointer<juce::Component> stateCallout;
    juce::uint32 presetMenuReopenTime = 0;
    std::unique_ptr<InfoKeyListener> keyListener;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    std::unique_ptr<HalvexHitboxLNF> hitboxLookAndFeel;
    bool isClosing = false;
    InfoPanel infoPanel;
    HalvexPanelToggleHitboxButton infoHitbox{"halvexPanelToggleHitbox"};
    InfoPanel advancedPanel;
    BarButton manualButton;
    BarButton websiteButton;
    BarButton shortcutsButton;
    HalvexGlobalMouseCloser globalMouseCloser{*this};
    OutsideClick lastOutsideClick;
    bool globalMouseCloserActive = false;
    InteractiveSlider hpfKnob, mixKnob, lpfKnob;
    enum KnobOverlay
    {
        hpfOverlay,
        mixOverlay,
        lpfOverlay
    };
    std::array<SmallKnobTextOverlay, 3> knobOverlays;
    EphemeralOverlay bypassDimOverlay, presetFlashOverlay, buttonFlashOverlay;
    bool bypassDimShown = false;
    juce::Label versionLabel;
    juce::ComponentAnimator animator;

    // The background at the pixel size it was last painted at, so a paint is
    // a plain copy.
    juce::Image scaledBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessorEditor)
};

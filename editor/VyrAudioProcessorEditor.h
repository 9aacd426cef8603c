#pragma once

#include "editor/EditorTeardownLock.h"
#include "editor/ParentVisibilityWatch.h"
#include "editor/automation/AutomationEditor.h"
#include "editor/face/PedalFace.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/layers/EditorBackground.h"
#include "editor/modal/ModalStack.h"
#include "editor/panels/AdvancedPanel.h"
#include "editor/panels/InfoPanelView.h"
#include "editor/presets/PresetBar.h"
#include "editor/slots/SlotView.h"
#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/look/TransparentCalloutLookAndFeel.h"
#include "interface_kit/look/VunkLookAndFeel.h"
#include "processor/VyrAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A forward declaration is enough for the unique_ptr member, because the editor's constructor and
// destructor are defined where the full type is known.
class InfoKeyListener;

// VYR's window. It owns its parts (the pedal face, the preset bar, the slot
// view, the two panels and the dialogs over them), adds their widgets as its
// own children, lays them out and keeps them in their front-to-back order,
// runs the refresh timer and takes everything down in order, from any thread.
class VyrAudioProcessorEditor : private EditorTeardownLock,
                                public hvxAaxAutomation::Editor,
                                public juce::Timer,
                                public HvxDialog::DialogParent,
                                private SlotView::Host,
                                private PresetBar::Host,
                                private AdvancedPanel::Host,
                                private InfoPanelView::Host
{
public:
    // Keeps a reference to the processor, which must outlive the editor.
    explicit VyrAudioProcessorEditor(VyrAudioProcessor& processor);
    ~VyrAudioProcessorEditor() override;

    static constexpr int editorWidth = 512;
    static constexpr int editorHeight = 528;
    static constexpr int presetBarHeight = 64;
    static constexpr int timerIntervalMs = 16;
    // The meters and the bus layout are read at most this often.
    static constexpr juce::uint32 slowTickMs = 16;

    // ---- Buttons, commands and keys ----------------------------------------
    enum CommandId
    {
        // The values are fixed and not contiguous, jumping from 65236 to 65242, so they cannot be
        // walked as a range.
        cmdToggleAdvancedPanel = 65233,
        cmdSwitchSlot = 65234,
        cmdToggleBypass = 65235,
        cmdCopySlotToOther = 65236,
        cmdTogglePresetMenu = 65242,
        cmdNextPreset = 65243,
        cmdPreviousPreset = 65244
    };

    PedalFace& pedalFace() { return face; }
    PresetBar& presetBar() { return presets; }
    SlotView& slotView() { return slots; }
    AdvancedPanel& advancedPanel() { return advanced; }
    InfoPanelView& infoPanelView() { return info; }
    ModalStack& modalStack() { return modals; }
    ButtonFlash& buttonFlash() { return flash; }
    EditorBackground& background() { return backdrop; }
    juce::KeyListener& shortcutKeys();

    void mouseDown(const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage(int commandId) override;
    // Keyboard focus that lands on the window while a dialog is open goes on
    // to the dialog.
    void focusGained(FocusChangeType cause) override;

    void timerCallback() override;
    // One timer tick at the given time.
    void tick(juce::uint32 nowMs);
    void tickAnimations(juce::uint32 nowMs);
    void refreshParameterControls() override;
    void restackLayers() override;
    void raisePanels();
    void applyBypassDimming() override;
    // Shortcut keys act only while the setting is on and no dialog is open.
    bool acceptsShortcutKeys() const;

    void appendModal(std::unique_ptr<juce::Component> host) override;
    void modalStackChanged() override;
    void closeModal(juce::Component* host) override;

    static VyrAudioProcessorEditor*
    asVyrEditor(const juce::Component::SafePointer<juce::Component>& c);

private:
    // What the parts ask of the window, each through its own interface.
    bool isClosing() const override { return closing; }
    void updatePresetDisplay() override;
    bool shortcutsShownOn() const override;
    void updateShortcutsButton() override;
    void closePresetMenu() override;
    juce::ComponentListener& calloutListener() override;
    void raiseTopModal() override;
    int activeSlot() const override;
    juce::String presetKey(int slot) const override;
    bool isModified(int slot) const override;
    void catchUpWithProcessor() override;
    void followProcessor() override;
    void namePreset(int slot, const juce::String& key) override;
    void rebaseSlot(int slot) override;
    void closeStateMenu() override;
    void showLoadedParameters() override;
    juce::Component* topModal() const override;
    int modalCount() const override;

    void addWidgets();
    // Every drag or wheel gesture the user still holds, ended as a release
    // would end it.
    void endOpenGestures();
    // The bar's buttons, in the order they stack in.
    std::array<BarButton*, 6> barButtons();

    VyrAudioProcessor& vyrProcessor;
    bool closing = false;
    VunkLookAndFeel vunkLookAndFeel;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;
    EditorBackground backdrop;
    ModalStack modals;
    ButtonFlash flash;
    PedalFace face;
    AdvancedPanel advanced;
    InfoPanelView info;
    PresetBar presets;
    SlotView slots;
    std::unique_ptr<InfoKeyListener> keyListener;
    ParentVisibilityWatch parentWatch;
    juce::uint32 lastSlowTick = 0;

    // Attachments, listeners and callbacks refer to this very object, so a copy could not work.
    // Debug builds also report editors that were never deleted.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyrAudioProcessorEditor)
};

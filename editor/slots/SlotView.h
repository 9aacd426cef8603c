#pragma once

#include "interface_kit/look/TransparentCalloutLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "processor/VyrAudioProcessor.h"
#include "processor/parameters/ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class ButtonFlash;

// The A and B buttons and the two slots as the processor holds them: the
// active slot, each slot's preset key, modified flag and baseline. After any
// change from outside, followProcessor takes them all from the processor
// again; nothing else writes them. Also the A/B state menu and the clipboard.
class SlotView : private juce::Button::Listener,
                 public juce::ChangeListener,
                 public juce::AsyncUpdater,
                 private juce::ComponentListener
{
public:
    // What the slot view asks of the window around it.
    struct Host
    {
        virtual ~Host() = default;
        virtual bool isClosing() const = 0;
        virtual void updatePresetDisplay() = 0;
        virtual bool shortcutsShownOn() const = 0;
        virtual void updateShortcutsButton() = 0;
        virtual void closePresetMenu() = 0;
        // Hears the state menu's box show, hide and go, as it hears the
        // preset browser's.
        virtual juce::ComponentListener& calloutListener() = 0;
        virtual void restackLayers() = 0;
        virtual void raiseTopModal() = 0;
    };

    SlotView(VyrAudioProcessor& processor, juce::Component& window, Host& host, ButtonFlash& flash,
             std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel);
    ~SlotView() override;

    BarButton& slotAButton() { return slotButtons[0]; }
    BarButton& slotBButton() { return slotButtons[1]; }

    int activeSlot() const { return active; }
    const juce::String& presetKey(int slot) const { return slotPresetKeys[slot]; }
    bool isModified(int slot) const { return slotModified[slot]; }
    bool hasBaselineCopy(int slot) const { return slotHasBaselineCopy[slot]; }
    float baselineCopy(int slot, int index) const { return slotBaselineCopy[slot][index]; }
    bool slotNamesPending() const { return namesPending.load(); }

    // The baselines of both slots at the window's opening.
    void buildBaselines();
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    // A change that came while the window was hidden, shown now.
    void followPendingChange();
    // The timer's look at the active slot's modified flag.
    void refreshModifiedFlag();

    // Takes the active slot, both slots' keys, modified flags and baselines
    // and the shortcut setting from the processor: after a host restore, a
    // preset load or slot switch made elsewhere, the window shows what is.
    void followProcessor();
    // followProcessor when the processor's active slot or shortcut setting
    // moved without the window; what acts on the active slot calls it first.
    void catchUpWithProcessor();

    void selectSlot(int slot);
    void switchSlot();
    void syncSlotPresetKey(int slot);
    void syncSlotBaseline(int slot);
    void rebaseSlot(int slot);
    // A preset loaded into the slot: its key, in the window and the processor.
    void namePreset(int slot, const juce::String& key);
    void flashSlotButton(int slot);
    void copyActiveSlotToOtherSlot();

    void showStateMenu(int slot, juce::Component* anchor);
    void closeStateMenu();
    juce::Component* stateCallout() const { return callout.getComponent(); }
    bool copySlotToClipboard(int slot);
    bool pasteClipboardToSlot(int slot);
    void refreshSlotState(int slot);
    bool rebuildSlotBaseline(int slot);

    // The window is going: no more callbacks from the buttons or the processor.
    void detachCallbacks();
    void stopFollowingProcessor();
    // Drops the menu without touching it, on a thread that may not.
    void forgetStateMenu() { callout = nullptr; }

    void buttonClicked(juce::Button* button) override;

private:
    void componentBeingDeleted(juce::Component& component) override;

    void copySlotBaselineFromProcessor(int slot);
    bool isPasteableBlob(const juce::MemoryBlock& blob) const;
    void stateMenuCopyToOther(int slot, int other);
    void stateMenuCopy(int slot);
    void stateMenuPaste(int slot);
    void stateMenuReset(int slot);
    void stateMenuDismiss();
    static void dismissStateCalloutLater(juce::Component::SafePointer<juce::Component> box);

    VyrAudioProcessor& processor;
    juce::Component& window;
    Host& host;
    ButtonFlash& buttonFlash;
    std::shared_ptr<TransparentCalloutLookAndFeel> calloutLookAndFeel;

    juce::String slotPresetKeys[2];
    int active = 0;
    bool slotModified[2]{};
    float slotBaselineCopy[2][ParameterIds::numSlotTracked]{};
    bool slotHasBaselineCopy[2]{};
    std::array<juce::RangedAudioParameter*, ParameterIds::numSlotTracked> trackedParameters{};
    std::atomic<bool> namesPending{false};
    BarButton slotButtons[2];
    juce::Component::SafePointer<juce::Component> callout;

    JUCE_DECLARE_NON_COPYABLE(SlotView)
};

// The value a slot's state tree stores for a parameter, as a finite float.
bool readStateParameterValue(const juce::ValueTree& tree, const juce::Identifier& parameterId,
                             float& out);

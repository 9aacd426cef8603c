#pragma once

#include "editor/VyrAudioProcessorEditor.h"

#include "support/MessageLoop.h"

// What the bar buttons, commands, keys, panels and the state menu work on,
// through the parts' own interfaces.
class ControlsTestAccess
{
public:
    explicit ControlsTestAccess(VyrAudioProcessorEditor& e) : editor(e) {}

    VyrAudioProcessorEditor& editor;

    PresetBar& presets() { return editor.presetBar(); }
    SlotView& slots() { return editor.slotView(); }
    AdvancedPanel& advanced() { return editor.advancedPanel(); }
    InfoPanelView& info() { return editor.infoPanelView(); }

    BarButton& previousPreset() { return presets().previousPresetButton(); }
    BarButton& presetDisplay() { return presets().presetDisplayButton(); }
    BarButton& nextPreset() { return presets().nextPresetButton(); }
    BarButton& slotA() { return slots().slotAButton(); }
    BarButton& slotB() { return slots().slotBButton(); }
    BarButton& advancedToggle() { return advanced().advancedToggleButton(); }
    BarButton& channelMode() { return advanced().channelModeButton(); }
    BarButton& limiter() { return advanced().limiterButton(); }
    BarButton& polarity() { return advanced().polarityButton(); }
    BarButton& filterPlacement() { return advanced().filterPlacementButton(); }
    BarButton& manual() { return info().manualButton(); }
    BarButton& website() { return info().websiteButton(); }
    BarButton& shortcuts() { return info().shortcutsButton(); }
    EphemeralOverlay& buttonFlash() { return editor.buttonFlash().overlay(); }
    EphemeralOverlay& bypassDim() { return editor.pedalFace().bypassDimOverlay(); }
    InfoPanel& infoPanel() { return info().panel(); }
    InfoPanel& advancedPanel() { return advanced().panel(); }
    juce::Component& infoHitbox() { return info().infoHitbox(); }
    juce::MouseListener& globalMouseCloser() { return info().globalMouseCloser(); }
    bool globalMouseCloserActive() const
    {
        return editor.infoPanelView().globalMouseCloserActive();
    }
    juce::KeyListener& keyListener() { return editor.shortcutKeys(); }
    int modalCount() const { return editor.modalStack().modalCount(); }
    // Escape at the top dialog, as its host receives it.
    void escapeTopDialog()
    {
        if (auto* top = editor.modalStack().topModal())
            top->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    }
    // Escape on the top dialog, then the loop until no dialog is left (they
    // go after their fade); false if one never goes.
    bool cancelTopDialog()
    {
        escapeTopDialog();
        return runMessageLoopUntil([this] { return modalCount() == 0; });
    }
    int activeSlot() const { return editor.slotView().activeSlot(); }
    juce::String slotPresetKey(int slot) const { return editor.slotView().presetKey(slot); }
    bool slotHasBaselineCopy(int slot) const { return editor.slotView().hasBaselineCopy(slot); }
    float slotBaselineCopy(int slot, int index) const
    {
        return editor.slotView().baselineCopy(slot, index);
    }
    juce::Component* stateCallout() { return slots().stateCallout(); }
    juce::Component* presetCallout() { return presets().presetCallout(); }
    juce::Component* topModal() { return editor.modalStack().topModal(); }

    bool handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs)
    {
        return info().handleOutsideClick(event, nowMs);
    }
};

// Runs what the message loop holds now, then keeps it running for a while
// (timers, delayed calls, fades).
inline void pumpMessages(int milliseconds = 0)
{
    // With 0 milliseconds this single pass is all that runs.
    runMessageLoop();
    if (milliseconds > 0)
    {
        runMessageLoopFor(milliseconds);
        // Delivers what timers and delayed calls posted near the end of the timed run.
        runMessageLoop();
    }
}

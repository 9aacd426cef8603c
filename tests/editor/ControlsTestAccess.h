/*
 * Hands tests the members of one editor, mostly by reference, so that they click, read and
 * overwrite the very objects the editor works on. The view owns nothing and can be used only while
 * that editor lives. What a click or a timer sets off arrives through the message loop, which
 * pumpMessages runs between an action and its check.
 */
#pragma once

#include "editor/InfoKeyListener.h"
#include "editor/VyrAudioProcessorEditor.h"

#include "support/MessageLoop.h"

// Test-only view of what the bar buttons, commands, keys, panels and the
// state menu work on.
class ControlsTestAccess
{
public:
    explicit ControlsTestAccess(VyrAudioProcessorEditor& e) : editor(e) {}

    VyrAudioProcessorEditor& editor;

    BarButton& previousPreset() { return editor.previousPresetButton; }
    BarButton& presetDisplay() { return editor.presetDisplayButton; }
    BarButton& nextPreset() { return editor.nextPresetButton; }
    BarButton& slotA() { return editor.slotAButton; }
    BarButton& slotB() { return editor.slotBButton; }
    BarButton& advancedToggle() { return editor.advancedToggleButton; }
    BarButton& channelMode() { return editor.channelModeButton; }
    BarButton& limiter() { return editor.limiterButton; }
    BarButton& polarity() { return editor.polarityButton; }
    BarButton& filterPlacement() { return editor.filterPlacementButton; }
    BarButton& manual() { return editor.manualButton; }
    BarButton& website() { return editor.websiteButton; }
    BarButton& shortcuts() { return editor.shortcutsButton; }
    // One overlay serves all the bar buttons. It is moved over the button that flashes, so a test
    // must look at its bounds as well as its visibility.
    EphemeralOverlay& buttonFlash() { return editor.buttonFlashOverlay; }
    EphemeralOverlay& bypassDim() { return editor.bypassDimOverlay; }
    InfoPanel& infoPanel() { return editor.infoPanel; }
    InfoPanel& advancedPanel() { return editor.advancedPanel; }
    juce::Component& infoHitbox() { return editor.infoHitbox; }
    juce::MouseListener& globalMouseCloser() { return editor.globalMouseCloser; }
    bool globalMouseCloserActive() const { return editor.globalMouseCloserActive; }
    juce::KeyListener& keyListener() { return *editor.keyListener; }
    int& modalCount() { return editor.modalCount; }
    // Escape at the top dialog, as its host receives it.
    void escapeTopDialog()
    {
        // The pointer is null when no dialog is open or the last one was deleted, and Escape then
        // does nothing.
        if (auto* top = editor.topModal.getComponent())
            top->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    }
    int activeSlot() const { return editor.activeSlot; }
    // This and the three accessors below index the editor's arrays without a range check, so the
    // slot must be a valid one.
    juce::String& slotPresetKey(int slot) { return editor.slotPresetKeys[slot]; }
    bool& slotModified(int slot) { return editor.slotModified[slot]; }
    bool& slotHasBaselineCopy(int slot) { return editor.slotHasBaselineCopy[slot]; }
    float& slotBaselineCopy(int slot, int index) { return editor.slotBaselineCopy[slot][index]; }
    // Null once the callout is gone, which is how tests see that it closed.
    juce::Component* stateCallout() { return editor.stateCallout.getComponent(); }
    juce::Component* presetCallout() { return editor.presetCallout.getComponent(); }
    juce::Component* topModal() { return editor.topModal.getComponent(); }

    bool handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs)
    {
        // The time is an argument, so a test can place a click at any moment without waiting.
        return editor.handleOutsideClick(event, nowMs);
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

#pragma once

#include "editor/VyrAudioProcessorEditor.h"

// Test-only view of the editor's members.
class VyrEditorTestAccess
{
public:
    explicit VyrEditorTestAccess(VyrAudioProcessorEditor& e) : editor(e) {}

    // ---- Preset bar, save and delete, modal stack -----------------------------
    juce::String& slotPresetKey(int slot) { return editor.slotPresetKeys[slot]; }
    int& activeSlot() { return editor.activeSlot; }
    std::vector<PresetEntry>& presetList() { return editor.presetList; }
    std::shared_ptr<std::map<juce::String, bool>> presetFolderExpanded()
    {
        return editor.presetFolderExpanded;
    }
    juce::Component* presetCallout() { return editor.presetCallout.getComponent(); }
    juce::uint32& presetMenuReopenTime() { return editor.presetMenuReopenTime; }
    BarButton& previousPresetButton() { return editor.previousPresetButton; }
    BarButton& presetDisplayButton() { return editor.presetDisplayButton; }
    BarButton& nextPresetButton() { return editor.nextPresetButton; }
    EphemeralOverlay& presetFlashOverlay() { return editor.presetFlashOverlay; }
    EphemeralOverlay& bypassDimOverlay() { return editor.bypassDimOverlay; }
    std::vector<std::unique_ptr<juce::Component>>& modalStack() { return editor.modalStack; }
    int modalCount() const { return editor.modalCount; }
    juce::Component* topModal() { return editor.topModal.getComponent(); }

    VyrAudioProcessorEditor& editor;
};

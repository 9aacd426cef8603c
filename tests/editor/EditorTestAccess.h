#pragma once

#include "editor/VyrAudioProcessorEditor.h"

// Test-only view of the editor's members.
class VyrEditorTestAccess
{
public:
    using Editor = VyrAudioProcessorEditor;

    explicit VyrEditorTestAccess(Editor& e) : editor(e) {}

    int activeSlot() const { return editor.activeSlot; }
    juce::String& slotPresetKey(int slot) { return editor.slotPresetKeys[slot]; }
    bool& slotModified(int slot) { return editor.slotModified[slot]; }
    bool slotHasBaselineCopy(int slot) const { return editor.slotHasBaselineCopy[slot]; }
    float slotBaselineCopy(int slot, int i) const { return editor.slotBaselineCopy[slot][i]; }
    bool slotNamesPending() const { return editor.slotNamesPending.load(); }
    bool hostPlaying() const { return editor.hostPlaying; }
    int mainBusInputChannels() const { return editor.mainBusInputChannels; }
    int mainBusOutputChannels() const { return editor.mainBusOutputChannels; }
    juce::uint32& lastSlowTick() { return editor.lastSlowTick; }
    bool bypassDimShown() const { return editor.bypassDimShown; }
    int modalCount() const { return editor.modalCount; }
    juce::Image& backgroundImage() { return editor.backgroundImage; }
    const juce::Image& scaledBackground() const { return editor.scaledBackground; }

    juce::ImageComponent& ledImage() { return editor.ledImage; }
    InteractiveSlider& driveKnob() { return editor.driveKnob; }
    InteractiveSlider& amountKnob() { return editor.amountKnob; }
    InteractiveSlider& freqKnob() { return editor.freqKnob; }
    InteractiveSlider& hpfKnob() { return editor.hpfKnob; }
    InteractiveSlider& mixKnob() { return editor.mixKnob; }
    InteractiveSlider& lpfKnob() { return editor.lpfKnob; }
    IOVerticalSlider& inputSlider() { return editor.inputSlider; }
    IOVerticalSlider& outputSlider() { return editor.outputSlider; }
    SimpleVUMeter& inputMeter() { return editor.inputMeter; }
    SimpleVUMeter& outputMeter() { return editor.outputMeter; }
    ToggleImageButton& bypassButton() { return editor.bypassButton; }
    BarButton& presetDisplayButton() { return editor.presetDisplayButton; }
    BarButton& previousPresetButton() { return editor.previousPresetButton; }
    BarButton& nextPresetButton() { return editor.nextPresetButton; }
    BarButton& slotAButton() { return editor.slotAButton; }
    BarButton& slotBButton() { return editor.slotBButton; }
    BarButton& advancedToggleButton() { return editor.advancedToggleButton; }
    BarButton& channelModeButton() { return editor.channelModeButton; }
    BarButton& limiterButton() { return editor.limiterButton; }
    BarButton& polarityButton() { return editor.polarityButton; }
    BarButton& filterPlacementButton() { return editor.filterPlacementButton; }
    BarButton& manualButton() { return editor.manualButton; }
    BarButton& websiteButton() { return editor.websiteButton; }
    BarButton& shortcutsButton() { return editor.shortcutsButton; }
    MsDelayForPhaseControl& delayControl() { return editor.delayControl; }
    InfoPanel& infoPanel() { return editor.infoPanel; }
    InfoPanel& advancedPanel() { return editor.advancedPanel; }
    HalvexPanelToggleHitboxButton& infoHitbox() { return editor.infoHitbox; }
    SmallKnobTextOverlay& knobOverlay(int i) { return editor.knobOverlays[(size_t)i]; }
    EphemeralOverlay& bypassDimOverlay() { return editor.bypassDimOverlay; }
    EphemeralOverlay& presetFlashOverlay() { return editor.presetFlashOverlay; }
    EphemeralOverlay& buttonFlashOverlay() { return editor.buttonFlashOverlay; }
    juce::Label& versionLabel() { return editor.versionLabel; }

    // ---- Preset bar, save and delete, modal stack -----------------------------
    void setActiveSlot(int slot) { editor.activeSlot = slot; }
    std::vector<PresetEntry>& presetList() { return editor.presetList; }
    std::shared_ptr<std::map<juce::String, bool>> presetFolderExpanded()
    {
        return editor.presetFolderExpanded;
    }
    juce::Component* presetCallout() { return editor.presetCallout.getComponent(); }
    juce::Component* stateCallout() { return editor.stateCallout.getComponent(); }
    juce::uint32& presetMenuReopenTime() { return editor.presetMenuReopenTime; }
    std::vector<std::unique_ptr<juce::Component>>& modalStack() { return editor.modalStack; }
    juce::Component* topModal() { return editor.topModal.getComponent(); }

    void tickAnimations(juce::uint32 now) { editor.tickAnimations(now); }
    float delayGetValue() const { return editor.delayGetValue(); }
    void delaySetValue(float ms) { editor.delaySetValue(ms); }

    // Opens a plain component as a dialog host over the editor.
    juce::Component* pushModal()
    {
        auto host = std::make_unique<juce::Component>();
        auto* raw = host.get();
        editor.addAndMakeVisible(*raw);
        editor.appendModal(std::move(host));
        editor.modalStackChanged();
        editor.restackLayers();
        return raw;
    }

    Editor& editor;
};

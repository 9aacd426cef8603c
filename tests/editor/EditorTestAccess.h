/*
 * Gives tests one flat way into an editor: the accessors ask the part that owns a widget or value
 * at the moment of the call, so what they return is the editor's current state and not a copy kept
 * here. Besides reading, a test can drive the editor by hand, moving time on through the tick
 * methods and laying a dialog host over it with pushModal. The one piece of state kept between
 * calls is the clock used for slow ticks.
 */
#pragma once

#include "editor/VyrAudioProcessorEditor.h"

// The editor's parts and widgets, through the parts' own interfaces.
class VyrEditorTestAccess
{
public:
    using Editor = VyrAudioProcessorEditor;

    // Keeps a reference and owns nothing, so the editor has to outlive every use of this object. A
    // fixture holding both must declare the editor first, as members are built in that order.
    explicit VyrEditorTestAccess(Editor& e) : editor(e) {}

    PedalFace& face() { return editor.pedalFace(); }
    PresetBar& presets() { return editor.presetBar(); }
    SlotView& slots() { return editor.slotView(); }
    AdvancedPanel& advanced() { return editor.advancedPanel(); }
    InfoPanelView& info() { return editor.infoPanelView(); }
    ModalStack& modals() { return editor.modalStack(); }

    // The const readers go through the editor member directly because the part accessors above are
    // not const. A const method may still call non-const functions on a referenced object.
    int activeSlot() const { return editor.slotView().activeSlot(); }
    juce::String slotPresetKey(int slot) const { return editor.slotView().presetKey(slot); }
    bool slotHasBaselineCopy(int slot) const { return editor.slotView().hasBaselineCopy(slot); }
    float slotBaselineCopy(int slot, int i) const
    {
        return editor.slotView().baselineCopy(slot, i);
    }
    bool slotNamesPending() const { return editor.slotView().slotNamesPending(); }
    int mainBusInputChannels() { return advanced().mainBusInputChannels(); }
    int mainBusOutputChannels() { return advanced().mainBusOutputChannels(); }
    bool hostPlaying() const { return editor.pedalFace().hostPlaying(); }
    // A timer tick that is a slow one, on a clock moved on by the slow tick's
    // spacing instead of waiting for it.
    void slowTick()
    {
        // Counting from the later of the two clocks keeps calls a full spacing apart even within
        // one millisecond. With a spacing of 100, a first call at 5000 ticks at 5100; a second at
        // 5003 takes the larger 5100 and ticks at 5200.
        slowTickTime =
            juce::jmax(slowTickTime, juce::Time::getMillisecondCounter()) + Editor::slowTickMs;
        editor.tick(slowTickTime);
    }
    bool bypassDimShown() const { return editor.pedalFace().bypassDimShown(); }
    int modalCount() const { return editor.modalStack().modalCount(); }
    juce::Image& backgroundImage() { return editor.background().sourceImage(); }
    const juce::Image& scaledBackground() const { return editor.background().scaledImage(); }

    juce::ImageComponent& ledImage() { return face().ledImage(); }
    InteractiveSlider& driveKnob() { return face().driveKnob(); }
    InteractiveSlider& amountKnob() { return face().amountKnob(); }
    InteractiveSlider& freqKnob() { return face().freqKnob(); }
    InteractiveSlider& hpfKnob() { return advanced().hpfKnob(); }
    InteractiveSlider& mixKnob() { return advanced().mixKnob(); }
    InteractiveSlider& lpfKnob() { return advanced().lpfKnob(); }
    IOVerticalSlider& inputSlider() { return face().inputSlider(); }
    IOVerticalSlider& outputSlider() { return face().outputSlider(); }
    SimpleVUMeter& inputMeter() { return face().inputMeter(); }
    SimpleVUMeter& outputMeter() { return face().outputMeter(); }
    ToggleImageButton& bypassButton() { return face().bypassButton(); }
    BarButton& presetDisplayButton() { return presets().presetDisplayButton(); }
    BarButton& previousPresetButton() { return presets().previousPresetButton(); }
    BarButton& nextPresetButton() { return presets().nextPresetButton(); }
    BarButton& slotAButton() { return slots().slotAButton(); }
    BarButton& slotBButton() { return slots().slotBButton(); }
    BarButton& advancedToggleButton() { return advanced().advancedToggleButton(); }
    BarButton& channelModeButton() { return advanced().channelModeButton(); }
    BarButton& limiterButton() { return advanced().limiterButton(); }
    BarButton& polarityButton() { return advanced().polarityButton(); }
    BarButton& filterPlacementButton() { return advanced().filterPlacementButton(); }
    BarButton& manualButton() { return info().manualButton(); }
    BarButton& websiteButton() { return info().websiteButton(); }
    BarButton& shortcutsButton() { return info().shortcutsButton(); }
    MsDelayForPhaseControl& delayControl() { return advanced().delayControl(); }
    InfoPanel& infoPanel() { return info().panel(); }
    InfoPanel& advancedPanel() { return advanced().panel(); }
    HalvexPanelToggleHitboxButton& infoHitbox() { return info().infoHitbox(); }
    SmallKnobTextOverlay& knobOverlay(int i) { return advanced().knobOverlay(i); }
    EphemeralOverlay& bypassDimOverlay() { return face().bypassDimOverlay(); }
    EphemeralOverlay& presetFlashOverlay() { return presets().presetFlashOverlay(); }
    EphemeralOverlay& buttonFlashOverlay() { return editor.buttonFlash().overlay(); }
    juce::Label& versionLabel() { return advanced().versionLabel(); }

    const std::vector<PresetEntry>& presetList() { return presets().presetEntries(); }
    std::shared_ptr<std::map<juce::String, bool>> presetFolderExpanded()
    {
        return presets().folderStates();
    }
    // Null while no call-out is open, which tests use to tell whether the preset browser is
    // showing.
    juce::Component* presetCallout() { return presets().presetCallout(); }
    juce::Component* stateCallout() { return slots().stateCallout(); }
    const std::vector<std::unique_ptr<juce::Component>>& modalStack() { return modals().hosts(); }
    juce::Component* topModal() { return modals().topModal(); }

    // The caller supplies the time, so passing one well ahead of the real clock ends a fade
    // without waiting for it.
    void tickAnimations(juce::uint32 now) { editor.tickAnimations(now); }
    float delayGetValue() const { return editor.advancedPanel().delayGetValue(); }
    void delaySetValue(float ms) { editor.advancedPanel().delaySetValue(ms); }

    // Opens a plain component as a dialog host over the editor.
    juce::Component* pushModal()
    {
        auto host = std::make_unique<juce::Component>();
        // Taken before the move, since the unique_ptr is empty afterwards. Ownership goes to the
        // modal stack, so the returned pointer must not be deleted by the test, nor used once the
        // stack has dropped the host.
        auto* raw = host.get();
        modals().pushModal(std::move(host));
        // Comes after the push, so that the new host is already there when the layers are put in
        // order.
        editor.restackLayers();
        return raw;
    }

    Editor& editor;

private:
    // The last time handed to the editor by slowTick. Zero before the first call, which therefore
    // starts from the real clock.
    juce::uint32 slowTickTime = 0;
};

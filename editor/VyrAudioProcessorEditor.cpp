#include "editor/VyrAudioProcessorEditor.h"

#include "editor/ComponentThreadAccess.h"
#include "editor/InfoKeyListener.h"
#include "interface_kit/look/Fonts.h"

VyrAudioProcessorEditor::VyrAudioProcessorEditor(VyrAudioProcessor& p)
    : hvxAaxAutomation::Editor(p), vyrProcessor(p),
      calloutLookAndFeel(TransparentCalloutLookAndFeel::getShared()),
      modals(*this,
             [this](bool anyOpen)
             {
                 // The dialog host dims the window itself.
                 if (anyOpen)
                     face.bypassDimOverlay().setVisible(false);
                 else if (!closing)
                     applyBypassDimming();
             }),
      flash(*this, [this] { modals.raiseTopModal(); }), face(p), advanced(p, *this, *this, flash),
      info(p, *this, *this, flash), presets(p, *this, *this, flash, calloutLookAndFeel),
      slots(p, *this, *this, flash, calloutLookAndFeel),
      parentWatch(*this, [this] { visibilityChanged(); })
{
    setLookAndFeel(&vunkLookAndFeel);
    halvex::ui::preloadEmbeddedTypefaces();
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(true);
    keyListener = std::make_unique<InfoKeyListener>(this);
    addKeyListener(keyListener.get());
    setOpaque(backdrop.isValid());

    addWidgets();
    applyBypassDimming();

    slots.buildBaselines();
    updatePresetDisplay();
    advanced.updateChannelModeButton();

    setSize(editorWidth, editorHeight);
    refreshParameterControls();

    lastSlowTick = juce::Time::getMillisecondCounter();
    startTimer(timerIntervalMs);
    timerCallback();
}

void VyrAudioProcessorEditor::addWidgets()
{
    // The order children are added in is the order they stack in until
    // restackLayers runs.
    face.addTo(*this);
    for (auto* panel : {&advanced.panel(), &info.panel()})
        addAndMakeVisible(*panel);
    addAndMakeVisible(info.infoHitbox());
    for (auto* panel : {&advanced.panel(), &info.panel()})
        panel->setVisible(false);

    for (auto* button : barButtons())
        addAndMakeVisible(*button);

    for (auto* overlay :
         {&face.bypassDimOverlay(), &presets.presetFlashOverlay(), &flash.overlay()})
    {
        addAndMakeVisible(*overlay);
        overlay->setVisible(false);
    }
}

std::array<BarButton*, 6> VyrAudioProcessorEditor::barButtons()
{
    return {&presets.previousPresetButton(),
            &presets.nextPresetButton(),
            &presets.presetDisplayButton(),
            &slots.slotAButton(),
            &slots.slotBButton(),
            &advanced.advancedToggleButton()};
}

VyrAudioProcessorEditor::~VyrAudioProcessorEditor()
{
    lockMessageManagerForTeardown();
    closing = true;
    const bool holding = mayTouchComponentsNow();

    // The shield must not follow the window's children while they go.
    if (holding)
        releaseGestureShield();
    info.detachCallbacks(holding);
    face.clearMeterSources();
    advanced.endOpenGesture();

    if (holding)
    {
        parentWatch.stop();
        stopTimer();
        slots.cancelPendingUpdate();
        advanced.detachCallbacks();
        presets.detachCallbacks();
        slots.detachCallbacks();
        // An attachment deleted mid-drag never ends its gesture: in touch or
        // latch automation the host would keep the parameter held.
        face.endSliderDrags();
        advanced.endSliderDrags();
        face.resetAttachments();
        advanced.resetAttachments();
        presets.closePresetMenu();
        slots.closeStateMenu();
        advanced.teardownWidgets();
        modals.clear(true);
    }
    else
    {
        parentWatch.forget();
        presets.forgetPresetMenu();
        slots.forgetStateMenu();
        modals.clear(false);
        face.resetAttachments();
        advanced.resetAttachments();
    }

    slots.stopFollowingProcessor();

    if (holding)
        removeKeyListener(keyListener.get());
    keyListener.reset();

    if (holding)
    {
        info.releaseLookAndFeel();
        setLookAndFeel(nullptr);
    }
}

// Null both when the component has been deleted and when it is of another type, so callers need
// one check.
VyrAudioProcessorEditor*
VyrAudioProcessorEditor::asVyrEditor(const juce::Component::SafePointer<juce::Component>& c)
{
    return dynamic_cast<VyrAudioProcessorEditor*>(c.getComponent());
}

juce::KeyListener& VyrAudioProcessorEditor::shortcutKeys()
{
    return *keyListener;
}

void VyrAudioProcessorEditor::applyBypassDimming()
{
    if (closing)
        return;

    face.applyBypassDimming();
    for (auto* button : barButtons())
        button->setInterceptsMouseClicks(true, true);

    restackLayers();
    repaint();
}

void VyrAudioProcessorEditor::appendModal(std::unique_ptr<juce::Component> host)
{
    modals.appendModal(std::move(host));
}

void VyrAudioProcessorEditor::modalStackChanged()
{
    modals.modalStackChanged();
}

void VyrAudioProcessorEditor::closeModal(juce::Component* host)
{
    modals.closeModal(host);
}

void VyrAudioProcessorEditor::focusGained(FocusChangeType)
{
    // The window regaining the focus hands it to the editor itself (the
    // framework does so on Linux after every click in an embedded window);
    // behind an open dialog the keys belong to the dialog.
    if (!closing && modals.modalCount() > 0)
        modals.focusTopModal();
}

void VyrAudioProcessorEditor::mouseDown(const juce::MouseEvent& event)
{
    if (closing)
        return;
    if (info.handleOutsideClick(event))
        return;
    // Keys reach the key listener after a click on an empty area.
    if (event.eventComponent == this && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

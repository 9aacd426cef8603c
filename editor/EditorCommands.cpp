// The window's commands, as the shortcut keys send them.

#include "editor/VyrAudioProcessorEditor.h"

void VyrAudioProcessorEditor::handleCommandMessage(int commandId)
{
    if (closing)
        return;

    switch (commandId)
    {
    case cmdToggleAdvancedPanel:
    {
        auto& toggle = advanced.advancedToggleButton();
        const bool open = !toggle.getToggleState();
        toggle.setToggleState(open, juce::dontSendNotification);
        advanced.setAdvancedPanelOpen(open);
        break;
    }
    case cmdSwitchSlot:
        slots.switchSlot();
        break;
    case cmdToggleBypass:
        face.toggleBypass();
        break;
    case cmdCopySlotToOther:
        slots.copyActiveSlotToOtherSlot();
        break;
    case cmdTogglePresetMenu:
        presets.togglePresetMenu();
        break;
    case cmdNextPreset:
        presets.buttonClicked(&presets.nextPresetButton());
        break;
    case cmdPreviousPreset:
        presets.buttonClicked(&presets.previousPresetButton());
        break;
    default:
        break;
    }
}

bool VyrAudioProcessorEditor::acceptsShortcutKeys() const
{
    // A key typed at a dialog must not act on the plug-in behind it.
    return !closing && modals.modalCount() == 0 && vyrProcessor.areShortcutsEnabled();
}

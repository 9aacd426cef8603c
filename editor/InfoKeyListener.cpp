#include "editor/InfoKeyListener.h"
#include "editor/VyrAudioProcessorEditor.h"

namespace
{
bool isTextFieldFocused()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr &&
           (dynamic_cast<juce::TextEditor*>(focused) != nullptr ||
            focused->findParentComponentOfClass<juce::TextEditor>() != nullptr);
}
} // namespace

bool InfoKeyListener::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    auto* target = VyrAudioProcessorEditor::asVyrEditor(editor);
    if (target == nullptr || !target->acceptsShortcutKeys())
        return false;
    // Typing a preset name is never taken as a shortcut.
    if (isTextFieldFocused())
        return false;

    using Editor = VyrAudioProcessorEditor;
    int command = 0;
    switch (juce::CharacterFunctions::toUpperCase(key.getTextCharacter()))
    {
    case 'I':
        command = Editor::cmdToggleAdvancedPanel;
        break;
    case 'A':
        command = Editor::cmdSwitchSlot;
        break;
    case 'B':
        command = Editor::cmdToggleBypass;
        break;
    case 'C':
        command = Editor::cmdCopySlotToOther;
        break;
    case 'P':
        command = Editor::cmdTogglePresetMenu;
        break;
    default:
        if (key.getModifiers().isShiftDown() && key.getKeyCode() == juce::KeyPress::rightKey)
            command = Editor::cmdNextPreset;
        else if (key.getModifiers().isShiftDown() && key.getKeyCode() == juce::KeyPress::leftKey)
            command = Editor::cmdPreviousPreset;
        break;
    }
    if (command == 0)
        return false;
    target->handleCommandMessage(command);
    return true;
}

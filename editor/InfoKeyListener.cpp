/*
 * Maps key presses to the editor's command ids and runs them at once through
 * handleCommandMessage(). A press passes three gates first: the editor must still exist, it must
 * accept shortcuts, and no text field may hold the focus. Unmatched or refused presses return
 * false, so JUCE can offer them elsewhere.
 */
#include "editor/InfoKeyListener.h"
#include "editor/VyrAudioProcessorEditor.h"

namespace
{
using Editor = VyrAudioProcessorEditor;

struct LetterCommand
{
    juce::juce_wchar letter;
    int command;
};

// Either case; other modifiers are not looked at.
constexpr LetterCommand letterCommands[] = {
    {'I', Editor::cmdToggleAdvancedPanel}, {'A', Editor::cmdSwitchSlot},
    {'B', Editor::cmdToggleBypass},        {'C', Editor::cmdCopySlotToOther},
    {'P', Editor::cmdTogglePresetMenu},
};

bool isTextFieldFocused()
{
    // The focus may sit on a child inside the TextEditor, so its parents are searched too.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr &&
           (dynamic_cast<juce::TextEditor*>(focused) != nullptr ||
            focused->findParentComponentOfClass<juce::TextEditor>() != nullptr);
}

int commandForKey(const juce::KeyPress& key)
{
    const auto letter = juce::CharacterFunctions::toUpperCase(key.getTextCharacter());
    for (const auto& entry : letterCommands)
        if (entry.letter == letter)
            return entry.command;
    if (key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return Editor::cmdNextPreset;
        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return Editor::cmdPreviousPreset;
    }
    // Zero stands for no command, so no CommandId may take that value.
    return 0;
}
} // namespace

bool InfoKeyListener::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    auto* target = Editor::asVyrEditor(editor);
    if (target == nullptr || !target->acceptsShortcutKeys())
        return false;
    // Typing a preset name is never taken as a shortcut.
    if (isTextFieldFocused())
        return false;

    const auto command = commandForKey(key);
    if (command == 0)
        return false;
    target->handleCommandMessage(command);
    return true;
}

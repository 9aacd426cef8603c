/*
 * Passes key presses to an editor held through a SafePointer, which reads null once that component
 * is deleted.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's keyboard shortcuts.
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener(juce::Component* editorToUse) : editor(editorToUse) {}

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

private:
    juce::Component::SafePointer<juce::Component> editor;
};

#pragma once

#include "support/EventDeadline.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The hosted plug-in's editor in a top-level window of the host, the way a
// host shows it: the plug-in draws into its own X window embedded in ours.
namespace windowhost
{
class EditorWindow : private juce::DocumentWindow
{
public:
    // Null when the plug-in gives no editor.
    static std::unique_ptr<EditorWindow> open(juce::AudioPluginInstance& plugin);
    ~EditorWindow() override;

    // Shows the window and waits until the X server maps it and the plug-in's
    // picture stands still on screen; false on time-out.
    bool show(int timeoutMilliseconds = eventDeadlineMs);
    void hide();
    bool isShown() const { return isVisible(); }

    // The editor's area on the screen, read from the X server (the window
    // manager's frame moves it away from where we asked it to be).
    juce::Rectangle<int> editorOnScreen() const;
    juce::Point<int> toScreen(juce::Point<int> editorPoint) const;
    // A point on the screen outside the window, to park the mouse.
    juce::Point<int> outside() const;

    // What the X server shows of the editor now.
    juce::Image capture() const;

    juce::AudioProcessorEditor& editor() { return *hostedEditor; }

private:
    explicit EditorWindow(juce::AudioProcessorEditor* editor);
    void closeButtonPressed() override {}
    bool isMappedOnServer() const;

    juce::AudioProcessorEditor* hostedEditor;
};
} // namespace windowhost

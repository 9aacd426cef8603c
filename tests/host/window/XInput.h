#pragma once

#include <juce_graphics/juce_graphics.h>

// Real X input through xdotool: the events reach the plug-in's window through
// the X server exactly as a user's would. Points are screen coordinates; every
// call keeps the message loop running while xdotool works and returns false
// when xdotool failed or hung.
namespace windowhost::xinput
{
bool available();

bool moveTo(juce::Point<int> screen);
bool click(juce::Point<int> screen, int button = 1);
bool doubleClick(juce::Point<int> screen);
// Presses at `from`, moves to `to` in `steps` even steps and releases there.
bool drag(juce::Point<int> from, juce::Point<int> to, int steps = 10);
// Types text into the window that has the keyboard focus.
bool typeText(const juce::String& text);
// Presses and releases one key by its X key name ("Return", "Escape").
bool pressKey(const juce::String& keyName);
} // namespace windowhost::xinput

#pragma once

#include <juce_core/juce_core.h>

// A preset key names a file below the presets folder. Keys arrive from
// outside (host state, clipboard, editor), so only plain relative keys are
// accepted: no absolute path, drive, home folder or ".." segment.
bool isSafePresetKey(const juce::String& key);

// The key itself when it is safe and not blank, else the factory default.
juce::String safePresetKeyOrDefault(const juce::String& key);

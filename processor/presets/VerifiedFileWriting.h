#pragma once

#include <juce_core/juce_core.h>

// Where a replacement for the target is written first: a hidden sibling with
// a random name of fixed length ending in ".tmp". Beside the target, so the
// replace is a rename; not named after it, so any target name short enough
// for the file system leaves room for it; never "*.hvx", so one left behind
// by a crash never lists as a preset.
juce::File temporarySiblingFor(const juce::File& target);

// Whether the file holds exactly these bytes.
bool fileHasContent(const juce::File& file, const void* bytes, size_t count);

// Writes the bytes to a temporary sibling, checks it was written in full and
// only then replaces the target with it; true when the target now has
// exactly count bytes.
bool writeBytesVerified(const juce::File& file, const void* bytes, size_t count);

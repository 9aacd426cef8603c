#pragma once

#include <juce_core/juce_core.h>

// Whether the file holds exactly these bytes.
bool fileHasContent(const juce::File& file, const void* bytes, size_t count);

// Writes the bytes to a temporary sibling, checks it was written in full and
// only then replaces the target with it; true when the target now has
// exactly count bytes.
bool writeBytesVerified(const juce::File& file, const void* bytes, size_t count);

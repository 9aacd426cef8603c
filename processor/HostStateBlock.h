#pragma once

#include <juce_core/juce_core.h>

// A slot's blob as it stands in a host state block: the framework's
// memory-block text form, at most 2 MiB of text and 1 MiB of bytes.
bool decodeSlotBlobText(const juce::String& text, juce::MemoryBlock& out);

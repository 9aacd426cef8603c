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

enum class VerifiedWrite
{
    written,
    folderUnusable,
    openFailed,
    writeFailed,
    replaceFailed
};

// Puts the temporary in the target's place: the framework's replace, with its
// retries.
bool replaceTargetWithTemporary(const juce::TemporaryFile& temporary);

// The one way the plug-in writes a file: the bytes go to the temporary, which
// replaces the target only once it holds all of them; the write counts only
// when the target then holds exactly these bytes. On any failure the target
// keeps what it had. Tests stand in for the replace: as root, a rename of a
// file onto another on one file system cannot be made to fail.
VerifiedWrite
writeVerified(const juce::File& target, const void* bytes, size_t count,
              const juce::File& temporary,
              bool (*replace)(const juce::TemporaryFile&) = replaceTargetWithTemporary);

// writeVerified through a temporary sibling; true when the target now has
// exactly these bytes.
bool writeBytesVerified(const juce::File& file, const void* bytes, size_t count);

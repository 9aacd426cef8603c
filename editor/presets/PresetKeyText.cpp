/*
 * Splits keys into the folder before the first slash and the name after the last, and tells
 * factory keys and existing files apart from others.
 */
#include "editor/presets/PresetKeyText.h"

bool splitPresetKey(const juce::String& key, juce::String& folder, juce::String& name)
{
    const int slash = key.indexOfChar('/');
    if (slash <= 0 || slash >= key.length() - 1)
        return false;
    folder = key.substring(0, slash);
    name = key.fromLastOccurrenceOf("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

bool namesExistingFile(const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

bool isFactoryPresetKey(const juce::String& key)
{
    const auto k = key.trim().replaceCharacter('\\', '/');
    // Any folder but User counts as factory; a key without a slash does not.
    return k.containsChar('/') && !k.startsWithIgnoreCase("User/");
}

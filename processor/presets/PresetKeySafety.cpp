/*
 * Decides whether a preset key from outside may be turned into a path, and substitutes the factory
 * default when it may not.
 */
#include "processor/presets/PresetKeySafety.h"

#include "processor/presets/DefaultPresetKey.h"
bool isSafePresetKey(const juce::String& key)
{
    if (key.isEmpty())
        return false;
    const auto first = key[0];
    if (first == '/' || first == '\\' || first == '~')
        return false;
    // A drive ("C:"), a Windows stream name or a device path all need one.
    if (key.containsChar(':'))
        return false;
    for (auto c : key)
        if (c < 0x20 || c == 0x7f)
            return false;

    juce::StringArray segments;
    segments.addTokens(key, "/\\", {});
    // Only a whole ".." segment is refused: "User/../x" fails, while "User/My..Preset" passes.
    for (const auto& segment : segments)
        if (segment.trim() == "..")
            return false;
    return true;
}

juce::String safePresetKeyOrDefault(const juce::String& key)
{
    // A key of spaces trims to nothing and gives the default.
    const auto trimmed = key.trim();
    return isSafePresetKey(trimmed) ? trimmed : juce::String(PresetKeys::factoryDefault);
}

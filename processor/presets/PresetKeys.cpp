/*
 * Maps between typed names, preset keys and files on disk. Saving a user preset turns the name
 * into a "User/" key, resolves that to a file, hands it to savePresetFile and gives the key back
 * once the file exists with content. Resolving a key and listing keys are inverses: one adds the
 * ".hvx" suffix that the other drops. Cleaning a typed name is a separate step that the save does
 * not perform.
 */
#include "processor/presets/PresetEntry.h"
#include "processor/presets/PresetKeySafety.h"
#include "processor/presets/PresetManager.h"
#include "processor/presets/PresetNames.h"
#include "processor/state/LeadingInteger.h"

namespace
{
constexpr int maxPresetNameLength = 64;

juce::String dropTrailingDotsAndSpaces(juce::String s)
{
    s = s.trim();
    // Windows ignores trailing dots and spaces in file names, so "Lead. ." and "Lead" would name
    // the same file; both end as "Lead" here.
    while (s.isNotEmpty() && (s.endsWithChar('.') || s.endsWithChar(' ')))
        s = s.dropLastCharacters(1);
    return s.trim();
}

bool isDotName(const juce::String& s)
{
    // A name made of dots alone, such as "...", has already been trimmed to nothing, which is why
    // empty counts too.
    return s.isEmpty() || s == "." || s == "..";
}
} // namespace

juce::String presetKeyLeaf(const juce::String& key)
{
    const int slash = key.lastIndexOfChar('/');
    // A key that ends in "/" has nothing after it and comes back whole.
    if (slash >= 0 && slash < key.length() - 1)
        return key.substring(slash + 1);
    return key;
}

bool isReservedDeviceName(const juce::String& name)
{
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
        return true;
    if (name.startsWith("COM") || name.startsWith("LPT"))
    {
        const int number = leadingInteger(name.substring(3));
        // Other numbers after the prefix leave the name an ordinary one.
        return number >= 1 && number <= 9;
    }
    return false;
}

juce::String sanitisePresetName(const juce::String& typedName, juce::String& error)
{
    error.clear();
    auto s = typedName.trim();
    // resolvePresetFile appends the suffix itself, so a typed one would appear twice.
    if (s.endsWithIgnoreCase(".hvx"))
        s = s.dropLastCharacters(4);

    juce::String cleaned;
    for (auto c : s)
    {
        // A forbidden character becomes a space instead of vanishing, so "Kick/Snare" gives "Kick
        // Snare" and the words stay apart.
        const bool forbidden = c < 32 || juce::String("\"*/:<>?\\|").containsChar(c);
        cleaned << juce::String::charToString(forbidden ? juce::juce_wchar(' ') : c);
    }
    while (cleaned.contains("  "))
        cleaned = cleaned.replace("  ", " ");
    cleaned = dropTrailingDotsAndSpaces(cleaned);

    // A name is refused when nothing usable is left or it names a device;
    // both are checked again after the cut to the maximum length.
    const auto refusal = [](const juce::String& name) -> juce::String
    {
        if (isDotName(name))
            return "Preset name is invalid.";
        if (isReservedDeviceName(name.toUpperCase()))
            return "This preset name can't be used. Please choose another name.";
        return {};
    };
    error = refusal(cleaned);
    if (error.isEmpty() && cleaned.length() > maxPresetNameLength)
    {
        // The cut can expose a new trailing space or dot: with a space as the 64th character, a
        // name of 70 is cut to 64 and then trimmed to 63.
        cleaned = dropTrailingDotsAndSpaces(cleaned.substring(0, maxPresetNameLength));
        error = refusal(cleaned);
    }
    if (error.isNotEmpty())
        return {};
    return cleaned;
}

juce::StringArray PresetManager::listPresetKeys() const
{
    juce::StringArray keys;
    if (!presetsFolder.isDirectory())
        return keys;
    // Searches subfolders and follows symbolic links, but not round in circles.
    for (const auto& file : presetsFolder.findChildFiles(juce::File::findFiles, true, "*.hvx",
                                                         juce::File::FollowSymlinks::noCycles))
        keys.add(keyForFile(file));
    keys.sort(true);
    return keys;
}

juce::File PresetManager::resolvePresetFile(const juce::String& key) const
{
    // Keys come from outside: only plain relative keys name a file, and the
    // file must lie inside the presets folder.
    const auto s = key.trim().replaceCharacter('\\', '/');
    if (presetsFolder.getFullPathName().isEmpty() || !isSafePresetKey(s))
        return {};

    juce::File file;
    if (!s.containsChar('/'))
    {
        const auto user = userFolder.getChildFile(s + ".hvx");
        const auto factory = factoryFolder.getChildFile(s + ".hvx");
        // A key without a folder prefers the user's preset over a factory one of the same name. If
        // neither exists, the user path is returned, so the result may name a file that is not
        // there yet.
        file = user.existsAsFile() ? user : (factory.existsAsFile() ? factory : user);
    }
    else
    {
        file = presetsFolder.getChildFile(s + ".hvx");
    }
    // Tests the resolved path, after the checks on the key's text.
    return isInsidePresetsFolder(file) ? file : juce::File();
}

PresetResult PresetManager::saveUserPreset(const juce::String& name, juce::String& outKey)
{
    outKey.clear();
    const auto s = name.trim();
    if (s.isEmpty())
        return {PresetResult::invalidName, "Preset name cannot be empty."};
    if (s.startsWithIgnoreCase("Factory/"))
        return {PresetResult::invalidName, "Cannot save into Factory."};

    const auto key = "User/" + s;
    const auto file = resolvePresetFile(key);
    // Narrower than the check in resolvePresetFile: the file must lie in the user folder, not just
    // somewhere among the presets.
    if (file.getFullPathName().isEmpty() || !file.isAChildOf(userFolder))
        return {PresetResult::invalidName, "Invalid user preset path."};

    auto result = savePresetFile(file);
    if (!result.succeeded())
        return result;
    // The key is handed out only when the file is really there and not empty; on the other paths
    // outKey stays cleared.
    if (file.existsAsFile() && file.getSize() > 0)
    {
        outKey = key;
        return {PresetResult::ok, {}};
    }
    return {PresetResult::replaceFailed, "We couldn't save your preset. Please try again."};
}

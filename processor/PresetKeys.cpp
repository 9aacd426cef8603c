/*
 * Turns typed names into file names, and preset keys into files under the presets folder.
 * sanitisePresetName cleans a typed name or gives an error text; saveUserPreset puts a name under
 * "User/", has resolvePresetFile turn that key into a path, and writes there. Keys use forward
 * slashes and leave out the .hvx extension, which resolvePresetFile adds. An empty juce::File
 * stands for a refused key, so callers must test the path before using it.
 */
#include "PresetEntry.h"
#include "PresetKeySafety.h"
#include "PresetManager.h"
#include "PresetNames.h"

namespace
{
constexpr int maxPresetNameLength = 64;

// Accepts leading white space and a sign and stops at the first non-digit, so "1.txt" gives 1 and
// "PACT" gives 0. The sum saturates at 0x7fffffff, so a long run of digits can't overflow.
int leadingInteger(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';
    juce::int64 value = 0;
    while (*p >= '0' && *p <= '9')
        value = std::min<juce::int64>(value * 10 + (p.getAndAdvance() - '0'), 0x7fffffff);
    return static_cast<int>(negative ? -value : value);
}

juce::String dropTrailingDotsAndSpaces(juce::String s)
{
    s = s.trim();
    while (s.isNotEmpty() && (s.endsWithChar('.') || s.endsWithChar(' ')))
        s = s.dropLastCharacters(1);
    return s.trim();
}

bool isDotName(const juce::String& s)
{
    return s.isEmpty() || s == "." || s == "..";
}
} // namespace

juce::String presetKeyLeaf(const juce::String& key)
{
    const int slash = key.lastIndexOfChar('/');
    if (slash >= 0 && slash < key.length() - 1)
        return key.substring(slash + 1);
    return key;
}

// Matches upper case only, so callers convert the name first. "COM1" and "COM1 X" give 1 and are
// reserved; "COM10" gives 10 and "COMPACT" gives 0, so both stay usable.
bool isReservedDeviceName(const juce::String& name)
{
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
        return true;
    if (name.startsWith("COM") || name.startsWith("LPT"))
    {
        const int number = leadingInteger(name.substring(3));
        return number >= 1 && number <= 9;
    }
    return false;
}

juce::String sanitisePresetName(const juce::String& typedName, juce::String& error)
{
    error.clear();
    auto s = typedName.trim();
    // Dropped so that a typed extension isn't doubled when resolvePresetFile appends its own.
    if (s.endsWithIgnoreCase(".hvx"))
        s = s.dropLastCharacters(4);

    juce::String cleaned;
    for (auto c : s)
    {
        // Each forbidden character becomes a space, not nothing: "A/B?" turns into "A B " and,
        // after the trimming below, "A B".
        const bool forbidden = c < 32 || juce::String("\"*/:<>?\\|").containsChar(c);
        cleaned << juce::String::charToString(forbidden ? juce::juce_wchar(' ') : c);
    }
    while (cleaned.contains("  "))
        cleaned = cleaned.replace("  ", " ");
    cleaned = dropTrailingDotsAndSpaces(cleaned);

    const juce::String invalid = "Preset name is invalid.";
    const juce::String reserved = "This preset name can't be used. Please choose another name.";
    if (isDotName(cleaned))
    {
        error = invalid;
        return {};
    }
    if (isReservedDeviceName(cleaned.toUpperCase()))
    {
        error = reserved;
        return {};
    }
    if (cleaned.length() > maxPresetNameLength)
    {
        // A cut at 64 characters can expose a trailing dot or space, so the name is trimmed and
        // checked again.
        cleaned = dropTrailingDotsAndSpaces(cleaned.substring(0, maxPresetNameLength));
        if (isDotName(cleaned))
        {
            error = invalid;
            return {};
        }
        // Cutting can leave a device name ("COM1" from "COM1..." padding).
        if (isReservedDeviceName(cleaned.toUpperCase()))
        {
            error = reserved;
            return {};
        }
    }
    return cleaned;
}

juce::StringArray PresetManager::listPresetKeys() const
{
    juce::StringArray keys;
    if (!presetsFolder.isDirectory())
        return keys;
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
        // A bare key prefers the user's preset to a factory one of the same name; when neither
        // exists it gives the user path.
        file = user.existsAsFile() ? user : (factory.existsAsFile() ? factory : user);
    }
    else
    {
        file = presetsFolder.getChildFile(s + ".hvx");
    }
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
    // The slash in the key sends it down the presets-folder branch, so an existing factory preset
    // can't be picked instead.
    const auto file = resolvePresetFile(key);
    if (file.getFullPathName().isEmpty() || !file.isAChildOf(userFolder))
        return {PresetResult::invalidName, "Invalid user preset path."};

    auto result = savePresetFile(file);
    if (!result.succeeded())
        return result;
    if (file.existsAsFile() && file.getSize() > 0)
    {
        outKey = key;
        return {PresetResult::ok, {}};
    }
    return {PresetResult::replaceFailed, "We couldn't save your preset. Please try again."};
}

#include "processor/platform/ApplicationDataFolder.h"

#if JUCE_WINDOWS
#include <shlobj.h>
#endif

#include <cstdlib>

namespace halvex::rt
{
juce::File getUserApplicationDataFolder()
{
#if JUCE_WINDOWS
    wchar_t path[MAX_PATH + 256] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE))
        return {};
    return juce::File(juce::String(path));
#else
    // Without an absolute HOME the framework would fall back to paths that
    // are not the user's own.
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}
} // namespace halvex::rt

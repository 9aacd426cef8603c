#pragma once

#include <juce_core/juce_core.h>

namespace halvex::rt
{
// The current user's roaming application-data folder, under which the
// presets live; an empty file when it cannot be determined. It is never
// created here. On Windows this is the shell's CSIDL_APPDATA folder; on the
// other systems the framework's user application-data folder under HOME.
juce::File getUserApplicationDataFolder();
} // namespace halvex::rt

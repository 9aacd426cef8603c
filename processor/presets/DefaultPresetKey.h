#pragma once

// The preset every fresh or emptied slot names, and the fallback for a key
// that is blank or refused. Keys use "/" between folder and name.
namespace PresetKeys
{
inline constexpr const char* factoryDefault = "Factory/Default";
// The default's name without its folder, as older states and lists give it.
inline constexpr const char* defaultName = "Default";
} // namespace PresetKeys

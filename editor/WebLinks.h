#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The two addresses the info panel opens. They are fixed here and nowhere
// else, never taken from a preset, a state block or the clipboard.
namespace WebLinks
{
inline constexpr const char* siteAddress = "https://www.halvex.com";

juce::URL websiteUrl();
// The site's address with the path "/manuals".
juce::URL manualsUrl();

// How an address reaches the default browser. Tests install a launcher that
// records the address; an empty one restores the browser.
using Launcher = std::function<bool(const juce::URL&)>;
void setLauncher(Launcher launcher);

bool open(const juce::URL& url);
} // namespace WebLinks

/*
 * Passes a URL to a replaceable launcher or, while that is empty, to the default browser; both
 * fixed addresses derive from one constant.
 */
#include "editor/WebLinks.h"

namespace
{
WebLinks::Launcher& installedLauncher()
{
    // Built on the first call, so it exists before anyone reads or replaces it.
    static WebLinks::Launcher launcher;
    return launcher;
}
} // namespace

namespace WebLinks
{
juce::URL websiteUrl()
{
    return juce::URL(siteAddress);
}

juce::URL manualsUrl()
{
    return websiteUrl().withNewSubPath("manuals");
}

void setLauncher(Launcher launcher)
{
    installedLauncher() = std::move(launcher);
}

bool open(const juce::URL& url)
{
    if (const auto& launcher = installedLauncher())
        return launcher(url);
    return url.launchInDefaultBrowser();
}
} // namespace WebLinks

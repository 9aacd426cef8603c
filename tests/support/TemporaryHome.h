#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh, empty folder for as long as it lives, so nothing a
// processor writes reaches the real user profile.
class TemporaryHome
{
public:
    TemporaryHome() : folder(juce::File::createTempFile("vyr-home")), previous(std::getenv("HOME"))
    {
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            ::setenv("HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv("HOME");
        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    juce::File folder;
    juce::String previous;
};

#include "processor/platform/ApplicationDataFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
TEST(ApplicationDataFolderTest, LiesUnderTheUsersOwnHomeOrIsEmpty)
{
    TemporaryHome home;
    const auto folder = halvex::rt::getUserApplicationDataFolder();
    EXPECT_TRUE(folder.isAChildOf(home.path())) << folder.getFullPathName();
    // Only named here: the presets code creates what it needs.
    EXPECT_FALSE(folder.exists());

    // A HOME that is missing or not absolute is not the user's own.
    for (const char* value : {"", "relative/home"})
    {
        ::setenv("HOME", value, 1);
        EXPECT_EQ(halvex::rt::getUserApplicationDataFolder(), juce::File()) << value;
    }
    ::unsetenv("HOME");
    EXPECT_EQ(halvex::rt::getUserApplicationDataFolder(), juce::File());
}
} // namespace

/*
 * Exercises the installation of factory presets from start to finish, and the verified writes
 * beneath it, on real files in a temporary home. Most cases arrange files or a manifest first,
 * then run the install by rebuilding the processor or calling installFactoryPresets, and look at
 * the folder, the report and the isFactoryInstallFailed flag. Taken together they pin down an
 * order: factory files are written first, and stale files are deleted and the manifest replaced
 * only if that went well. The last tests cover the write helper alone and the claim that lets a
 * process seed once.
 */
#include "processor/presets/VerifiedFileWriting.h"
#include "support/PresetStoreFixture.h"

namespace
{
class FactoryInstallTest : public PresetStoreFixture
{
protected:
    // Builds one line for each factory file, such as Factory/Default.hvx, in the order of
    // factoryFileNames and with a plain newline after the last one too.
    juce::String expectedManifest() const
    {
        juce::String text;
        for (const auto& name : factoryFileNames())
            text << "Factory/" << name << "\n";
        return text;
    }

    // Compares bytes rather than parsed presets, so a changed line ending counts as a difference.
    // Extra files in the folder are not noticed.
    bool everyFactoryFileMatchesItsAsset()
    {
        for (const auto& name : factoryFileNames())
            if (bytesOf(presets().getChildFile("Factory").getChildFile(name)) !=
                bytesOf(assetsFolder().getChildFile(name)))
                return false;
        return true;
    }
};

// Installs nothing itself: it checks what the fixture's setup has already left on disk.
TEST_F(FactoryInstallTest, AFreshProfileGetsFoldersFilesAndManifest)
{
    EXPECT_TRUE(presets().isDirectory());
    EXPECT_TRUE(presets().getChildFile("Factory").isDirectory());
    EXPECT_TRUE(presets().getChildFile("User").isDirectory());
    EXPECT_TRUE(everyFactoryFileMatchesItsAsset());
    EXPECT_EQ(presets().getChildFile(".Halvex-shipped-presets-v1.txt").loadFileAsString(),
              expectedManifest());
    EXPECT_FALSE(isFactoryInstallFailed());
    EXPECT_EQ(store().listEmbeddedPresetFiles(), factoryFileNames());
    // The processor starts on the factory default.
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default");
    EXPECT_TRUE(processor->slotHasBaselineValues(0));
}

TEST_F(FactoryInstallTest, TheAssetsAreTheExactDocuments)
{
    const auto crlf = bytesOf(assetsFolder().getChildFile("Bass Grind.hvx"));
    const auto lf = bytesOf(assetsFolder().getChildFile("Default.hvx"));
    // The size is passed because the loaded bytes carry no terminating zero.
    const juce::String crlfText(static_cast<const char*>(crlf.getData()), crlf.getSize());
    const juce::String lfText(static_cast<const char*>(lf.getData()), lf.getSize());
    EXPECT_TRUE(
        crlfText.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRParamsV1 "
                            "filterOffSentinelsVersion=\"1\">\r\n  <PARAM id=\"bypassOn\" "
                            "value=\"0.0\"/>\r\n"));
    EXPECT_TRUE(
        crlfText.endsWith("  <PARAM id=\"wetPolarity\" value=\"0.0\"/>\r\n</VYRParamsV1>\r\n"));
    // The trailing zeros of 0.500 are part of the expected text; writing the number out afresh
    // could drop them.
    EXPECT_TRUE(lfText.contains("\n  <PARAM id=\"vyrAmount\" value=\"0.500\"/>\n"));
    EXPECT_FALSE(lfText.containsChar('\r'));
    EXPECT_TRUE(crlfText.contains("<PARAM id=\"outputGain\" value=\"-4.590000629425049\"/>"));
}

TEST_F(FactoryInstallTest, ChangedOrDeletedFactoryFilesAreRestored)
{
    const auto grind = presets().getChildFile("Factory/Bass Grind.hvx");
    auto text = grind.loadFileAsString().replace("\r\n", "\n");
    // The "\n" argument is needed: by default replaceWithText writes \r\n, which would undo the
    // replacement above and leave the file as it was. The XML still means the same, so only a byte
    // comparison can tell that it changed.
    ASSERT_TRUE(grind.replaceWithText(text, false, false, "\n"));
    ASSERT_TRUE(presets().getChildFile("Factory/Kick Click.hvx").deleteFile());
    rebuildProcessor();
    EXPECT_TRUE(everyFactoryFileMatchesItsAsset());
    EXPECT_FALSE(isFactoryInstallFailed());
}

TEST_F(FactoryInstallTest, StaleLinesAreDeletedAndIneligibleOnesIgnored)
{
    const auto manifest = presets().getChildFile(".Halvex-shipped-presets-v1.txt");
    // Lines the install must not act on: the user's folder in either case, a climb out through ..,
    // a colon, and a name with no folder. The ./User form passes isEligibleFactoryPath as text, as
    // a later test shows, yet the file it leads to must survive.
    const juce::StringArray keep{"User/Mine.hvx",         "user/Other.hvx", "./User/My Bass.hvx",
                                 "Factory/../Escape.hvx", "C:/x.hvx",       "NoSlash.hvx"};
    for (const auto& path : keep)
        presets().getChildFile(path).create();
    presets().getChildFile("Factory/Folder").createDirectory();
    presets().getChildFile("Factory/Old Preset.hvx").replaceWithText("old");

    // Of the added lines only Old Preset.hvx names a file to delete. Factory/Folder/ is a
    // directory and must stay, and Missing.hvx is already gone, which must not count as a failure.
    manifest.replaceWithText(expectedManifest() + "Factory/Old Preset.hvx\n" +
                             keep.joinIntoString("\n") +
                             "\nFactory/Folder/\nFactory/Missing.hvx\n");
    rebuildProcessor();

    EXPECT_FALSE(presets().getChildFile("Factory/Old Preset.hvx").exists());
    EXPECT_TRUE(presets().getChildFile("User/Mine.hvx").existsAsFile());
    EXPECT_TRUE(presets().getChildFile("User/My Bass.hvx").existsAsFile());
    EXPECT_TRUE(presets().getChildFile("Factory/Folder").isDirectory());
    // The ignored lines go as well: the manifest is rebuilt from the current factory names, not
    // edited.
    EXPECT_EQ(manifest.loadFileAsString(), expectedManifest());
    EXPECT_FALSE(isFactoryInstallFailed());
}

TEST_F(FactoryInstallTest, AWriteThatCannotHappenBlocksDeletionAndTheManifest)
{
    const auto manifest = presets().getChildFile(".Halvex-shipped-presets-v1.txt");
    const auto stale = presets().getChildFile("Factory/Stale.hvx");
    stale.replaceWithText("stale");
    manifest.replaceWithText("Factory/Stale.hvx\n", false, false, "\n");
    // A folder where a factory file should be: no one can write it, root included.
    const auto blocked = presets().getChildFile("Factory/Fat Snare.hvx");
    blocked.deleteFile();
    // The child makes the folder non-empty, so it cannot simply be removed or replaced by a file.
    blocked.getChildFile("inside").create();

    const auto report = store().installFactoryPresets(presets(), makeFactoryPresetTable());
    EXPECT_EQ(report.failedWrites, 1);
    EXPECT_EQ(report.missingResources, 0);
    EXPECT_FALSE(report.manifestWritten);
    EXPECT_TRUE(isFactoryInstallFailed());
    // The stale file and its manifest line have to survive together. Had the manifest been
    // replaced while the file stayed, no later install would know that it was one to delete.
    EXPECT_TRUE(stale.existsAsFile());
    EXPECT_EQ(manifest.loadFileAsString(), "Factory/Stale.hvx\n");

    blocked.deleteRecursively();
    // The same call now succeeds, clears the failure flag and deletes the stale file, which it
    // still finds through the old manifest.
    store().installFactoryPresets(presets(), makeFactoryPresetTable());
    EXPECT_FALSE(isFactoryInstallFailed());
    EXPECT_FALSE(stale.exists());
}

TEST_F(FactoryInstallTest, MissingResourcesAndAnEmptyTable)
{
    auto table = makeFactoryPresetTable();
    table.add({"Not Embedded.hvx", "Factory/Not Embedded.hvx"});
    // Default.hvx is a real resource, but its target lies under User, so this entry counts as a
    // failed write and the one above as a missing resource: one of each.
    table.add({"Default.hvx", "User/Default.hvx"});
    auto report = store().installFactoryPresets(presets(), table);
    EXPECT_EQ(report.missingResources, 1);
    EXPECT_EQ(report.failedWrites, 1);
    EXPECT_TRUE(isFactoryInstallFailed());
    EXPECT_FALSE(presets().getChildFile("User/Default.hvx").exists());

    // An empty table is a failure, not an order to treat each installed preset as stale.
    report = store().installFactoryPresets(presets(), {});
    EXPECT_FALSE(report.manifestWritten);
    EXPECT_TRUE(isFactoryInstallFailed());
}

TEST_F(FactoryInstallTest, APresetsFolderThatCannotExistFailsCleanly)
{
    const auto elsewhere = home.path().getChildFile("blocked");
    elsewhere.replaceWithText("a file where the folder should be");
    const auto report =
        store().installFactoryPresets(elsewhere.getChildFile("Presets"), makeFactoryPresetTable());
    // The table has several presets but the count is 1: a folder that cannot be made is reported
    // once, not for each file.
    EXPECT_EQ(report.failedWrites, 1);
    EXPECT_TRUE(isFactoryInstallFailed());
}

TEST(FactoryInstall, NoApplicationDataFolderCreatesNothing)
{
    TemporaryHome home;
    ::unsetenv("HOME");
    VyrAudioProcessor processor;
    EXPECT_TRUE(isFactoryInstallFailed());
    EXPECT_TRUE(processor.getPresetManager()->getPresetsFolder().getFullPathName().isEmpty());
    // Appending names to an empty folder path could lead to the root of the file system, so these
    // two places are checked for strays.
    EXPECT_FALSE(juce::File("/Halvex").exists());
    EXPECT_FALSE(juce::File("/Presets").exists());
    EXPECT_EQ(processor.getPresetManager()->resolvePresetFile("Factory/Default"), juce::File());
    juce::String key;
    EXPECT_EQ(processor.getPresetManager()->saveUserPreset("Bass", key).code, 1);
}

TEST(FactoryInstall, NormalisedPathsAndEligibility)
{
    // Past the C++ escapes this is two backslashes before Factory and two before Bass.hvx, with
    // spaces around it. Trimming, turning backslashes into slashes, merging repeats and dropping
    // the leading one give the result.
    EXPECT_EQ(normalisePresetRelativePath("  \\\\Factory\\\\Bass.hvx "), "Factory/Bass.hvx");
    EXPECT_EQ(normalisePresetRelativePath("//a////b"), "a/b");
    // ./User/x.hvx is eligible although User/x is not, so the leading ./ outlasts normalising and
    // the text check alone does not keep a path out of User.
    for (const char* path : {"Factory/Bass.hvx", "./User/x.hvx"})
        EXPECT_TRUE(isEligibleFactoryPath(normalisePresetRelativePath(path))) << path;
    for (const char* path :
         {"", "Bass.hvx", "Factory/", "Factory/../x", "C:/x", "User/x", "uSeR/x"})
        EXPECT_FALSE(isEligibleFactoryPath(normalisePresetRelativePath(path))) << path;
}

TEST(VerifiedFileWriting, WritesCompletelyOrNotAtAll)
{
    TemporaryHome home;
    // Neither a nor a/b exists yet, so the write has to create the parent folders.
    const auto file = home.path().getChildFile("a/b/c.bin");
    const char bytes[] = "content";
    EXPECT_TRUE(writeBytesVerified(file, bytes, 7));
    EXPECT_TRUE(fileHasContent(file, bytes, 7));
    // Same length with only the last letter changed, so a check of the size alone would fail this
    // line.
    EXPECT_FALSE(fileHasContent(file, "contenT", 7));
    EXPECT_FALSE(writeBytesVerified(file, bytes, 0));
    EXPECT_FALSE(writeBytesVerified(file, nullptr, 3));
    const auto underAFile = home.path().getChildFile("a/b/c.bin/d.bin");
    EXPECT_FALSE(writeBytesVerified(underAFile, bytes, 7));
    const auto onAFolder = home.path().getChildFile("a/b");
    EXPECT_FALSE(writeBytesVerified(onAFolder, bytes, 7));
    EXPECT_TRUE(onAFolder.isDirectory());
}

// The old file and the new bytes have the same length, so a write judged by
// the target's size would count a replace that never happened.
TEST(VerifiedFileWriting, AFailedReplaceKeepsAnOldFileOfTheSameSize)
{
    using Replace = bool (*)(const juce::TemporaryFile&);
    struct Case
    {
        const char* name;
        // The replacing step is passed in so that a test can make it refuse, or claim success
        // without touching the target.
        Replace replace;
        VerifiedWrite expected;
    };
    const Case cases[] = {
        {"refused", [](const juce::TemporaryFile&) { return false; }, VerifiedWrite::replaceFailed},
        {"claimed but not done", [](const juce::TemporaryFile&) { return true; },
         VerifiedWrite::replaceFailed},
        {"the framework's", replaceTargetWithTemporary, VerifiedWrite::written},
    };
    const char oldBytes[] = "old preset";
    const char newBytes[] = "new preset";
    // Both arrays are 11 bytes with the terminating zero, which is written too.
    static_assert(sizeof(oldBytes) == sizeof(newBytes));
    for (const auto& c : cases)
    {
        TemporaryHome home;
        const auto folder = home.path().getChildFile("User");
        const auto target = folder.getChildFile("Kept.hvx");
        ASSERT_TRUE(folder.createDirectory());
        ASSERT_TRUE(target.replaceWithData(oldBytes, sizeof(oldBytes)));

        // In the second case the replace returns true and does nothing, so the right result can
        // only come from reading the target back and comparing its content.
        EXPECT_EQ(writeVerified(target, newBytes, sizeof(newBytes), temporarySiblingFor(target),
                                c.replace),
                  c.expected)
            << c.name;
        const auto* kept = c.expected == VerifiedWrite::written ? newBytes : oldBytes;
        EXPECT_TRUE(fileHasContent(target, kept, sizeof(oldBytes))) << c.name;
        // Nothing else is left beside it, the hidden temporary included.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1) << c.name;
    }
}

// The once-per-process seeding needs processes of its own.
TEST(FactorySeeding, OnlyTheFirstStoreInAProcessSeeds)
{
    // In this style the child runs the test binary afresh instead of going on from a fork, so a
    // claim made earlier in this process does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TemporaryHome home;
            const bool first = PresetManager::claimFactorySeeding();
            const bool second = PresetManager::claimFactorySeeding();
            std::exit(first && !second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // Checks made in the child do not reach the parent, so the exit code carries the verdict: 0
    // only if the first processor replaced the planted Default.hvx, no claim is left to take and
    // the install did not fail.
    EXPECT_EXIT(
        {
            TemporaryHome home;
            // The first construction rewrites Default.hvx even when it exists.
            const auto def =
                home.path().getChildFile(".config/Halvex/VYR/Presets/Factory/Default.hvx");
            def.create();
            def.replaceWithText("<VYRParamsV1/>");
            auto first = std::make_unique<VyrAudioProcessor>();
            const bool seeded = def.loadFileAsString().contains("vyrDriveDb");
            first.reset();
            VyrAudioProcessor second;
            std::exit(seeded && !PresetManager::claimFactorySeeding() && !isFactoryInstallFailed()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace

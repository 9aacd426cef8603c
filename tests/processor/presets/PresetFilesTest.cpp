/*
 * Puts the preset store through real files under the presets folder: loading, refusing, saving,
 * listing and turning keys into files and back. Tests in the fixture class mostly write a file,
 * hand it to store(), then read single parameters or compare a fingerprint of them all to see
 * whether anything moved. Values are set to something else before a load, so that a match
 * afterwards can only come from the file. The last two tests need no processor and call the free
 * functions that clean typed names and that find, sort and remove entries.
 */
#include "processor/presets/PresetEntry.h"
#include "processor/presets/PresetNames.h"
#include "processor/presets/VerifiedFileWriting.h"
#include "support/PresetStoreFixture.h"

namespace
{
class PresetFilesTest : public PresetStoreFixture
{
protected:
    // An empty name gives the User folder itself, which one test uses to count what lies in it.
    juce::File user(const juce::String& name)
    {
        return presets().getChildFile("User").getChildFile(name);
    }

    // The name may hold subfolders, so the parent is created first. The text goes out as UTF-8
    // without a byte-order mark and with plain newlines, so what is read back can be compared with
    // what was passed in.
    juce::File writeUserFile(const juce::String& name, const juce::String& text)
    {
        auto file = user(name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text, false, false, "\n");
        return file;
    }

    // Joins the normalised value of each parameter in the processor's order. Equal strings mean
    // that no parameter moved, but slot names and properties of the state tree are not covered.
    juce::String parametersFingerprint()
    {
        juce::String s;
        for (auto* p : processor->getParameters())
            s << p->getValue() << ";";
        return s;
    }
};

TEST_F(PresetFilesTest, LoadsCompletesAndNamesPresets)
{
    // The file names one parameter only and carries two root attributes that describe a session,
    // not a sound. The load has to fill in the rest and drop those two.
    const auto file = writeUserFile(
        "Sub/Bright.hvx",
        R"(<VYRParamsV1 isStateA="1" presetName="x"><PARAM id="vyrFreq" value="2500"/></VYRParamsV1>)");
    set("vyrDriveDb", 30.0f);
    ASSERT_TRUE(store().loadPresetFile(file));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2500.0f);
    EXPECT_FLOAT_EQ(value("vyrDriveDb"), 18.0f); // missing: back to its default
    // The root attributes must not travel from the file into the live state tree.
    EXPECT_FALSE(processor->parameters.state.hasProperty("isStateA"));
    EXPECT_FALSE(processor->parameters.state.hasProperty("presetName"));
    // The slot takes the key: the path below the presets folder, subfolders included, without the
    // extension.
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Sub/Bright");
    EXPECT_FALSE(processor->isSlotDirty(0));

    // An upper-case extension still loads, but only a lower-case one is cut from the name, so this
    // slot reads "User/Loud.HVX". A root without children is a complete preset.
    const auto upper = writeUserFile("Loud.HVX", "<VYRParamsV1/>");
    ASSERT_TRUE(store().loadPresetFile(upper));
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Loud.HVX");

    ASSERT_TRUE(store().loadPresetFile(store().resolvePresetFile("Factory/Default")));
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default");
}

TEST_F(PresetFilesTest, RefusedDocumentsLeaveTheStateAlone)
{
    set("vyrFreq", 1234.0f);
    const auto before = parametersFingerprint();
    // Opening tags that are never closed nest inside each other, 20,000 levels deep. A reader that
    // calls itself once per level would use that much stack.
    juce::String deep;
    for (int i = 0; i < 20000; ++i)
        deep << "<PARAM>";
    // Each document breaks one rule, and its label is printed when a check fails. "1k" starts with
    // a number, so a lenient conversion would take it as 1. The DOCTYPE points at a device that
    // never ends, so a reader that followed it would not come back.
    const std::pair<const char*, juce::String> documents[] = {
        {"foreign child", R"(<VYRParamsV1><STATE/></VYRParamsV1>)"},
        {"unknown id", R"(<VYRParamsV1><PARAM id="nope" value="1"/></VYRParamsV1>)"},
        {"no id", R"(<VYRParamsV1><PARAM value="1"/></VYRParamsV1>)"},
        {"no value", R"(<VYRParamsV1><PARAM id="vyrFreq"/></VYRParamsV1>)"},
        {"not strict", R"(<VYRParamsV1><PARAM id="vyrFreq" value="1k"/></VYRParamsV1>)"},
        {"duplicate",
         R"(<VYRParamsV1><PARAM id="vyrFreq" value="1"/><PARAM id="vyrFreq" value="2"/></VYRParamsV1>)"},
        {"other root", R"(<VYRStateV1/>)"},
        {"not XML", "just text"},
        {"DOCTYPE", R"(<!DOCTYPE VYRParamsV1 SYSTEM "/dev/zero"><VYRParamsV1/>)"},
        {"deep nesting", "<VYRParamsV1>" + deep},
    };
    for (const auto& [what, text] : documents)
    {
        EXPECT_FALSE(store().loadPresetFile(writeUserFile("Bad.hvx", text))) << what;
        // Refusal is all or nothing: a document with a bad entry must not leave some parameters
        // changed or reset to their defaults.
        EXPECT_EQ(parametersFingerprint(), before) << what;
    }

    // A folder and a missing file are refused like a bad document, with false as the result.
    EXPECT_FALSE(store().loadPresetFile(presets().getChildFile("User")));
    EXPECT_FALSE(store().loadPresetFile(user("Missing.hvx")));
    // Outside the presets folder, even when the file is fine.
    const auto outside = home.path().getChildFile("Outside.hvx");
    outside.replaceWithText("<VYRParamsV1/>");
    EXPECT_FALSE(store().loadPresetFile(outside));
    // Too big to be a preset.
    auto big = user("Big.hvx");
    // 0x100001 spaces are one more than 1 MiB before the tags are counted. The XML is well formed,
    // so its size is what refuses it.
    big.replaceWithText("<VYRParamsV1>" + juce::String::repeatedString(" ", 0x100001) +
                        "</VYRParamsV1>");
    EXPECT_FALSE(store().loadPresetFile(big));
    EXPECT_EQ(parametersFingerprint(), before);
}

// A tag in another letter case refuses the file, and so does a parameter's
// own attribute in another case: the parameter then lacks it. (Other names
// are read past: LaterVersionDocumentsTest.)
TEST_F(PresetFilesTest, NamesThatAreNotExactlyOursRefuseTheFile)
{
    set("vyrDriveDb", 24.0f);
    const auto before = parametersFingerprint();
    // Read without regard to case, each of these would move vyrDriveDb from 24 to 30, so an
    // unchanged fingerprint shows that the names were compared exactly.
    const std::pair<const char*, const char*> documents[] = {
        {"parameter tag", R"(<VYRParamsV1><param id="vyrDriveDb" value="30.0"/></VYRParamsV1>)"},
        {"mixed-case tag", R"(<VYRParamsV1><Param id="vyrDriveDb" value="30.0"/></VYRParamsV1>)"},
        {"root tag", R"(<vyrparamsv1><PARAM id="vyrDriveDb" value="30.0"/></vyrparamsv1>)"},
        {"id attribute", R"(<VYRParamsV1><PARAM ID="vyrDriveDb" value="30.0"/></VYRParamsV1>)"},
        {"value attribute", R"(<VYRParamsV1><PARAM id="vyrDriveDb" VALUE="30.0"/></VYRParamsV1>)"},
    };
    for (const auto& [what, text] : documents)
    {
        const auto file = writeUserFile("Cased.hvx", text);
        EXPECT_FALSE(store().loadPresetFile(file)) << what;
        EXPECT_EQ(parametersFingerprint(), before) << what;
        // A refused load must not rewrite or normalise the file it was given.
        EXPECT_EQ(file.loadFileAsString(), juce::String(text)) << what;
    }

    // Exactly ours, the transient attributes included.
    const auto file = writeUserFile(
        "Exact.hvx", R"(<VYRParamsV1 filterOffSentinelsVersion="1" isStateA="0" presetName="x">)"
                     R"(<PARAM id="vyrDriveDb" value="30.0"/></VYRParamsV1>)");
    ASSERT_TRUE(store().loadPresetFile(file));
    EXPECT_FLOAT_EQ(value("vyrDriveDb"), 30.0f);
}

TEST_F(PresetFilesTest, SavedFilesHaveTheFrameworkLayoutAndLoadBack)
{
    set("hpfHz", 150.0f);
    set("channelMode", 1.0f);
    set("bypassOn", 1.0f);
    const auto target = user("Saved.hvx");
    ASSERT_EQ(store().savePresetFile(target).code, PresetResult::ok);
    const auto text = target.loadFileAsString();
    // The bracket right after filterOffSentinelsVersion shows that the root has no other
    // attribute. The blank line, the two-space indent and the CRLF endings are fixed too, so a
    // changed writer setting shows up here.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VYRParamsV1 "
                                "filterOffSentinelsVersion=\"1\">\r\n  <PARAM id="));
    EXPECT_TRUE(text.endsWith("</VYRParamsV1>\r\n"));
    // The bypass is saved with the preset although changing it does not mark a slot as dirty.
    EXPECT_TRUE(text.contains("id=\"bypassOn\""));
    EXPECT_FALSE(text.contains("isStateA"));
    EXPECT_FALSE(text.contains("presetName"));
    // With the CRLF pairs removed, any newline still there would be one without its carriage
    // return.
    EXPECT_EQ(text.replace("\r\n", "").indexOfChar('\n'), -1);

    const auto saved = parametersFingerprint();
    // Sends each parameter to the far end of its range: 0.3 becomes 1 and 0.5 becomes 0. None can
    // keep its old value, so the load has to bring back every one.
    for (auto* p : processor->getParameters())
        p->setValueNotifyingHost(p->getValue() < 0.5f ? 1.0f : 0.0f);
    ASSERT_TRUE(store().loadPresetFile(target));
    // The fingerprints are compared as text, so a value that lost digits on its way through the
    // file could show up as a difference.
    EXPECT_EQ(parametersFingerprint(), saved);
}

TEST_F(PresetFilesTest, SaveFailuresReportTheirCodes)
{
    // A folder where the target's parent should be created: no one can, root included.
    presets().getChildFile("User/Blocked").replaceWithText("a file");
    // "Blocked" is an ordinary file here, so no folder of that name can be made to hold x.hvx.
    EXPECT_EQ(store().savePresetFile(user("Blocked/x.hvx")).code, PresetResult::createParentFailed);

    // A folder where the file should be.
    user("Dir.hvx").createDirectory();
    EXPECT_EQ(store().savePresetFile(user("Dir.hvx")).code, PresetResult::writeAccessDenied);
    // The save must not clear away a folder to make room for its file.
    EXPECT_TRUE(user("Dir.hvx").isDirectory());

    // A target outside the presets folder gets the same code as one that cannot be written, and
    // nothing is created there.
    EXPECT_EQ(store().savePresetFile(home.path().getChildFile("Elsewhere.hvx")).code,
              PresetResult::writeAccessDenied);
    EXPECT_FALSE(home.path().getChildFile("Elsewhere.hvx").exists());
}

// An editor such as Notepad starts its UTF-8 files with a byte-order mark.
TEST_F(PresetFilesTest, AByteOrderMarkBeforeThePresetIsSkipped)
{
    const juce::String body =
        "<VYRParamsV1><PARAM id=\"vyrDriveDb\" value=\"21.5\"/></VYRParamsV1>";
    // The mark may stand before the root or before an XML declaration, and the declaration must be
    // the very first thing in a document, so both forms are tried.
    for (const auto& text : {body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body})
    {
        set("vyrDriveDb", 3.0f);
        auto file = user("Marked.hvx");
        file.getParentDirectory().createDirectory();
        juce::MemoryOutputStream bytes;
        // The three bytes are written raw with their length, so the file starts with exactly the
        // UTF-8 mark and no text conversion touches it.
        bytes.write("\xEF\xBB\xBF", 3);
        bytes << text;
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getDataSize()));
        EXPECT_TRUE(store().loadPresetFile(file)) << text;
        EXPECT_FLOAT_EQ(value("vyrDriveDb"), 21.5f) << text;
    }
}

// A save that dies half way leaves its temporary behind: it never lists as a
// preset, and the next save of the same name works.
TEST_F(PresetFilesTest, TemporariesNeverListAsPresets)
{
    juce::String key;
    ASSERT_EQ(store().saveUserPreset("Lead", key).code, PresetResult::ok);
    // Stands in for the leftover of a broken save: the name a temporary for this target would get,
    // in the same folder.
    const auto stale = temporarySiblingFor(user("Lead.hvx"));
    EXPECT_EQ(stale.getParentDirectory(), user("Lead.hvx").getParentDirectory());
    // The leftovers are full copies of a valid preset, so only their names can keep them out of
    // the list.
    ASSERT_TRUE(user("Lead.hvx").copyFileTo(stale));
    ASSERT_TRUE(
        user("Lead.hvx")
            .copyFileTo(temporarySiblingFor(presets().getChildFile("Factory/Default.hvx"))));

    const auto keys = store().listPresetKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "User/Lead"), 1);
    for (const auto& k : keys)
        EXPECT_FALSE(k.containsIgnoreCase("tmp")) << k;
    // The factory presets plus "Lead". Had the two leftovers been listed, the count would be two
    // higher.
    EXPECT_EQ(keys.size(), factoryFileNames().size() + 1);

    // Saving under a name that already exists replaces the file, with the stale temporary still
    // beside it.
    EXPECT_EQ(store().saveUserPreset("Lead", key).code, PresetResult::ok);
    EXPECT_TRUE(store().loadPresetFile(user("Lead.hvx")));
}

// The longest names the file system takes: the temporary written beside the
// target must not push past its 255-byte limit on names.
TEST_F(PresetFilesTest, NamesAtTheFileSystemLimitSaveListAndLoad)
{
    // Sixty four-byte characters pass the name cleaner: 244 bytes with ".hvx".
    const auto guitar = juce::String::charToString(static_cast<juce::juce_wchar>(0x1F3B8));
    juce::String error;
    const auto name = sanitisePresetName(juce::String::repeatedString(guitar, 60), error);
    ASSERT_TRUE(error.isEmpty()) << error;
    // length() counts characters, not bytes: 60 here, though they take 240 bytes in UTF-8.
    ASSERT_EQ(name.length(), 60);
    ASSERT_EQ((name + ".hvx").getNumBytesAsUTF8(), 244u);

    set("vyrFreq", 2345.0f);
    juce::String key;
    const auto result = store().saveUserPreset(name, key);
    ASSERT_EQ(result.code, PresetResult::ok) << result.message;
    EXPECT_EQ(key, "User/" + name);
    EXPECT_TRUE(store().listPresetKeys().contains(key));
    set("vyrFreq", 500.0f);
    // Goes the whole way round from the returned key to a file and its values. vyrFreq was 500
    // just before, so 2345 has to come from the file.
    ASSERT_TRUE(store().loadPresetFile(store().resolvePresetFile(key)));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2345.0f);
    EXPECT_EQ(processor->getSlotPresetName(0), key);

    // A name of exactly 255 bytes, through both ways of writing a file.
    const auto longest = user(juce::String::repeatedString("x", 251) + ".hvx");
    ASSERT_EQ(longest.getFileName().getNumBytesAsUTF8(), 255u);
    // This call takes a file, not a typed name, so the cleaner's cut at 64 characters does not
    // apply and a name of 251 characters plus the extension gets through.
    EXPECT_EQ(store().savePresetFile(longest).code, PresetResult::ok);
    EXPECT_TRUE(store().loadPresetFile(longest));
    const char bytes[] = "<VYRParamsV1/>";
    // The size is reduced by one to leave out the literal's closing null, which must not end up in
    // the file.
    EXPECT_TRUE(writeBytesVerified(longest, bytes, sizeof(bytes) - 1));
    EXPECT_TRUE(fileHasContent(longest, bytes, sizeof(bytes) - 1));

    // Nothing is left behind beside the files.
    EXPECT_EQ(user({}).getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST_F(PresetFilesTest, TemporaryNamesStayShortAndNeverLookLikePresets)
{
    for (const auto& target : {user("A.hvx"), user(juce::String::repeatedString("y", 251) + ".hvx"),
                               presets().getChildFile("Factory/Default.hvx")})
    {
        // Two calls for one target must give different names, or two saves could write into the
        // same temporary.
        const auto first = temporarySiblingFor(target);
        const auto second = temporarySiblingFor(target);
        EXPECT_EQ(first.getParentDirectory(), target.getParentDirectory());
        EXPECT_NE(first, second);
        // The limit is the same for a short target and one of 255 bytes, so the temporary's name
        // cannot be the target's name with something added.
        EXPECT_LE(first.getFileName().getNumBytesAsUTF8(), 32u) << first.getFileName();
        EXPECT_EQ(first.getFileName().length(), second.getFileName().length());
        // The pattern ignores case. A name that matched it could be listed as a preset.
        EXPECT_FALSE(first.getFileName().matchesWildcard("*.hvx", true)) << first.getFileName();
    }
}

// Every failure after the target's folder was checked leaves the old file
// exactly as it was.
TEST_F(PresetFilesTest, SaveFailuresLeaveTheOldFileInPlace)
{
    const auto target = writeUserFile("Kept.hvx", "the old preset");
    const auto blocker = user("Kept-temporary");
    // Puts the temporary at a fixed path, so the test can place an obstacle there. The lambda
    // holds blocker by reference and is taken out before the last save.
    store().setTemporaryFileLocation([&](const juce::File&) { return blocker; });

    // A folder where the temporary file should be: it cannot be opened.
    ASSERT_TRUE(blocker.createDirectory());
    EXPECT_EQ(store().savePresetFile(target).code, PresetResult::openTempFailed);
    EXPECT_EQ(target.loadFileAsString(), "the old preset");

    // A temporary that cannot take the bytes (a full device behind it).
    const juce::File full("/dev/full");
    // The device exists on Linux. Elsewhere this part is left out and the test goes on.
    if (full.exists())
    {
        // The folder from the first case has to go before a link can take its name.
        blocker.deleteRecursively();
        // The link opens like a normal file, but each write to the device behind it fails for lack
        // of space. That gets past openTempFailed to the next step of the save.
        ASSERT_TRUE(full.createSymbolicLink(blocker, true));
        EXPECT_EQ(store().savePresetFile(target).code, PresetResult::writeTempFailed);
        EXPECT_EQ(target.loadFileAsString(), "the old preset");
        // Cleaning up after the failure may remove the link, but not what it points to.
        EXPECT_TRUE(full.exists());
    }

    // Without the hook the temporary no longer goes to the blocked path, so the same save now
    // works even if the folder is still there.
    store().setTemporaryFileLocation({});
    EXPECT_EQ(store().savePresetFile(target).code, PresetResult::ok);
    EXPECT_NE(target.loadFileAsString(), "the old preset");
}

TEST_F(PresetFilesTest, UserSavesAndTheirRefusals)
{
    // Starts with text in it, so the check below shows that a successful save overwrites the key.
    juce::String key = "stale";
    auto result = store().saveUserPreset("  My Lead ", key);
    EXPECT_EQ(result.code, PresetResult::ok);
    EXPECT_EQ(key, "User/My Lead");
    EXPECT_TRUE(user("My Lead.hvx").existsAsFile());

    // "factory" is recognised in any case, and a path that climbs out is refused even if it first
    // enters a subfolder.
    for (const auto& [name, message] : {std::pair{"", "Preset name cannot be empty."},
                                        std::pair{"   ", "Preset name cannot be empty."},
                                        std::pair{"factory/Sneaky", "Cannot save into Factory."},
                                        std::pair{"../../Escape", "Invalid user preset path."},
                                        std::pair{"Sub/../../../x", "Invalid user preset path."}})
    {
        result = store().saveUserPreset(name, key);
        EXPECT_EQ(result.code, PresetResult::invalidName) << name;
        EXPECT_EQ(result.message, message) << name;
        // On the first round key still holds "User/My Lead" from the save above, so a refusal has
        // to empty it.
        EXPECT_TRUE(key.isEmpty());
    }
    EXPECT_FALSE(presets().getChildFile("Factory/Sneaky.hvx").exists());
    EXPECT_FALSE(home.path().getChildFile(".config/Halvex/VYR/Escape.hvx").exists());
}

TEST_F(PresetFilesTest, KeysResolveUserFirstAndOnlyInsideTheFolder)
{
    writeUserFile("Bass Grind.hvx", "<VYRParamsV1/>");
    // A bare name looks in the user folder first, then among the factory presets, as for "Clanky
    // Bass". If neither has it, the answer is the user path, though no file is there.
    EXPECT_EQ(store().resolvePresetFile("Bass Grind"), user("Bass Grind.hvx"));
    EXPECT_EQ(store().resolvePresetFile("Factory/Bass Grind"),
              presets().getChildFile("Factory/Bass Grind.hvx"));
    EXPECT_EQ(store().resolvePresetFile("Clanky Bass"),
              presets().getChildFile("Factory/Clanky Bass.hvx"));
    EXPECT_EQ(store().resolvePresetFile("Nowhere"), user("Nowhere.hvx"));
    // Outer spaces are trimmed and backslashes count as slashes.
    EXPECT_EQ(store().resolvePresetFile(" Factory\\Default "),
              presets().getChildFile("Factory/Default.hvx"));

    // Refused keys give an empty File. On Linux and macOS getChildFile takes a path that starts
    // with / or ~ as absolute, so joining such a key unchecked would leave the presets folder.
    for (const char* key :
         {"../Secrets", "User/../../x", "/etc/passwd", "~/x", "C:/x", "User/..", ""})
        EXPECT_EQ(store().resolvePresetFile(key), juce::File()) << key;
}

TEST_F(PresetFilesTest, ListingAndResolvingAreInverses)
{
    writeUserFile("Bass.hvx", R"(<VYRParamsV1><PARAM id="vyrFreq" value="100"/></VYRParamsV1>)");
    // Only one extension comes off: this file lists as "User/Bass.hvx" and the one above as
    // "User/Bass". Cutting both would give two files the same key.
    writeUserFile("Bass.hvx.hvx",
                  R"(<VYRParamsV1><PARAM id="vyrFreq" value="200"/></VYRParamsV1>)");
    writeUserFile("Deep/Er/Lead.hvx", "<VYRParamsV1/>");
    presets().getChildFile("Top.hvx").replaceWithText("<VYRParamsV1/>");

    const auto keys = store().listPresetKeys();
    EXPECT_TRUE(keys.contains("User/Bass"));
    EXPECT_TRUE(keys.contains("User/Bass.hvx"));
    EXPECT_TRUE(keys.contains("User/Deep/Er/Lead"));
    EXPECT_TRUE(keys.contains("Top"));
    EXPECT_TRUE(keys.contains("Factory/Default"));
    // 14 factory presets and the four files written above.
    EXPECT_EQ(keys.size(), 14 + 4);
    for (const auto& key : keys)
        if (key != "Top")
            EXPECT_EQ(store().keyForFile(store().resolvePresetFile(key)), key) << key;

    // The extension is added even when the key seems to have one. The file with 200 must load, not
    // Bass.hvx with 100.
    ASSERT_TRUE(store().loadPresetFile(store().resolvePresetFile("User/Bass.hvx")));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 200.0f);
    // A top-level file resolves into the user or factory folder instead.
    EXPECT_EQ(store().resolvePresetFile("Top"), user("Top.hvx"));

    // The list is already in order without regard to case, so sorting a copy must change nothing.
    auto sorted = keys;
    sorted.sort(true);
    EXPECT_EQ(keys, sorted);
}

TEST(PresetNames, TypedNames)
{
    // An extension is cut, runs of blanks shrink to one, and forbidden characters turn into blanks
    // that are then trimmed at the ends, so "Q" is all that remains of its row. The last four only
    // resemble device names and pass unchanged.
    const std::pair<const char*, const char*> cleaned[] = {
        {"  My  Bass.hvx  ", "My Bass"},
        {"a/b:c", "a b c"},
        {"Bass...", "Bass"},
        {"x\ty", "x y"},
        {"Q?*|<>\"\\", "Q"},
        {"COMPRESSOR", "COMPRESSOR"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
        {"com0", "com0"},
    };
    for (auto [typed, expected] : cleaned)
    {
        // A good name has to clear an error left from an earlier call.
        juce::String error = "stale";
        EXPECT_EQ(sanitisePresetName(typed, error), expected) << typed;
        EXPECT_TRUE(error.isEmpty());
    }
    // Nothing usable remains of these after cleaning, so the result is empty and the error is set.
    for (const char* typed : {"...", "", " . ", "..", "/"})
    {
        juce::String error;
        EXPECT_EQ(sanitisePresetName(typed, error), "") << typed;
        EXPECT_EQ(error, "Preset name is invalid.") << typed;
    }
    // NUL, 61 dots and an x make 65 characters. The cut at 64 would take the x, and trimming the
    // dots would then leave plain NUL, so this has to be refused as well.
    const auto nul = juce::String("NUL") + juce::String::repeatedString(".", 61) + "x";
    // Windows keeps names such as CON, LPT3 and COM1 for devices, in any case. A name that goes on
    // after a blank, and COM01, are refused too.
    for (const juce::String typed : {juce::String("con"), juce::String("Lpt3"),
                                     juce::String("COM1 Bass"), juce::String("COM01"), nul})
    {
        juce::String error;
        EXPECT_EQ(sanitisePresetName(typed, error), "") << typed;
        EXPECT_EQ(error, "This preset name can't be used. Please choose another name.") << typed;
    }
    juce::String error;
    const auto seventy = juce::String::repeatedString("a", 70);
    // A name that is too long is cut to 64 characters, not refused.
    EXPECT_EQ(sanitisePresetName(seventy, error), juce::String::repeatedString("a", 64));
}

TEST(PresetEntries, FiltersAndOrders)
{
    std::vector<PresetEntry> entries{{"Factory/Bass Grind", "Bass Grind", true},
                                     {"User/Lead 10", "Lead 10", false},
                                     {"User/bass grind", "bass grind", false},
                                     {"User/Lead 2", "Lead 2", false},
                                     {"Factory/Default", "Default", true}};
    // Two entries match when case is ignored, and the first in the range is returned.
    EXPECT_EQ(findPresetNamedIn(entries.begin(), entries.end(), {"BASS GRIND"}), entries.begin());
    // Sorts a copy, because the removal below checks the original order.
    auto sorted = entries;
    sortPresetEntriesDefaultFirst(sorted.begin(), sorted.end(), true);
    EXPECT_EQ(sorted.front().key, "Factory/Default");
    // Numbers in names compare by value, so 2 comes before 10. Default and the two "bass grind"
    // entries fill the places before.
    EXPECT_EQ(sorted[3].name, "Lead 2");
    EXPECT_EQ(sorted[4].name, "Lead 10");
    sortPresetEntriesByName(sorted.begin(), sorted.end());
    // Default loses its special place here, and of the two names that differ only in case the
    // factory one comes first.
    EXPECT_EQ(sorted.front().key, "Factory/Bass Grind");

    // Like std::remove_if, the call moves the kept entries forward and returns their new end, so
    // erase has to drop the rest. Both "bass grind" entries go, and the other three keep their
    // order.
    entries.erase(removePresetsNamedIn(entries.begin(), entries.end(), {"bass grind"}),
                  entries.end());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "User/Lead 10");
    EXPECT_EQ(entries[1].key, "User/Lead 2");

    std::vector<juce::String> folders{"User", "factory", "Sub 10", "Sub 2"};
    sortPresetKeys(folders.begin(), folders.end());
    // A plain character comparison would put the lower-case "factory" last and "Sub 10" before
    // "Sub 2".
    EXPECT_EQ(folders, (std::vector<juce::String>{"factory", "Sub 2", "Sub 10", "User"}));
    // Nothing follows the last slash, so the whole key comes back instead of an empty name.
    EXPECT_EQ(presetKeyLeaf("User/Sub/"), "User/Sub/");
    EXPECT_EQ(presetKeyLeaf("Solo"), "Solo");
}
} // namespace

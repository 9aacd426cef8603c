// The preset bar headless: the browser's rows and size, stepping, the reopen
// guard and loading into the active slot.

#include "editor/PresetEditorFixture.h"

namespace
{
using PresetBrowserRows = PresetEditorFixture;
using PresetBrowserBox = PresetEditorFixture;
using PresetStepping = PresetEditorFixture;
using PresetLoading = PresetEditorFixture;

TEST_F(PresetBrowserRows, FactoryFirstThenUserFoldersThenLooseKeysThenActions)
{
    // The names are given out of order and in mixed case, to show the sorting: Default leads,
    // numbers compare by value so a9 comes before a10, and letter case is ignored so B follows
    // both.
    usePresets({"Factory/Default", "Factory/B", "Factory/a10", "Factory/a9", "User/Mine", "Loose"});
    setActiveKey("User/Mine");

    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);

    // In the described rows a header stands in brackets, a star marks the active preset and the
    // dash is the separator. The loose key gets a USER header of its own, after the one for the
    // User folder.
    EXPECT_EQ(describeRows(browser()->items).joinIntoString(" "),
              "[FACTORY] Default a9 a10 B [USER] *Mine [USER] Loose - save delete");

    // The folder key of a header is the folder's own name; preset rows carry
    // their keys and whether the key is a factory key.
    const auto& items = browser()->items;
    // Indexes count headers as rows: 0 is the factory header, 1 to 4 its presets, 5 the User
    // header, 6 Mine, 7 the second USER header and 8 the loose key.
    EXPECT_EQ(items[0].key, "Factory");
    EXPECT_EQ(items[1].key, "Factory/Default");
    EXPECT_TRUE(items[1].isFactory);
    EXPECT_FALSE(items[6].isFactory);
    EXPECT_EQ(items[6].key, "User/Mine");
    EXPECT_EQ(items[8].key, "Loose");
    EXPECT_TRUE(browser()->deleteEnabled);
}

// The loose key "b" matches "Factory/B" when letter case is ignored and is dropped, while "c" has
// no factory namesake and stays.
TEST_F(PresetBrowserRows, LooseKeyWithAFactoryPresetsNameIsNotListed)
{
    usePresets({"Factory/Default", "Factory/B", "b", "c"});
    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(describeRows(browser()->items).joinIntoString(" "),
              "[FACTORY] *Default B [USER] c - save delete");
}

TEST_F(PresetBrowserRows, FactoryFolderInAnotherLetterCaseLeadsWithItsDefaultFirst)
{
    usePresets({"Alpha/One", "factory/Zed", "factory/default", "factory/Bass"});
    setActiveKey("Alpha/One");
    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);

    EXPECT_EQ(describeRows(browser()->items).joinIntoString(" "),
              "[FACTORY] default Bass Zed [ALPHA] *One - save delete");
    // The header's text is in capitals, but its key keeps the folder's own spelling, so the key
    // can't be derived from the text.
    EXPECT_EQ(browser()->items[0].key, "factory");
    // "Factory/Default" is listed once, through its other spelling.
    EXPECT_EQ(access.presetList().size(), 4u);
}

TEST_F(PresetBrowserRows, DeleteRowFollowsTheActiveKey)
{
    // Deleting is offered for keys in the User folder, in either spelling, and for loose keys.
    // Factory keys and keys in some other folder disable the row. The decision rests on the key
    // alone: this test writes no such preset files.
    for (const auto& [key, enabled] : {std::pair<const char*, bool>{"Factory/Default", false},
                                       {"Other/X", false},
                                       {"User/X", true},
                                       {"user/X", true},
                                       {"X", true}})
    {
        setActiveKey(key);
        editor->presetBar().showPresetMenu();
        ASSERT_NE(browser(), nullptr) << key;
        EXPECT_EQ(browser()->deleteEnabled, enabled) << key;
        editor->presetBar().closePresetMenu();
        // Lets the closed box go before the next round, so that browser() finds the newly opened
        // one.
        pumpMessages();
    }
}

TEST_F(PresetBrowserRows, AnEmptyPresetsFolderStillListsTheDefault)
{
    // With no files at all the default preset is still listed under its factory header and marked
    // active, so the browser has at least one preset to choose.
    usePresets({});
    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(describeRows(browser()->items).joinIntoString(" "),
              "[FACTORY] *Default - save delete");
}

TEST_F(PresetBrowserBox, HeightFollowsTheVisibleRowsUpTo400)
{
    // Header, one preset and the three closing rows.
    usePresets({"Factory/Default"});
    editor->presetBar().showPresetMenu();
    ASSERT_NE(callout(), nullptr);
    // Five rows of 28 plus 8 give 148. The browser fills the whole box, so the two have the same
    // size.
    EXPECT_EQ(callout()->getBounds(), juce::Rectangle<int>(54, 55, 406, 148));
    EXPECT_EQ(browser()->getBounds(), juce::Rectangle<int>(0, 0, 406, 148));
    editor->presetBar().closePresetMenu();
    pumpMessages();

    // Twenty rows: 28 x 20 + 8 would be 568.
    juce::StringArray paths{"Factory/Default"};
    // Makes thirteen more factory presets, F1 to F13. With Default and U0 that is 15 presets, plus
    // two headers and three closing rows: 20 rows.
    for (int i = 1; i < 14; ++i)
        paths.add("Factory/F" + juce::String(i));
    paths.add("User/U0");
    usePresets(paths);
    editor->presetBar().showPresetMenu();
    ASSERT_NE(callout(), nullptr);
    EXPECT_EQ(describeRows(browser()->items).size(), 20);
    EXPECT_EQ(callout()->getBounds(), juce::Rectangle<int>(54, 55, 406, 400));

    // Folding the factory folder shrinks the box at once and stays folded
    // when the browser opens again.
    browser()->toggleFolder(browser()->items[0]);
    // Six rows are left: the two headers, U0, the separator, save and delete, so 176. The position
    // is checked as well, because the box must shrink without moving.
    EXPECT_EQ(callout()->getHeight(), 28 * 6 + 8);
    EXPECT_EQ(callout()->getPosition(), juce::Point<int>(54, 55));
    editor->presetBar().closePresetMenu();
    pumpMessages();

    editor->presetBar().showPresetMenu();
    ASSERT_NE(callout(), nullptr);
    EXPECT_EQ(callout()->getBounds(), juce::Rectangle<int>(54, 55, 406, 28 * 6 + 8));
    // This looks at rows, the list of what is visible with the folds applied, where the factory
    // presets are gone but their header remains to unfold them.
    EXPECT_EQ(describeRows(browser()->rows).joinIntoString(" "),
              "[FACTORY] [USER] U0 - save delete");
}

TEST_F(PresetBrowserBox, OpenBrowserLocksTheBarButtonsUntilTheBoxGoes)
{
    editor->presetBar().showPresetMenu();
    ASSERT_NE(callout(), nullptr);
    // The lock is a property on each of the three buttons, set while the browser is open.
    for (auto* button : {&access.previousPresetButton(), &access.presetDisplayButton(),
                         &access.nextPresetButton()})
        EXPECT_TRUE((bool)button->getProperties()["menuHoverLock"]);

    // The box goes by itself (as after an outside click): the lock goes
    // with it.
    callout()->dismiss();
    // The dismissed box goes later, through the message loop, so the test waits until the bar has
    // let go of it before it looks at the buttons.
    EXPECT_TRUE(runMessageLoopUntil([this] { return access.presetCallout() == nullptr; }));
    for (auto* button : {&access.previousPresetButton(), &access.presetDisplayButton(),
                         &access.nextPresetButton()})
        EXPECT_FALSE((bool)button->getProperties()["menuHoverLock"]);
}

TEST_F(PresetBrowserBox, OpenBrowserKeepsTheFolderStatesAliveAfterTheEditor)
{
    editor->presetBar().showPresetMenu();
    auto* content = browser();
    ASSERT_NE(content, nullptr);
    // A weak pointer, so that the test itself doesn't keep the map alive and can tell when its
    // last owner has gone.
    std::weak_ptr<std::map<juce::String, bool>> states = access.presetFolderExpanded();

    // The box outlives the editor until the message queue deletes it; a
    // click on a header meanwhile still finds the map.
    editor.reset();
    // The editor has gone but no messages have run, so the browser still exists and must be an
    // owner of the map itself. If it relied on the editor's, the toggle below would work on freed
    // memory.
    ASSERT_FALSE(states.expired());
    content->toggleFolder(content->items[0]);
    EXPECT_FALSE(content->isFolderExpanded(content->items[0]));

    // Once the queue has deleted the box the map has to go too; a pointer that never expires would
    // mean that something still holds it.
    EXPECT_TRUE(runMessageLoopUntil([&] { return states.expired(); }));
}

TEST_F(PresetBrowserBox, ClosingClickBlocksReopeningFor220Ms)
{
    editor->presetBar().togglePresetMenu();
    ASSERT_NE(callout(), nullptr);

    editor->presetBar().togglePresetMenu();
    EXPECT_EQ(access.presetCallout(), nullptr);
    // The first toggle opened the browser and the second closed it. This third one falls inside
    // the 220 ms and is ignored, so that the click that closes the box can't open it again.
    editor->presetBar().togglePresetMenu();
    EXPECT_EQ(access.presetCallout(), nullptr);
    pumpMessages();

    // Waits a little longer than the 220 ms, after which the same call opens the browser again.
    juce::Thread::sleep(240);
    editor->presetBar().togglePresetMenu();
    EXPECT_NE(callout(), nullptr);
}

TEST_F(PresetBrowserBox, ReopenGuardSurvivesTheCounterWrap)
{
    // Also with the counter just before its wrap, where a deadline lies past it.
    for (const juce::uint32 now : {juce::Time::getMillisecondCounter(), 0xffffffc0u})
    {
        EXPECT_TRUE(PresetBar::isReopenBlockedAt(now + 100, now)) << now;
        // The deadline itself no longer blocks: a difference of zero counts as over.
        EXPECT_FALSE(PresetBar::isReopenBlockedAt(now, now)) << now;
        EXPECT_FALSE(PresetBar::isReopenBlockedAt(now - 1, now)) << now;
        // A deadline set just before the counter wrapped reads as far ahead
        // afterwards: it must not block for weeks.
        EXPECT_FALSE(PresetBar::isReopenBlockedAt(now + 0x80000000u, now)) << now;
        EXPECT_FALSE(PresetBar::isReopenBlockedAt(now - 5000, now)) << now;
    }
    // The guard the bar sets blocks now.
    editor->presetBar().blockPresetMenuReopen();
    // Tests the instance with the real clock, where the checks above gave both times to the static
    // function.
    EXPECT_TRUE(editor->presetBar().isPresetMenuReopenBlocked());
}

TEST_F(PresetBrowserBox, ChoosingARowLoadsItAndClosesTheBrowser)
{
    usePresets({"Factory/Default", "User/Mine"});
    set("vyrDriveDb", 7.0f);
    // The preset is stored with drive 7 and the parameter is then moved to 1, so a 7 at the end
    // can only come from the file.
    writePreset("User/Mine");
    set("vyrDriveDb", 1.0f);

    editor->presetBar().showPresetMenu();
    ASSERT_NE(browser(), nullptr);
    const auto& rows = browser()->rows;
    int mineRow = -1;
    // The row is looked up by key, because headers shift the positions. If it isn't found, mineRow
    // stays -1 and the assertion stops the test before the index is used.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == "User/Mine")
            mineRow = (int)i;
    ASSERT_GE(mineRow, 0);

    // What a click on the row does, without a mouse event.
    auto chosen = browser()->onPresetChosen;
    chosen(rows[(size_t)mineRow].key);
    // The bar has let go of the box as soon as the call returns, with no messages pumped.
    EXPECT_EQ(access.presetCallout(), nullptr);
    EXPECT_FLOAT_EQ(drive(), 7.0f);
    EXPECT_EQ(activeKey(), "User/Mine");
    EXPECT_EQ(displayText(), " Mine ");
}

TEST_F(PresetStepping, WrapsBothWaysThroughEveryPreset)
{
    usePresets({"Factory/Default", "Factory/B", "User/C"});
    ASSERT_EQ(access.presetList().size(), 3u);
    // The stepping order is the plain sorted list B, Default, C. It differs from the browser,
    // where Default leads its folder.
    EXPECT_EQ(access.presetList()[0].key, "Factory/B");
    EXPECT_EQ(access.presetList()[2].key, "User/C");

    setActiveKey("User/C");
    // C is the last of three entries, so a step forward wraps to B and a step back from there
    // wraps to C again.
    editor->presetBar().stepPreset(1);
    EXPECT_EQ(activeKey(), "Factory/B");
    editor->presetBar().stepPreset(-1);
    EXPECT_EQ(activeKey(), "User/C");
    editor->presetBar().stepPreset(-1);
    EXPECT_EQ(activeKey(), "Factory/Default");

    // A key the list does not hold steps from the first entry.
    setActiveKey("User/Gone");
    // The unknown key counts as position 0, which is B, so one step forward gives Default and not
    // B itself.
    editor->presetBar().stepPreset(1);
    EXPECT_EQ(activeKey(), "Factory/Default");
}

TEST_F(PresetStepping, WithOneEntryBothWaysReloadIt)
{
    usePresets({"Factory/Default"});
    // With one entry a step in either direction wraps to the entry it started from. It must still
    // load, not return early: the drive of 9 has to be overwritten each time.
    for (const int direction : {1, -1})
    {
        set("vyrDriveDb", 9.0f);
        editor->presetBar().stepPreset(direction);
        EXPECT_EQ(activeKey(), "Factory/Default");
        EXPECT_NE(drive(), 9.0f);
        EXPECT_EQ(displayText(), " Default ");
    }
}

TEST_F(PresetLoading, KeepsTheBypassTheSlotHad)
{
    set("bypassOn", 0.0f);
    set("vyrDriveDb", 5.0f);
    const auto file = writePreset("User/Open");
    // Makes sure that the file really stores bypass off. Without this, the bypass still being on
    // after the load wouldn't show that the load left it alone.
    EXPECT_TRUE(file.loadFileAsString().contains("id=\"bypassOn\" value=\"0.0\""));

    set("bypassOn", 1.0f);
    set("vyrDriveDb", 0.0f);
    editor->presetBar().loadPreset("User/Open");
    // The two parameters part ways here: bypass keeps the slot's 1 although the file says 0, while
    // the drive takes the file's 5.
    EXPECT_FLOAT_EQ(value("bypassOn"), 1.0f);
    EXPECT_FLOAT_EQ(drive(), 5.0f);
    EXPECT_EQ(activeKey(), "User/Open");
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Open");
    EXPECT_EQ(access.presetFlashOverlay().getMode(), EphemeralOverlay::Mode::flash);
    EXPECT_TRUE(access.presetFlashOverlay().isVisible());
}

TEST_F(PresetLoading, AFailedLoadShowsOneDialogAndChangesNothing)
{
    // The root element is never closed, so this file exists but can't be read as XML. Together
    // with the missing file it covers both ways to fail.
    presets().getChildFile("User/Broken.hvx").replaceWithText("<VYRParamsV1><Nonsense/>");
    set("vyrDriveDb", 3.0f);
    const auto keyBefore = activeKey();
    const auto textBefore = displayText();

    for (const char* key : {"User/Missing", "User/Broken"})
    {
        editor->presetBar().loadPreset(key);
        // Exactly one dialog in each round: the last one was closed and its fade finished, so a
        // second would mean that the failure was reported twice.
        EXPECT_EQ(access.modalCount(), 1) << key;
        EXPECT_EQ(topTitle(), "Preset not loaded");
        EXPECT_EQ(topMessage(), "We couldn't load this preset. Please try again.");
        EXPECT_FALSE(topConfirm()->cancelButton.isVisible());
        // Key, text and drive are compared with their values from before the load, as a failed
        // load must not leave the slot half changed.
        EXPECT_EQ(activeKey(), keyBefore);
        EXPECT_EQ(displayText(), textBefore);
        EXPECT_FLOAT_EQ(drive(), 3.0f);

        click(topConfirm()->confirmButton);
        finishFades();
        EXPECT_EQ(access.modalCount(), 0);
    }
}
} // namespace

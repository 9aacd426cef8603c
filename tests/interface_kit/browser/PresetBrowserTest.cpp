/*
 * Builds preset browser contents from hand-made item lists and checks which rows show, how tall
 * the content is, where the list scrolls and which callbacks a click reaches. makeItems produces
 * the list, makeContent the component, and describe turns rows into short strings so that a whole
 * list compares in one expectation. Clicks go straight to listBoxItemClicked, so a display is
 * needed only by the wheel test and the test with a CallOutBox, which skip without one. Tests of
 * scroll position or of the selected preset call layOut first, because the current preset is
 * selected during layout.
 */
#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/browser/PresetMenuItem.h"
#include "interface_kit/look/TransparentCalloutLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using HvxDialog::PresetCalloutContent;
using Items = std::vector<PresetMenuItem>;

PresetMenuItem header(const juce::String& key, const juce::String& label = {})
{
    return {PresetMenuItem::folderHeader, key, label.isEmpty() ? key : label, false, false};
}

// The label is the part after the last slash, so "Factory/P1" shows as "P1"; a key without a
// slash, such as "Loose", is its own label.
PresetMenuItem preset(const juce::String& key, bool current = false)
{
    return {PresetMenuItem::preset, key, key.fromLastOccurrenceOf("/", false, false), current,
            false};
}

PresetMenuItem action(int kind)
{
    return {kind, {}, {}, false, false};
}

// Presets under folders, then the three closing rows.
Items makeItems(const std::vector<std::pair<juce::String, int>>& folders,
                const juce::String& currentKey = {})
{
    Items items;
    for (const auto& [folder, count] : folders)
    {
        items.push_back(header(folder));
        for (int i = 0; i < count; ++i)
        {
            // Numbering starts at 0 in each folder, so {"User", 2} gives User/P0 and User/P1. The
            // default empty currentKey matches none of these keys and leaves no preset current.
            const auto key = folder + "/P" + juce::String(i);
            items.push_back(preset(key, key == currentKey));
        }
    }
    items.push_back(action(PresetMenuItem::separator));
    items.push_back(action(PresetMenuItem::savePreset));
    items.push_back(action(PresetMenuItem::deleteCurrentPreset));
    return items;
}

// Gives each row a distinct text: folders in brackets, presets by full key, the closing rows by a
// fixed word. Comparing these lists checks order and visibility together. A kind without a case of
// its own would read as "delete".
juce::StringArray describe(const Items& rows)
{
    juce::StringArray out;
    for (const auto& row : rows)
    {
        switch (row.kind)
        {
        case PresetMenuItem::folderHeader:
            out.add("[" + row.folderKey() + "]");
            break;
        case PresetMenuItem::preset:
            out.add(row.key);
            break;
        case PresetMenuItem::separator:
            out.add("-");
            break;
        case PresetMenuItem::savePreset:
            out.add("save");
            break;
        default:
            out.add("delete");
            break;
        }
    }
    return out;
}

// Content without callbacks, for tests that look only at rows, heights and layout. The map stays
// owned by the test and must outlive the content, which writes folder states into it.
std::unique_ptr<PresetCalloutContent> makeContent(Items items,
                                                  PresetCalloutContent::FolderStates* map = nullptr,
                                                  bool deleteEnabled = true,
                                                  bool factoryInstallFailed = false)
{
    return std::make_unique<PresetCalloutContent>(std::move(items), nullptr, nullptr, nullptr,
                                                  deleteEnabled, map, nullptr,
                                                  factoryInstallFailed);
}

// The size the editor gives the content when it opens the browser.
void layOut(PresetCalloutContent& content, int width = 300)
{
    // Only the width changes: the content has already set its height from its rows.
    content.setSize(width, content.getHeight());
}

// Looks among the visible rows, not all items, and returns -1 for a row that is folded away or
// misspelt. A click on -1 does nothing, so a wrong description shows up only in the expectations
// that follow.
int rowIndex(const PresetCalloutContent& content, const juce::String& description)
{
    return describe(content.rows).indexOf(description);
}

// A single click with no modifiers or buttons at position zero. The row is passed separately by
// click, so the position does not have to match it.
juce::MouseEvent clickOn(juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {},
                            juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {}, now, 1, false);
}

void click(PresetCalloutContent& content, int row)
{
    content.listBoxItemClicked(row, clickOn(content));
}

int viewY(const PresetCalloutContent& content)
{
    return content.list.getViewport()->getViewPositionY();
}

TEST(PresetBrowserRows, RowsAndItemsBothHoldTheListHandedIn)
{
    const auto items = makeItems({{"Factory", 2}, {"User", 1}});
    auto content = makeContent(items);

    EXPECT_EQ(describe(content->items), describe(items));
    EXPECT_EQ(describe(content->rows), describe(items));
    EXPECT_EQ(content->getNumRows(), (int)items.size());
    EXPECT_EQ(content->list.getName(), "PresetList");
    EXPECT_EQ(content->list.getRowHeight(), 28);
}

TEST(PresetBrowserRows, PresetsBeforeTheFirstHeaderAreAlwaysShown)
{
    Items items{preset("Loose"), header("Factory"), preset("Factory/A")};
    // Folding Factory hides Factory/A, but Loose has no header above it and so no folder state
    // that could hide it.
    PresetCalloutContent::FolderStates map{{"Factory", false}};
    auto content = makeContent(items, &map);

    EXPECT_EQ(describe(content->rows), juce::StringArray({"Loose", "[Factory]"}));
}

TEST(PresetBrowserFolders, MapKeepsKnownFoldersAndOpensNewOnes)
{
    // Only Factory is known beforehand, and as folded. Building the content must leave that entry
    // alone and add User as open.
    PresetCalloutContent::FolderStates map{{"Factory", false}};
    auto content = makeContent(makeItems({{"Factory", 2}, {"User", 1}}), &map);

    EXPECT_FALSE(map.at("Factory"));
    EXPECT_TRUE(map.at("User"));
    EXPECT_EQ(describe(content->rows),
              juce::StringArray({"[Factory]", "[User]", "User/P0", "-", "save", "delete"}));
}

TEST(PresetBrowserFolders, HeaderFolderKeyFallsBackToLabelThenEmpty)
{
    struct Case
    {
        juce::String key, label, expected;
    };
    const Case cases[] = {{"Factory", "Shown", "Factory"}, {"", "Shown", "Shown"}, {"", "", ""}};

    for (const auto& c : cases)
    {
        // The map starts empty, so its single entry afterwards shows which name the header
        // produced. The preset X/A adds none, which shows that folders come from header rows and
        // not from preset keys.
        PresetCalloutContent::FolderStates map;
        const PresetMenuItem item{PresetMenuItem::folderHeader, c.key, c.label, false, false};
        auto content = makeContent({item, preset("X/A")}, &map);

        EXPECT_EQ(map.size(), 1u) << c.expected;
        EXPECT_EQ(map.count(c.expected), 1u) << c.expected;
    }
}

TEST(PresetBrowserFolders, HeaderClickFoldsIntoTheSharedMapAndBack)
{
    PresetCalloutContent::FolderStates map;
    auto content = makeContent(makeItems({{"Factory", 3}, {"User", 2}}), &map);
    layOut(*content);

    click(*content, rowIndex(*content, "[Factory]"));
    EXPECT_FALSE(map.at("Factory"));
    EXPECT_EQ(content->lastToggledFolder, "Factory");
    EXPECT_EQ(describe(content->rows), juce::StringArray({"[Factory]", "[User]", "User/P0",
                                                          "User/P1", "-", "save", "delete"}));

    // The index is looked up again because folding changes the rows. Unfolding must bring back the
    // full list in its original order.
    click(*content, rowIndex(*content, "[Factory]"));
    EXPECT_TRUE(map.at("Factory"));
    EXPECT_EQ(describe(content->rows), describe(content->items));
}

TEST(PresetBrowserFolders, WithoutAMapTheContentKeepsItsOwn)
{
    auto content = makeContent(makeItems({{"Factory", 2}}));
    click(*content, 0);

    // The state goes into the content's own map when none is handed in, so folding still works but
    // lasts no longer than the content.
    EXPECT_FALSE(content->ownFolderStates.at("Factory"));
    EXPECT_EQ(describe(content->rows), juce::StringArray({"[Factory]", "-", "save", "delete"}));
}

TEST(PresetBrowserFolders, HeaderClickLeavesNoRowSelected)
{
    auto content = makeContent(makeItems({{"Factory", 2}, {"User", 2}}, "Factory/P1"));
    layOut(*content);
    ASSERT_EQ(content->list.getSelectedRow(), rowIndex(*content, "Factory/P1"));

    click(*content, rowIndex(*content, "[User]"));
    EXPECT_EQ(content->list.getNumSelectedRows(), 0);

    // Unfolding User must not select again either, although the current preset Factory/P1 is
    // visible the whole time.
    click(*content, rowIndex(*content, "[User]"));
    EXPECT_EQ(content->list.getNumSelectedRows(), 0);
}

TEST(PresetBrowserHeights, ContentIsTwentyEightPerRowPlusEightUpToFourHundred)
{
    struct Case
    {
        int presets;
        // The last two cases surround the limit: 10 presets make 14 rows and 14 * 28 + 8 is
        // exactly 400, while 16 presets would need 568 and are cut to 400.
        int expectedHeight;
    };
    // One header and three closing rows besides the presets.
    const Case cases[] = {{0, 4 * 28 + 8}, {6, 10 * 28 + 8}, {10, 400}, {16, 400}};

    for (const auto& c : cases)
    {
        auto content = makeContent(makeItems({{"Factory", c.presets}}));
        EXPECT_EQ(content->getHeight(), c.expectedHeight) << c.presets;
    }
}

TEST(PresetBrowserHeights, CollapsingShrinksTheContent)
{
    // Two headers, 16 presets and three closing rows make 21 rows, or 596 pixels, so the content
    // starts at the limit. Folding Factory takes away 12 rows and leaves 9, which fit in 260.
    auto content = makeContent(makeItems({{"Factory", 12}, {"User", 4}}));
    layOut(*content);
    ASSERT_EQ(content->getHeight(), 400);

    click(*content, rowIndex(*content, "[Factory]"));
    EXPECT_EQ(content->getHeight(), 9 * 28 + 8);
}

TEST(PresetBrowserHeights, CollapsedHeaderMovesToTheTopAsFarAsTheListScrolls)
{
    // 26 rows in 392 pixels of list: 728 - 392 = 336 of scroll.
    auto content = makeContent(makeItems({{"A", 10}, {"B", 10}, {"C", 0}}));
    layOut(*content);

    // Collapsing B leaves 16 rows and 448 - 392 = 56 of scroll.
    click(*content, rowIndex(*content, "[B]"));
    // The header of B is row 11, at 308 pixels, but the shortened list cannot scroll beyond 56, so
    // it stops there.
    EXPECT_EQ(viewY(*content), 56);

    click(*content, rowIndex(*content, "[B]"));
    // With all 26 rows back, 308 lies within the 336 of scroll and the header reaches the top.
    EXPECT_EQ(viewY(*content), 11 * 28);
}

TEST(PresetBrowserScroll, OpeningPutsTheRowAboveTheCurrentOneAtTheTop)
{
    // 1 header, 16 presets and 3 closing rows: 20 rows, 560 - 392 = 168 of scroll.
    struct Case
    {
        int currentPreset; // row index is one more
        int expectedY;
    };
    // Preset 4 is row 5, so row 4 goes to the top at 112. Preset 15 is row 16 and would put row 15
    // at 420, beyond the end of the scroll, so the view stops at 168. Preset 0 has only the header
    // above it and stays at 0.
    const Case cases[] = {{0, 0}, {1, 28}, {4, 4 * 28}, {15, 168}};

    for (const auto& c : cases)
    {
        auto content =
            makeContent(makeItems({{"Factory", 16}}, "Factory/P" + juce::String(c.currentPreset)));
        layOut(*content);

        EXPECT_EQ(content->getHeight(), 400);
        EXPECT_EQ(viewY(*content), c.expectedY) << c.currentPreset;
        EXPECT_EQ(content->list.getSelectedRow(), c.currentPreset + 1);
        // The request to select the current preset is used up by the first layout, so later
        // layouts do not pull the list back to it.
        EXPECT_FALSE(content->selectCurrentOnLayout);
    }
}

TEST(PresetBrowserScroll, CurrentPresetInACollapsedFolderSelectsNothingAndKeepsPosition)
{
    PresetCalloutContent::FolderStates map;
    auto content = makeContent(makeItems({{"A", 8}, {"B", 12}}, "A/P7"), &map);
    layOut(*content);
    // A/P7 is row 8, so row 7 is at the top, at 196 of the 308 pixels that 25 rows can scroll.
    ASSERT_EQ(viewY(*content), 7 * 28);

    click(*content, rowIndex(*content, "[B]"));
    click(*content, rowIndex(*content, "[A]"));
    EXPECT_EQ(content->list.getNumSelectedRows(), 0);

    const int before = viewY(*content);
    // Rebuilding with no click involved must not look for the current preset again, since its row
    // is folded away.
    content->rebuildVisibleRows();
    EXPECT_EQ(viewY(*content), before);
    EXPECT_EQ(content->list.getNumSelectedRows(), 0);
}

TEST(PresetBrowserWarning, HiddenWhileTheInstallationWentWell)
{
    auto content = makeContent(makeItems({{"Factory", 16}}));
    layOut(*content);

    EXPECT_FALSE(content->warningLabel.isVisible());
    // A margin of 4 on each side of 300 x 400 leaves 292 x 392, with no space kept for the hidden
    // label.
    EXPECT_EQ(content->list.getBounds(), juce::Rectangle<int>(4, 4, 292, 392));
}

TEST(PresetBrowserWarning, SitsAboveTheListAndTakesAtMostHalf)
{
    struct Case
    {
        int width, height;
        bool takesHalf;
    };
    // The inner heights are 392 and 92, so the label may take at most 196 or 46. In the narrow
    // case the text wraps over more lines than fit and the label stops at 46; in the wide case it
    // stays below the cap.
    const Case cases[] = {{400, 400, false}, {120, 100, true}};

    for (const auto& c : cases)
    {
        auto content = makeContent(makeItems({{"Factory", 16}}), nullptr, true, true);
        content->setSize(c.width, c.height);

        const auto& label = content->warningLabel;
        const int inner = c.height - 8;
        const int f = label.getHeight();
        EXPECT_TRUE(label.isVisible());
        EXPECT_EQ(label.getText(), "Some factory presets couldn't be updated. If this "
                                   "continues, contact support.");
        EXPECT_EQ(label.getPosition(), juce::Point<int>(4, 4));
        EXPECT_GT(f, 4);
        EXPECT_LE(f, inner / 2);
        EXPECT_EQ(f == inner / 2, c.takesHalf) << c.width;
        EXPECT_EQ(content->list.getY(), f + 4);
        // Label and list share the inner height without gap or overlap.
        EXPECT_EQ(content->list.getHeight(), inner - f);
    }
}

// Tallies what the content called, so a test can check that one click reached one callback and no
// other.
struct Calls
{
    juce::StringArray chosen;
    int saves = 0, deletes = 0, dismissals = 0;
};

// The callbacks hold a reference to calls, so it must outlive the content; the test declares it
// first for that reason.
std::unique_ptr<PresetCalloutContent> makeWiredContent(Calls& calls, bool deleteEnabled)
{
    return std::make_unique<PresetCalloutContent>(
        makeItems({{"Factory", 2}}), [&calls](const juce::String& key) { calls.chosen.add(key); },
        [&calls] { ++calls.saves; }, [&calls] { ++calls.deletes; }, deleteEnabled, nullptr,
        [&calls] { ++calls.dismissals; }, false);
}

TEST(PresetBrowserClicks, EachRowKindCallsItsCallbackAndAsksToClose)
{
    struct Case
    {
        juce::String row;
        bool deleteEnabled;
        int chosen, saves, deletes, dismissals;
    };
    // The columns after deleteEnabled are the expected counts. A disabled delete row still asks to
    // close but does not call delete, while the separator and a folder header do neither.
    const Case cases[] = {
        {"Factory/P1", true, 1, 0, 0, 1}, {"save", true, 0, 1, 0, 1},
        {"delete", true, 0, 0, 1, 1},     {"delete", false, 0, 0, 0, 1},
        {"-", true, 0, 0, 0, 0},          {"[Factory]", true, 0, 0, 0, 0},
    };

    for (const auto& c : cases)
    {
        Calls calls;
        auto content = makeWiredContent(calls, c.deleteEnabled);
        click(*content, rowIndex(*content, c.row));

        EXPECT_EQ(calls.chosen.size(), c.chosen) << c.row;
        EXPECT_EQ(calls.saves, c.saves) << c.row;
        EXPECT_EQ(calls.deletes, c.deletes) << c.row;
        EXPECT_EQ(calls.dismissals, c.dismissals) << c.row;
    }
}

TEST(PresetBrowserClicks, UnsetCallbacksOnlyCloseAndOutOfRangeRowsDoNothing)
{
    int dismissals = 0;
    PresetCalloutContent content(
        makeItems({{"Factory", 1}}), nullptr, nullptr, nullptr, true, nullptr,
        [&dismissals] { ++dismissals; }, false);

    for (const auto* row : {"Factory/P0", "save", "delete"})
        click(content, rowIndex(content, row));
    EXPECT_EQ(dismissals, 3);

    // -1 and getNumRows() lie just outside the valid rows at either end, so the count must stay at
    // 3.
    click(content, -1);
    click(content, content.getNumRows());
    EXPECT_EQ(dismissals, 3);
}

TEST(PresetBrowserClicks, ChosenKeyIsACopyThatSurvivesARebuild)
{
    std::unique_ptr<PresetCalloutContent> content;
    juce::String received;
    int dismissals = 0;
    content = std::make_unique<PresetCalloutContent>(
        makeItems({{"Factory", 3}}),
        [&](const juce::String& key)
        {
            // Overwriting the row keys and rebuilding while the callback runs exposes a key that
            // merely refers to a row: it would read "Changed" or point at a row that is gone. The
            // content must therefore pass a copy taken before the call.
            for (auto& row : content->rows)
                row.key = "Changed";
            content->rebuildVisibleRows();
            received = key;
        },
        nullptr, nullptr, true, nullptr, [&] { ++dismissals; }, false);

    click(*content, rowIndex(*content, "Factory/P2"));
    EXPECT_EQ(received, "Factory/P2");
    EXPECT_EQ(dismissals, 1);
}

TEST(PresetBrowserClicks, ClosingFromTheCallbackIsSafe)
{
    std::unique_ptr<PresetCalloutContent> content;
    int dismissals = 0;
    // Here choosing a preset destroys the content in the middle of its own click handler. The
    // handler has to notice that and not go on to the dismissal, hence a count of 0.
    content = std::make_unique<PresetCalloutContent>(
        makeItems({{"Factory", 1}}), [&](const juce::String&) { content.reset(); }, nullptr,
        nullptr, true, nullptr, [&] { ++dismissals; }, false);

    click(*content, rowIndex(*content, "Factory/P0"));
    EXPECT_EQ(content, nullptr);
    EXPECT_EQ(dismissals, 0);

    content = std::make_unique<PresetCalloutContent>(
        makeItems({{"Factory", 1}}), nullptr, nullptr, nullptr, true, nullptr,
        [&]
        {
            // Counting comes before the reset, so the lambda uses no capture once the content it
            // was given to is gone.
            ++dismissals;
            content.reset();
        },
        false);
    click(*content, rowIndex(*content, "save"));
    EXPECT_EQ(content, nullptr);
    EXPECT_EQ(dismissals, 1);
}

bool haveDisplay()
{
    // Looks only at whether the variable is set and does not try to open the display.
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

TEST(PresetBrowserWheel, OneNotchOverTheRowsScrollsOnce)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";

    auto content = makeContent(makeItems({{"Factory", 16}}));
    layOut(*content);
    content->setTopLeftPosition(100, 100);
    content->addToDesktop(0);
    content->setVisible(true);
    auto* peer = content->getPeer();
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(viewY(*content), 0);

    // Over the third row; the viewport turns 0.25 into 0.25 * 14 * 28 = 98 pixels.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -0.25f;
    // Sending the event through the peer uses JUCE's normal routing to the component under the
    // pointer. The height 4 + 2.5 * 28 = 74 is the middle of row 2, below the margin of 4.
    // Scrolling twice would give 196, limited to 168 by the 20 rows, so 98 can only be a single
    // scroll.
    peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse,
                           {50.0f, 4.0f + 2.5f * 28}, juce::Time::currentTimeMillis(), wheel);

    // The scroll bar tells the viewport later, so a second scroll shows there first.
    EXPECT_EQ(viewY(*content), 98);
    EXPECT_DOUBLE_EQ(content->list.getVerticalScrollBar().getCurrentRangeStart(), 98.0);
    content->removeFromDesktop();
}

TEST(PresetBrowserCallout, BoxFollowsTheContentAndStaysAtItsAnchor)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";

    const auto lookAndFeel = TransparentCalloutLookAndFeel::getShared();
    auto content = makeContent(makeItems({{"A", 4}, {"B", 4}}));
    layOut(*content);
    content->setAnchor({200, 150});

    // The box refers to the content without owning it, so the content is declared first and
    // destroyed after it.
    juce::CallOutBox box(*content, {180, 100, 40, 20}, nullptr);
    box.setLookAndFeel(lookAndFeel.get());
    box.setVisible(true);

    click(*content, rowIndex(*content, "[A]"));
    EXPECT_EQ(content->getHeight(), 9 * 28 + 8);
    // The corner is the anchor and not derived from the target area given to the box. Folding A
    // leaves 9 of 13 rows, and the box shrinks to the content's exact size with no border around
    // it.
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(200, 150, 300, 9 * 28 + 8));

    // Detaches the look and feel before the box and the shared pointer go out of scope.
    box.setLookAndFeel(nullptr);
}

TEST(PresetBrowserCallout, EveryCalloutSharesOneLookAndFeelWhileItIsHeld)
{
    auto first = TransparentCalloutLookAndFeel::getShared();
    auto second = TransparentCalloutLookAndFeel::getShared();
    EXPECT_EQ(first, second);

    // The weak pointer watches without keeping the object alive. It must survive the first release
    // because second still holds it, and expire with the second, which shows that getShared keeps
    // no owning pointer of its own.
    const std::weak_ptr<TransparentCalloutLookAndFeel> watched = first;
    first.reset();
    EXPECT_FALSE(watched.expired());
    second.reset();
    EXPECT_TRUE(watched.expired());
}
} // namespace

/*
 * Builds the confirm and preset-name dialog contents and checks their sizes, layout, colours, keys
 * and results. Some tests construct a content directly and read its child components. Others go
 * through the show functions, which hand a host to TestParent; the test then digs the content out
 * of the top host and presses keys or calls onClick on it. Results arrive in a vector captured by
 * the handler, while TestParent counts the requests to close. Since a result may come through a
 * posted message, the key test compares the vector both before and after running the message loop.
 */
#include "interface_kit/dialogs/ConfirmContent.h"
#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/dialogs/DialogShow.h"
#include "interface_kit/dialogs/DialogStyle.h"
#include "interface_kit/dialogs/EmbeddedDialogHost.h"
#include "interface_kit/dialogs/PresetNameContent.h"
#include "interface_kit/look/Fonts.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using HvxDialog::ConfirmContent;
using HvxDialog::PresetNameContent;

// Owns the hosts the show functions push; closing is not needed here.
struct TestParent : juce::Component, HvxDialog::DialogParent
{
    // Owns the hosts in the order they were shown, so the newest dialog is at the back.
    std::vector<std::unique_ptr<juce::Component>> stack;
    int closeRequests = 0;

    TestParent() { setSize(900, 600); }
    void appendModal(std::unique_ptr<juce::Component> host) override
    {
        stack.push_back(std::move(host));
    }
    void modalStackChanged() override {}
    // Only counts and leaves the host in the stack. References to a content therefore stay valid
    // after a button has closed its dialog, and a test can click the same button again.
    void closeModal(juce::Component*) override { ++closeRequests; }

    // Gives the newest host. A show function must have pushed one first: the result of the cast is
    // dereferenced without a check.
    HvxDialog::EmbeddedDialogHost& host() const
    {
        return *dynamic_cast<HvxDialog::EmbeddedDialogHost*>(stack.back().get());
    }
    template <typename Content>
    Content& content() const
    {
        // Content must be the type that the last show function built, or the cast yields null.
        return *dynamic_cast<Content*>(host().getContent());
    }
};

struct NameResult
{
    int result;
    juce::String name;
    // Lets EXPECT_EQ compare whole vectors of results, so the number and order of the calls count
    // as well as their values.
    bool operator==(const NameResult& other) const
    {
        return result == other.result && name == other.name;
    }
};

// Joins the copies without a separator, so a text that should wrap between copies needs its own
// trailing space. "Long message. " 20 times gives 280 characters; a count of zero gives an empty
// string.
juce::String repeated(const juce::String& text, int times)
{
    juce::String out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out;
}

// Measures the text at run time, so the expected bounds follow the font's real metrics instead of
// a fixed number. The extra 10 pixels are part of the label's expected width.
int headerWidth()
{
    return HvxDialog::measureTextWidth("Halvex  |",
                                       juce::Font(halvex::ui::montserratBoldFont(16.0f))) +
           10;
}

struct DialogContentsTest : ::testing::Test
{
    // Runs what a test left posted, so that it is not delivered in the middle of the next test.
    void TearDown() override { runMessageLoop(); }
};

using DialogConfirmContent = DialogContentsTest;
using DialogPresetNameContent = DialogContentsTest;
using DialogMessageLabel = DialogContentsTest;

// The 112 pixels are what the message does not get: 46 above it and 66 below. The limits of 180
// and 360 therefore leave the label between 68 and 248 pixels. The messages range from empty to
// far too long, to reach both limits.
TEST_F(DialogConfirmContent, HeightFollowsTheMessageWithin180And360)
{
    for (const auto& message :
         {juce::String(), juce::String("Delete this preset?"), repeated("Long message. ", 20),
          repeated("A much longer message that will not fit. ", 60)})
    {
        SCOPED_TRACE(message.length());
        ConfirmContent content("Title", message, {}, {});
        const auto preferred = content.messageLabel.getPreferredHeight(452);
        EXPECT_EQ(content.getWidth(), 480);
        EXPECT_EQ(content.getHeight(), juce::jlimit(180, 360, preferred + 112));
        EXPECT_EQ(content.messageLabel.getBounds().getY(), 46);
        EXPECT_EQ(content.messageLabel.getWidth(), 452);
        EXPECT_EQ(content.messageLabel.getHeight(), content.getHeight() - 112);
        // Only a height that was not clamped gives the label exactly what it asked for. A short
        // message gets more room than it needs, and a long one gets less and has to scroll.
        if (preferred + 112 >= 180 && preferred + 112 <= 360)
            EXPECT_EQ(content.messageLabel.getHeight(), preferred);
    }
}

TEST_F(DialogConfirmContent, AOneLineMessageIs180HighAndALongOneScrollsIn248Pixels)
{
    ConfirmContent shortContent("Preset not loaded",
                                "We couldn't load this preset. Please try again.", {}, {});
    EXPECT_EQ(shortContent.getHeight(), 180);
    EXPECT_FALSE(shortContent.messageLabel.getScrollBar().isVisible());

    ConfirmContent longContent("Title", repeated("Words that wrap over many lines. ", 80), {}, {});
    EXPECT_EQ(longContent.getHeight(), 360);
    // 360 less the 112 pixels around the message.
    EXPECT_EQ(longContent.messageLabel.getHeight(), 248);
    EXPECT_TRUE(longContent.messageLabel.getScrollBar().isVisible());
}

// An empty confirm text falls back to "OK". An empty cancel text hides the cancel button, though
// the button still carries "CANCEL". A lone button is centred: (480 - 128) / 2 = 176. Two buttons
// with a gap of 20 take 276 pixels, so the first starts at (480 - 276) / 2 = 102 and the second at
// 102 + 128 + 20 = 250.
TEST_F(DialogConfirmContent, ButtonTextsAndPositions)
{
    struct Case
    {
        juce::String confirmText, cancelText;
        juce::String expectedConfirm, expectedCancel;
        bool cancelVisible;
        int confirmX;
    };
    const Case cases[] = {
        {{}, {}, "OK", "CANCEL", false, 176},
        {"DELETE", {}, "DELETE", "CANCEL", false, 176},
        {{}, "CANCEL", "OK", "CANCEL", true, 102},
        {"REPLACE", "KEEP", "REPLACE", "KEEP", true, 102},
    };
    for (const auto& c : cases)
    {
        // Uses the cancel text as passed in, not the expected one; otherwise the first and third
        // cases would both read "OK/CANCEL".
        SCOPED_TRACE(c.expectedConfirm + "/" + c.cancelText);
        ConfirmContent content("Title", "Message", c.confirmText, c.cancelText);
        EXPECT_EQ(content.confirmButton.getButtonText(), c.expectedConfirm);
        EXPECT_EQ(content.cancelButton.getButtonText(), c.expectedCancel);
        EXPECT_EQ(content.cancelButton.isVisible(), c.cancelVisible);
        // The buttons hang from the bottom edge. In a dialog 180 high they run from 126 to 158,
        // which is 12 pixels below the message.
        const auto buttonY = content.getHeight() - 54;
        EXPECT_EQ(content.confirmButton.getBounds(),
                  juce::Rectangle<int>(c.confirmX, buttonY, 128, 32));
        if (c.cancelVisible)
            EXPECT_EQ(content.cancelButton.getBounds(),
                      juce::Rectangle<int>(250, buttonY, 128, 32));
        // A hidden cancel button must be styled too, so this loop does not look at cancelVisible.
        for (auto* button : {&content.confirmButton, &content.cancelButton})
        {
            EXPECT_TRUE(button->filledStyle);
            EXPECT_TRUE(button->accentStyle);
            EXPECT_TRUE(button->alwaysLightText);
        }
    }
}

// Both dialogs share one row: the header starts at 12 and the title takes what the header leaves
// of 456 pixels, that is 480 less a margin of 12 on each side. Only the height of the row differs.
TEST_F(DialogContentsTest, HeaderRowReadsTheMakerThenTheTitle)
{
    ConfirmContent confirm("Delete preset", "Message", {}, {});
    PresetNameContent name("Save preset", "Message", "Init");
    struct Case
    {
        const char* name;
        // References into the two contents above, which must outlive the table.
        const juce::Label& header;
        const juce::Label& title;
        juce::String titleText;
        int rowHeight;
    };
    const Case cases[] = {
        {"confirm", confirm.headerLabel, confirm.titleLabel, "Delete preset", 28},
        {"preset name", name.headerLabel, name.titleLabel, "Save preset", 36},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.header.getText(), "Halvex  |");
        EXPECT_EQ(c.title.getText(), c.titleText);
        EXPECT_EQ(c.header.getBounds(), juce::Rectangle<int>(12, 6, headerWidth(), c.rowHeight));
        EXPECT_EQ(c.title.getBounds(),
                  juce::Rectangle<int>(12 + headerWidth(), 6, 456 - headerWidth(), c.rowHeight));
        EXPECT_EQ(c.header.findColour(juce::Label::textColourId), juce::Colour(0xfff2f0e9u));
        EXPECT_EQ(c.header.getJustificationType(), juce::Justification::centredLeft);
    }
}

// The bar that ends the header text matters here: it keeps the two spaces before it from being
// trailing ones.
TEST_F(DialogContentsTest, MeasuredWidthIgnoresTrailingWhitespace)
{
    const juce::Font font(halvex::ui::montserratBoldFont(16.0f));
    EXPECT_GT(HvxDialog::measureTextWidth("Halvex  |", font), 0);
    EXPECT_EQ(HvxDialog::measureTextWidth("Halvex", font),
              HvxDialog::measureTextWidth("Halvex   ", font));
    EXPECT_EQ(HvxDialog::measureTextWidth({}, font), 0);
}

TEST_F(DialogPresetNameContent, SizeTextsAndLayout)
{
    PresetNameContent content("Save preset", "Name your preset.", "My Lead");
    EXPECT_EQ(content.getWidth(), 480);
    EXPECT_EQ(content.getHeight(), 192);
    EXPECT_EQ(content.primaryButton.getButtonText(), "SAVE");
    EXPECT_EQ(content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ(content.textEditor.getText(), "My Lead");
    EXPECT_FLOAT_EQ(content.messageLabel.getFont().getHeight(), 15.0f);
    EXPECT_TRUE(content.acceptsReturnKey());
    EXPECT_FALSE(content.textEditor.isMultiLine());

    // A one-line message: a 36-pixel block, the whole group centred above
    // the buttons.
    ASSERT_LT(content.messageLabel.getPreferredHeight(456), 24);
    // The label sits 6 pixels inside its block, so the block runs from 59 to 95 and the field from
    // 95 to 127. That group is centred on 93.
    EXPECT_EQ(content.messageLabel.getBounds(), juce::Rectangle<int>(12, 65, 456, 24));
    EXPECT_EQ(content.textEditor.getBounds(), juce::Rectangle<int>(24, 95, 432, 32));
    EXPECT_EQ(content.primaryButton.getBounds(), juce::Rectangle<int>(102, 138, 128, 32));
    EXPECT_EQ(content.cancelButton.getBounds(), juce::Rectangle<int>(250, 138, 128, 32));

    // A longer message grows the block, to 48 pixels at most.
    content.messageLabel.setText(repeated("A message over many lines. ", 12),
                                 juce::dontSendNotification);
    // JUCE calls resized() by itself only when the component's size changes, and a new label text
    // does not change it.
    content.resized();
    // Makes sure that the message really reaches the limit, so the 36-pixel label below is the
    // capped height. The block now runs from 53 to 101 and the field ends at 133, so the group is
    // still centred on 93.
    ASSERT_GE(content.messageLabel.getPreferredHeight(456), 36);
    EXPECT_EQ(content.messageLabel.getBounds(), juce::Rectangle<int>(12, 59, 456, 36));
    EXPECT_EQ(content.textEditor.getBounds(), juce::Rectangle<int>(24, 101, 432, 32));
}

TEST_F(DialogPresetNameContent, TextFieldColours)
{
    PresetNameContent content("Save preset", "Message", "Name");
    const auto& field = content.textEditor;
    EXPECT_EQ(field.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xff2d2d2du));
    EXPECT_EQ(field.findColour(juce::TextEditor::textColourId), juce::Colour(0xffffffffu));
    // The caret's colour with a lower alpha, 0x42, so the selected text shows through.
    EXPECT_EQ(field.findColour(juce::TextEditor::highlightColourId), juce::Colour(0x42d368acu));
    EXPECT_EQ(field.findColour(juce::CaretComponent::caretColourId), juce::Colour(0xffd368acu));
    // Both outline colours are fully transparent, so only their alpha is compared.
    EXPECT_EQ(field.findColour(juce::TextEditor::outlineColourId).getAlpha(), 0);
    EXPECT_EQ(field.findColour(juce::TextEditor::focusedOutlineColourId).getAlpha(), 0);
}

// "Old Name" has 8 characters, so the selection is 0 to 8 with the caret at its end. Inserting at
// the caret replaces the selection, leaving "New" and not "Old NameNew". Neither opening nor
// editing may call the handler.
TEST_F(DialogPresetNameContent, OpensWithTheWholeNameSelectedSoTypingReplacesIt)
{
    TestParent parent;
    std::vector<NameResult> results;
    HvxDialog::showPresetNameDialog(&parent, "Save preset", "Name it.", "Old Name",
                                    [&](int result, const juce::String& name) {
                                        results.push_back({result, name});
                                    });
    auto& content = parent.content<PresetNameContent>();
    // The host takes over the look and feel that the content owns.
    EXPECT_EQ(&parent.host().getLookAndFeel(), &content.lookAndFeel);
    EXPECT_EQ(content.textEditor.getHighlightedRegion(), juce::Range<int>(0, 8));
    EXPECT_EQ(content.textEditor.getCaretPosition(), 8);

    content.textEditor.insertTextAtCaret("New");
    EXPECT_EQ(content.textEditor.getText(), "New");
    EXPECT_TRUE(results.empty());
}

// Return, save and cancel report before the call returns. Ctrl+return reports only once the
// message loop has run, and escape gives no result in either check. Cancel still passes the edited
// text, so a handler has to go by the result, 0 or 1, and not by the name.
TEST_F(DialogPresetNameContent, KeysAndButtonsOfTheNameField)
{
    const auto ctrlReturn =
        juce::KeyPress(juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    struct Case
    {
        const char* name;
        int action; // 0 key in field then host, 1 save click, 2 cancel click
        juce::KeyPress key;
        // Both vectors hold the results since the dialog opened, not just the new ones. Equal
        // vectors therefore show that the message loop adds no second result.
        std::vector<NameResult> atOnce;
        std::vector<NameResult> afterPosted;
    };
    const Case cases[] = {
        {"return", 0, juce::KeyPress(juce::KeyPress::returnKey), {{1, "Edited"}}, {{1, "Edited"}}},
        {"escape", 0, juce::KeyPress(juce::KeyPress::escapeKey), {}, {}},
        {"ctrl return", 0, ctrlReturn, {}, {{1, "Edited"}}},
        {"save", 1, {}, {{1, "Edited"}}, {{1, "Edited"}}},
        {"cancel", 2, {}, {{0, "Edited"}}, {{0, "Edited"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestParent parent;
        std::vector<NameResult> results;
        HvxDialog::showPresetNameDialog(&parent, "Save preset", "Name it.", "Old",
                                        [&](int result, const juce::String& name) {
                                            results.push_back({result, name});
                                        });
        auto& content = parent.content<PresetNameContent>();
        // False keeps the change from being announced to listeners, so the action that follows is
        // the sole trigger.
        content.textEditor.setText("Edited", false);

        if (c.action == 0)
        {
            // The host sees only what the focused field leaves.
            if (!content.textEditor.keyPressed(c.key))
                EXPECT_TRUE(parent.host().keyPressed(c.key));
        }
        else
        {
            auto& button = c.action == 1 ? content.primaryButton : content.cancelButton;
            // Calling an empty std::function would throw, so the test stops here if nothing was
            // wired.
            ASSERT_TRUE(button.onClick);
            button.onClick();
        }
        EXPECT_EQ(results, c.atOnce);
        runMessageLoop();
        EXPECT_EQ(results, c.afterPosted);
    }
}

// Confirm gives 1 and cancel gives 0. The second click stands for a double click: the dialog must
// report once and ask to be closed once. It can be made because TestParent keeps the host alive.
TEST_F(DialogConfirmContent, ButtonsGiveTheirResultsThroughTheShowFunction)
{
    for (const int expected : {1, 0})
    {
        SCOPED_TRACE(expected);
        TestParent parent;
        std::vector<int> results;
        HvxDialog::showConfirmDialog(&parent, "Delete preset", "Delete \"Lead\"?", "DELETE",
                                     "CANCEL", [&](int result) { results.push_back(result); });
        auto& content = parent.content<ConfirmContent>();
        EXPECT_EQ(&parent.host().getLookAndFeel(), &content.lookAndFeel);
        EXPECT_EQ(content.titleLabel.getText(), "Delete preset");
        EXPECT_EQ(content.messageLabel.getText(), "Delete \"Lead\"?");

        auto& button = expected == 1 ? content.confirmButton : content.cancelButton;
        button.onClick();
        button.onClick();
        EXPECT_EQ(results, std::vector<int>{expected});
        EXPECT_EQ(parent.closeRequests, 1);
    }
}

// A null handler must not be called, yet the dialog still has to ask its parent to close. The
// first host stays in the stack, and content() finds the second dialog because it looks at the
// newest. One request from each makes 2.
TEST_F(DialogContentsTest, ShowFunctionsWithoutAHandlerStillClose)
{
    TestParent parent;
    HvxDialog::showConfirmDialog(&parent, "T", "M", {}, {}, nullptr);
    parent.content<ConfirmContent>().confirmButton.onClick();
    HvxDialog::showPresetNameDialog(&parent, "T", "M", "N", nullptr);
    parent.content<PresetNameContent>().cancelButton.onClick();
    EXPECT_EQ(parent.closeRequests, 2);
}

// Each wire function must leave things alone when the content is of the other kind, the host is
// null or the content is null. The buttons then have no callback, and the host does not take the
// look and feel of either content.
TEST_F(DialogContentsTest, BuildersWireOnlyTheirOwnContentWithAHost)
{
    ConfirmContent confirm("T", "M", {}, "CANCEL");
    PresetNameContent name("T", "M", "N");
    juce::Component host;
    int finishes = 0;
    const std::function<void(int)> finish = [&finishes](int)
    {
        ++finishes;
    };

    HvxDialog::wireConfirmContent(&name, &host, finish);
    HvxDialog::wireConfirmContent(&confirm, nullptr, finish);
    HvxDialog::wirePresetNameContent(&confirm, &host, finish);
    HvxDialog::wirePresetNameContent(&name, nullptr, finish);
    HvxDialog::wireConfirmContent(nullptr, &host, finish);

    EXPECT_FALSE(confirm.confirmButton.onClick);
    EXPECT_FALSE(confirm.cancelButton.onClick);
    EXPECT_FALSE(name.primaryButton.onClick);
    EXPECT_FALSE(name.onReturn);
    EXPECT_NE(&host.getLookAndFeel(), &confirm.lookAndFeel);
    EXPECT_NE(&host.getLookAndFeel(), &name.lookAndFeel);
}

// Calls the drawing methods directly on a clear image. The content is never shown, so its field
// cannot have the focus.
TEST_F(DialogContentsTest, TextFieldOutlineIsDrawnOnlyWithFocus)
{
    // Without keyboard focus only the rounded background is drawn.
    PresetNameContent content("T", "M", "N");
    HvxDialog::LookAndFeel lookAndFeel;
    juce::Image image(juce::Image::ARGB, 100, 32, true);
    {
        juce::Graphics g(image);
        lookAndFeel.drawTextEditorOutline(g, 100, 32, content.textEditor);
    }
    // The middle of the top edge, where an outline would pass.
    EXPECT_EQ(image.getPixelAt(50, 0).getAlpha(), 0);
    {
        juce::Graphics g(image);
        lookAndFeel.fillTextEditorBackground(g, 100, 32, content.textEditor);
    }
    EXPECT_EQ(image.getPixelAt(50, 16), juce::Colour(0xff2d2d2du));
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0); // rounded corner
}

// Even an empty label asks for 4 pixels. With more text than fits in 100 pixels, a bar 10 wide
// appears at the right edge, from 290 to 300, and its range is the height of the text.
TEST_F(DialogMessageLabel, PreferredHeightAndScrolling)
{
    halvex::ui::ModalMessageLabel label;
    label.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));
    EXPECT_EQ(label.getPreferredHeight(452), 4);

    label.setText(repeated("Scrolling text over many lines. ", 40), juce::dontSendNotification);
    label.setBounds(0, 0, 300, 100);
    const auto& bar = label.getScrollBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(290, 0, 10, 100));
    EXPECT_NEAR(bar.getMaximumRangeLimit(), (double)label.getPreferredHeight(300), 1.0);
    // The furthest the view can start: the height of the text less the 100 visible pixels.
    const auto lastStart = bar.getMaximumRangeLimit() - 100.0;

    // The cases run in order, each from where the last one stopped. A step of -1 scrolls down 140
    // pixels and a smooth step of -0.5 scrolls 256 more, or as far as the text goes. A step of 1
    // goes back 140, and 10 would go far past the top, so it stops at 0.
    struct Case
    {
        float deltaY;
        bool smooth;
        double expectedStart;
    };
    const Case cases[] = {
        {-1.0f, false, 140.0},
        {-0.5f, true, juce::jmin(140.0 + 256.0, lastStart)},
        {1.0f, false, juce::jmin(140.0 + 256.0, lastStart) - 140.0},
        {10.0f, false, 0.0},
    };
    const auto event = juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                        1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label, juce::Time(),
                                        {}, juce::Time(), 0, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expectedStart);
        juce::MouseWheelDetails wheel{0.0f, c.deltaY, false, c.smooth, false};
        label.mouseWheelMove(event, wheel);
        EXPECT_DOUBLE_EQ(bar.getCurrentRangeStart(), c.expectedStart);
    }

    // The last wheel case ended at 0, so the view is moved away first; otherwise the return to the
    // top would not show.
    label.getScrollBar().setCurrentRangeStart(50.0);
    label.setText("Short", juce::dontSendNotification);
    EXPECT_DOUBLE_EQ(bar.getCurrentRangeStart(), 0.0);
    EXPECT_FALSE(bar.isVisible());
}
} // namespace

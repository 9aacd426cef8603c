/*
 * Exercises the life of an embedded dialog: being pushed on its parent's stack, delivering one
 * result, fading, and handing the backdrop dim to a neighbour. The show() helper stores the finish
 * function given to the builder and the results that come back, so a test can answer the dialog
 * and see when the answer arrives. Finish called on the message thread delivers at once; host
 * keys, the host's own finish() and other threads post, and need runMessageLoop(). Fade tests pass
 * explicit times in milliseconds to beginClose() and step(), so they don't wait for the timer.
 */
#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/dialogs/EmbeddedDialogHost.h"
#include "interface_kit/dialogs/EmbeddedModal.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace
{
using halvex::ui::ModalTransitionHost;
using HvxDialog::EmbeddedDialogHost;
using HvxDialog::HvxModalContent;

// An editor stand-in: owns the hosts, counts the stack changes and closes a
// host with its fade the way the editor does.
struct TestParent : juce::Component, HvxDialog::DialogParent
{
    // Ordered from the bottom dialog to the top one. It is the owner, so erasing an entry destroys
    // the host together with its content.
    std::vector<std::unique_ptr<juce::Component>> stack;
    // Counts pushes and removals alike: a dialog that was shown and has faded out leaves 2 here.
    int stackChanges = 0;
    // Kept for comparison only, since a host may have been destroyed after its request was
    // recorded.
    std::vector<juce::Component*> closeRequests;

    TestParent() { setSize(900, 600); }

    void appendModal(std::unique_ptr<juce::Component> host) override
    {
        stack.push_back(std::move(host));
    }

    void modalStackChanged() override { ++stackChanges; }

    void closeModal(juce::Component* host) override
    {
        closeRequests.push_back(host);
        if (auto* transition = dynamic_cast<ModalTransitionHost*>(host))
        {
            // The completion runs when the fade ends, and by then the host may have been removed
            // another way. The safe pointer is null in that case and removeHost() finds no entry.
            // Capturing this relies on a destroyed host dropping its completion, because the
            // parent owns the host.
            juce::Component::SafePointer<juce::Component> safeHost(host);
            transition->beginClose([this, safeHost] { removeHost(safeHost.getComponent()); });
        }
    }

    // A host that isn't in the stack is ignored without a change notice, so a repeated removal
    // does no harm.
    void removeHost(juce::Component* host)
    {
        const auto found = std::find_if(stack.begin(), stack.end(),
                                        [host](const auto& entry) { return entry.get() == host; });
        if (found == stack.end())
            return;
        // Has to come first, while the content that holds the look-and-feel still exists. The
        // erase below destroys both, and host must not be used after it.
        host->setLookAndFeel(nullptr);
        removeChildComponent(host);
        stack.erase(found);
        modalStackChanged();
    }

    // An index past the end throws from at(), while an entry of another type gives null.
    EmbeddedDialogHost* host(size_t index) const
    {
        return dynamic_cast<EmbeddedDialogHost*>(stack.at(index).get());
    }
};

// A plain 300 by 200 content that reports its own destruction through an optional flag, which has
// to outlive it, and lets a test choose whether Return is accepted.
struct ProbeContent : HvxModalContent
{
    explicit ProbeContent(bool* destroyedFlag = nullptr, bool takesReturn = true)
        : destroyed(destroyedFlag), acceptsReturn(takesReturn)
    {
        setSize(300, 200);
    }
    ~ProbeContent() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }
    bool acceptsReturnKey() const override { return acceptsReturn; }

    bool* destroyed;
    bool acceptsReturn;
};

// One shown dialog with what its builder received and the results delivered.
struct Shown
{
    std::vector<int> results;
    // May be kept and called after the dialog is gone, and then has no effect.
    std::function<void(int)> finish;
    HvxModalContent* builtContent = nullptr;
    juce::Component* builtHost = nullptr;
    // Stays 0 when the show was refused, because the builder runs only for a dialog that is really
    // shown.
    int builds = 0;
};

// Gives the content away in every case, even when the show is refused. Both lambdas hold shown by
// reference, so it has to outlive each delivery that can still arrive.
void show(juce::Component* parent, std::unique_ptr<HvxModalContent> content, Shown& shown)
{
    HvxDialog::showEmbeddedModal(
        parent, std::move(content),
        [&shown](HvxModalContent* c, juce::Component* h, std::function<void(int)> finish)
        {
            ++shown.builds;
            shown.builtContent = c;
            shown.builtHost = h;
            shown.finish = std::move(finish);
        },
        [&shown](HvxModalContent*, int result) { shown.results.push_back(result); });
}

struct DialogHostTest : ::testing::Test
{
    // Clears messages left by tests that ran before, which the checks for an empty result list
    // depend on.
    void SetUp() override { runMessageLoop(); }
    void TearDown() override { runMessageLoop(); }
};

using DialogShowProtocol = DialogHostTest;
using DialogHostKeys = DialogHostTest;
using DialogHostFades = DialogHostTest;

// Expects p between 0 and 1, so callers limit it first. It maps 0, 0.5 and 1 to themselves and
// starts slowly: 0.25 gives 0.0625 * 2.5 = 0.15625.
float smoothstep(float p)
{
    return p * p * (3.0f - 2.0f * p);
}

// A component stores its alpha in 8 bits, so a value read back can differ from the computed one by
// up to one step.
constexpr float alphaStep = 1.0f / 255.0f;

// Three ways to be refused: no parent, a parent that is a component but no DialogParent, and no
// content. None may call the builder, add a child or report a stack change.
TEST_F(DialogShowProtocol, RefusedShowsDeleteTheContentAndShowNothing)
{
    enum class Case
    {
        nullParent,
        parentWithoutStack,
        nullContent
    };
    for (const auto which : {Case::nullParent, Case::parentWithoutStack, Case::nullContent})
    {
        SCOPED_TRACE((int)which);
        TestParent dialogParent;
        juce::Component plainParent;
        plainParent.setSize(900, 600);
        bool destroyed = false;
        auto content = std::make_unique<ProbeContent>(&destroyed);
        Shown shown;

        if (which == Case::nullParent)
            show(nullptr, std::move(content), shown);
        else if (which == Case::parentWithoutStack)
            show(&plainParent, std::move(content), shown);
        else
            show(&dialogParent, nullptr, shown);

        // With null content the probe was not handed over, so its flag says nothing in that case.
        EXPECT_TRUE(which == Case::nullContent || destroyed);
        EXPECT_EQ(shown.builds, 0);
        EXPECT_EQ(plainParent.getNumChildComponents(), 0);
        EXPECT_EQ(dialogParent.getNumChildComponents(), 0);
        EXPECT_TRUE(dialogParent.stack.empty());
        EXPECT_EQ(dialogParent.stackChanges, 0);
    }
}

TEST_F(DialogShowProtocol, ShowOffTheMessageThreadDeletesTheContent)
{
    TestParent parent;
    bool destroyed = false;
    auto content = std::make_unique<ProbeContent>(&destroyed);
    Shown shown;

    std::thread other([&] { show(&parent, std::move(content), shown); });
    // Joining first makes the flag and the counters readable here without a race.
    other.join();

    EXPECT_TRUE(destroyed);
    EXPECT_EQ(shown.builds, 0);
    EXPECT_TRUE(parent.stack.empty());
    EXPECT_EQ(parent.stackChanges, 0);
    // Shows that the refusal was final and nothing was put off until the message thread runs.
    runMessageLoop();
    EXPECT_TRUE(shown.results.empty());
}

TEST_F(DialogShowProtocol, PushesOneHostOverTheWholeParentAndTellsItOnce)
{
    TestParent parent;
    // Added before the dialog, so the host has to end up above an existing child.
    juce::Component sibling;
    parent.addAndMakeVisible(sibling);
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);

    ASSERT_EQ(parent.stack.size(), 1u);
    EXPECT_EQ(parent.stackChanges, 1);
    auto* host = parent.host(0);
    ASSERT_NE(host, nullptr);
    // The last child is the topmost one, so this puts the host in front of the sibling.
    EXPECT_EQ(parent.getChildComponent(parent.getNumChildComponents() - 1), host);
    EXPECT_EQ(host->getBounds(), parent.getLocalBounds());
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(host->getWantsKeyboardFocus());
    // A click on the host itself leaves the keyboard focus where it is.
    EXPECT_FALSE(host->getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE(host->isOpaque());

    EXPECT_EQ(shown.builds, 1);
    EXPECT_EQ(shown.builtHost, host);
    EXPECT_EQ(shown.builtContent, host->getContent());
    // Centred in 900 by 600: (900 - 300) / 2 = 300 and (600 - 200) / 2 = 200.
    EXPECT_EQ(host->getContent()->getBounds(), juce::Rectangle<int>(300, 200, 300, 200));

    // The opening fade has started but not advanced: the timer runs while alpha and dim are both
    // still 0.
    EXPECT_TRUE(host->isTimerRunning());
    EXPECT_FLOAT_EQ(host->getContainer().getAlpha(), 0.0f);
    EXPECT_TRUE(host->dimming);
    EXPECT_FLOAT_EQ(host->dimLevel, 0.0f);
    EXPECT_TRUE(shown.results.empty());
}

TEST_F(DialogShowProtocol, ContentIsCentredAndAnEmptySizeBecomes480By384)
{
    struct Case
    {
        int parentWidth, parentHeight, contentWidth, contentHeight;
        juce::Rectangle<int> expected;
    };
    // Width and height get their defaults separately: a width of -5 becomes 480 while the height
    // of 100 stays. An odd remainder rounds down, (901 - 300) / 2 = 300. Content larger than its
    // parent isn't shrunk but sticks out evenly, (200 - 480) / 2 = -140.
    const Case cases[] = {
        {900, 600, 0, 0, {210, 108, 480, 384}},
        {901, 601, 300, 200, {300, 200, 300, 200}},
        {900, 600, -5, 100, {210, 250, 480, 100}},
        {200, 100, 480, 192, {-140, -46, 480, 192}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected.toString());
        TestParent parent;
        parent.setSize(c.parentWidth, c.parentHeight);
        auto content = std::make_unique<ProbeContent>();
        content->setSize(c.contentWidth, c.contentHeight);
        Shown shown;
        show(&parent, std::move(content), shown);
        ASSERT_EQ(parent.stack.size(), 1u);
        EXPECT_EQ(parent.host(0)->getContainer().getBounds(), parent.getLocalBounds());
        EXPECT_EQ(parent.host(0)->getContent()->getBounds(), c.expected);
    }
}

TEST_F(DialogHostKeys, ResultCodesOfTheHostsKeys)
{
    const auto ctrlReturn =
        juce::KeyPress(juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool contentTakesReturn;
        // What keyPressed() returns. False leaves the key to whoever comes next in the focus
        // chain.
        bool taken;
        // Empty means no delivery at all, which has to be told apart from the real result 0.
        std::optional<int> result;
    };
    // Plain Return counts only if the content accepts it. Ctrl+Return confirms even when the
    // content refuses Return.
    const Case cases[] = {
        {"escape", juce::KeyPress(juce::KeyPress::escapeKey), true, true, 0},
        {"return", juce::KeyPress(juce::KeyPress::returnKey), true, true, 1},
        {"return refused", juce::KeyPress(juce::KeyPress::returnKey), false, false, {}},
        {"ctrl return", ctrlReturn, false, true, 1},
        {"other key", juce::KeyPress('a'), true, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestParent parent;
        Shown shown;
        show(&parent, std::make_unique<ProbeContent>(nullptr, c.contentTakesReturn), shown);
        auto* host = parent.host(0);

        EXPECT_EQ(host->keyPressed(c.key), c.taken);
        // Keys the host handles post their result.
        EXPECT_TRUE(shown.results.empty());
        EXPECT_TRUE(parent.closeRequests.empty());

        runMessageLoop();
        if (c.result.has_value())
        {
            EXPECT_EQ(shown.results, std::vector<int>{*c.result});
            EXPECT_EQ(parent.closeRequests, std::vector<juce::Component*>{host});
            // Set because the delivery asked the parent to close, and this parent starts the fade
            // straight away.
            EXPECT_TRUE(host->closing);
        }
        else
        {
            EXPECT_TRUE(shown.results.empty());
            EXPECT_TRUE(parent.closeRequests.empty());
        }
    }
}

TEST_F(DialogHostKeys, EachPostedResultReachesItsOwnDialogInOrder)
{
    // Dialogs of two editors; the first editor goes before its result runs.
    auto first = std::make_unique<TestParent>();
    TestParent second;
    Shown shownFirst, shownSecond, shownThird;
    show(first.get(), std::make_unique<ProbeContent>(), shownFirst);
    show(&second, std::make_unique<ProbeContent>(), shownSecond);

    first->host(0)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // Destroys the first host while its Escape result is still waiting. That result must vanish,
    // and must not be taken for the one the second dialog posts next.
    first.reset();
    second.host(0)->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    runMessageLoop();

    EXPECT_TRUE(shownFirst.results.empty());
    EXPECT_EQ(shownSecond.results, std::vector<int>{1});

    // A dialog opened after them gets its own result on the next turn, not a stale one.
    show(&second, std::make_unique<ProbeContent>(), shownThird);
    // The answered dialog is still fading and keeps index 0, so the new one is at index 1.
    second.host(1)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    runMessageLoop();
    EXPECT_EQ(shownThird.results, std::vector<int>{0});
    EXPECT_EQ(shownSecond.results, std::vector<int>{1});
}

TEST_F(DialogHostKeys, FinishPostsEvenOnTheMessageThread)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);
    // The host's own finish() posts even here, unlike the function passed to the builder, which
    // delivers at once on this thread.
    parent.host(0)->finish(1);
    EXPECT_TRUE(shown.results.empty());
    runMessageLoop();
    EXPECT_EQ(shown.results, std::vector<int>{1});
}

TEST_F(DialogShowProtocol, AButtonResultIsDeliveredAtOnceAndClosesTheHost)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);
    auto* host = parent.host(0);

    shown.finish(1);
    EXPECT_EQ(shown.results, std::vector<int>{1});
    EXPECT_EQ(parent.closeRequests, std::vector<juce::Component*>{host});
    EXPECT_TRUE(host->closing);
    // Disabling the container keeps further clicks from the content while it fades out.
    EXPECT_FALSE(host->getContainer().isEnabled());
}

TEST_F(DialogShowProtocol, OnlyTheFirstResultIsDelivered)
{
    struct Case
    {
        const char* name;
        bool escapeFirst;
        std::vector<int> clicks;
        std::vector<int> expected;
    };
    // What counts is the first result delivered, not the first one requested. In the third case
    // Escape is posted first, but the click delivers 1 before the loop runs, and the waiting 0 is
    // then dropped.
    const Case cases[] = {
        {"double click", false, {1, 1}, {1}},
        {"confirm then cancel", false, {1, 0}, {1}},
        {"posted escape then click", true, {1}, {1}},
        {"posted escape alone", true, {}, {0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestParent parent;
        Shown shown;
        show(&parent, std::make_unique<ProbeContent>(), shown);
        if (c.escapeFirst)
            parent.host(0)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        for (const auto result : c.clicks)
            shown.finish(result);
        runMessageLoop();

        EXPECT_EQ(shown.results, c.expected);
        EXPECT_EQ(parent.closeRequests.size(), 1u);
    }
}

TEST_F(DialogShowProtocol, AResultFromAnotherThreadIsPostedToTheMessageThread)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);

    // The thread gets its own copy of the function. After the join nothing may have been delivered
    // yet, since the handler has to run on the message thread.
    std::thread other([finish = shown.finish] { finish(0); });
    other.join();
    EXPECT_TRUE(shown.results.empty());

    runMessageLoop();
    EXPECT_EQ(shown.results, std::vector<int>{0});
    EXPECT_EQ(parent.closeRequests.size(), 1u);
}

// Two late deliveries are tried on each way of going: a key result already posted, and a direct
// call of the stored finish function afterwards. Both have to notice that the dialog no longer
// exists.
TEST_F(DialogShowProtocol, NothingIsDeliveredOnceTheParentOrTheHostIsGone)
{
    for (const bool deleteParent : {true, false})
    {
        SCOPED_TRACE(deleteParent ? "parent gone" : "host gone");
        auto parent = std::make_unique<TestParent>();
        Shown shown;
        show(parent.get(), std::make_unique<ProbeContent>(), shown);
        parent->host(0)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));

        if (deleteParent)
            parent.reset();
        else
            parent->removeHost(parent->host(0));

        runMessageLoop();
        shown.finish(1);
        EXPECT_TRUE(shown.results.empty());
        if (parent != nullptr)
            EXPECT_TRUE(parent->closeRequests.empty());
    }
}

TEST_F(DialogShowProtocol, AHandlerThatDeletesTheParentSkipsTheClose)
{
    auto parent = std::make_unique<TestParent>();
    int handled = 0;
    // The builder answers the dialog while it is still being built. As the host's finish() posts,
    // the handler runs in the message loop, after the show has returned. Once the handler has
    // deleted the parent, the delivery has to check for it again before asking it to close.
    HvxDialog::showEmbeddedModal(
        parent.get(), std::make_unique<ProbeContent>(),
        [](HvxModalContent*, juce::Component* host, std::function<void(int)>)
        { static_cast<EmbeddedDialogHost*>(host)->finish(1); },
        [&](HvxModalContent*, int)
        {
            ++handled;
            parent.reset();
        });
    runMessageLoop();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(parent, nullptr);
}

// A button inside the content delivers at once, inside its own click; the
// handler then deletes everything that owns that click's function object.
struct ButtonContent : HvxModalContent
{
    ButtonContent()
    {
        setSize(300, 200);
        addAndMakeVisible(button);
    }
    juce::TextButton button{"OK"};
};

// Deleting the parent destroys the host, the content, the button and the onClick object still
// being executed, along with the finish copy inside it. After the handler returns, the delivery
// may use only what it holds itself.
TEST_F(DialogShowProtocol, AHandlerThatDeletesTheParentInsideAClickIsSafe)
{
    auto parent = std::make_unique<TestParent>();
    ButtonContent* content = nullptr;
    int handled = 0;
    auto owned = std::make_unique<ButtonContent>();
    content = owned.get();
    HvxDialog::showEmbeddedModal(
        parent.get(), std::move(owned),
        [](HvxModalContent* c, juce::Component*, std::function<void(int)> finish)
        {
            static_cast<ButtonContent*>(c)->button.onClick = [finish]
            {
                finish(1);
            };
        },
        [&](HvxModalContent*, int result)
        {
            // Adding the result checks count and value together: a total of 1 means one call with
            // result 1.
            handled += result;
            parent.reset();
        });
    ASSERT_NE(content, nullptr);
    // After this call content points to a destroyed object and must not be used again.
    content->button.onClick();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(DialogHostFades, CloseRunsItsCompletionOnceAndDropsALaterOne)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);
    auto* host = parent.host(0);

    int firstCalls = 0;
    int secondCalls = 0;
    // The lambda of the second close holds a copy, so a count of 1 shows that this lambda was
    // thrown away and not stored for later.
    auto token = std::make_shared<int>(0);
    host->beginClose([&firstCalls] { ++firstCalls; }, 1000.0);
    host->beginClose([&secondCalls, token] { ++secondCalls; }, 1100.0);
    EXPECT_EQ(token.use_count(), 1); // the second completion is already destroyed
    // The later call doesn't restart the fade either: it still ends at 1000 + 250 = 1250, not at
    // 1350.
    EXPECT_DOUBLE_EQ(host->fadeStartMs, 1000.0);

    host->step(1249.0);
    EXPECT_EQ(firstCalls, 0);
    host->step(1250.0);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(host->isTimerRunning());
    host->step(1300.0);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(DialogShowProtocol, AHostLetsGoOfItsContentsLookAndFeelBeforeTheContentGoes)
{
    // Records, as the content goes, whether its host still draws with the
    // look-and-feel that is about to be destroyed with it.
    struct Content : ProbeContent
    {
        explicit Content(bool& stillUsed) : stillUsed(stillUsed) {}
        ~Content() override
        {
            // Runs before the base class is torn down, so lookAndFeel still exists and its address
            // can be compared.
            if (auto* host = findParentComponentOfClass<EmbeddedDialogHost>())
                stillUsed = &host->getLookAndFeel() == &lookAndFeel;
        }
        bool& stillUsed;
    };

    for (const bool closeFirst : {false, true})
    {
        TestParent parent;
        // Starts as true, so the test also fails if the content can't find its host while being
        // destroyed.
        bool stillUsed = true;
        HvxDialog::showEmbeddedModal(
            &parent, std::make_unique<Content>(stillUsed),
            [](HvxModalContent* content, juce::Component* host, std::function<void(int)>)
            { host->setLookAndFeel(&content->lookAndFeel); },
            nullptr);
        auto* host = parent.host(0);
        ASSERT_EQ(&host->getLookAndFeel(), &host->getContent()->lookAndFeel);

        // Deleted by the stack directly (as the editor's destructor does) or after a close.
        if (closeFirst)
            parent.closeModal(host);
        parent.removeChildComponent(host);
        // Goes around removeHost() and its setLookAndFeel(nullptr), so the host has to detach by
        // itself. In the second round it is also in the middle of its fade.
        parent.stack.clear();
        EXPECT_FALSE(stillUsed) << closeFirst;
    }
}

TEST_F(DialogHostFades, AHostDeletedDuringItsCloseNeverCallsItsCompletion)
{
    auto parent = std::make_unique<TestParent>();
    Shown shown;
    show(parent.get(), std::make_unique<ProbeContent>(), shown);
    int calls = 0;
    parent->host(0)->beginClose([&calls] { ++calls; }, 0.0);
    // The completion is dropped and not run: one that removes the host from its parent would
    // otherwise act on a parent already being destroyed.
    parent.reset();
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogHostKeys, KeysAreSwallowedWhileClosing)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(nullptr, false), shown);
    auto* host = parent.host(0);
    // An empty completion is allowed, and the host still counts as closing.
    host->beginClose({}, 0.0);

    for (const auto& key : {juce::KeyPress(juce::KeyPress::escapeKey),
                            juce::KeyPress(juce::KeyPress::returnKey), juce::KeyPress('a')})
        EXPECT_TRUE(host->keyPressed(key));

    runMessageLoop();
    EXPECT_TRUE(shown.results.empty());
}

TEST_F(DialogHostFades, OpeningAndClosingFollowA250MsSmoothstep)
{
    TestParent parent;
    Shown shown;
    show(&parent, std::make_unique<ProbeContent>(), shown);
    auto* host = parent.host(0);
    // Showing takes no time argument, so the start the host recorded is the base for the steps
    // below.
    const auto opened = host->fadeStartMs;

    // A time before the start counts as 0. At 62.5 ms the progress is 0.25, which gives a level of
    // 0.15625.
    for (const auto elapsed : {-10.0, 0.0, 62.5, 125.0, 187.5})
    {
        SCOPED_TRACE(elapsed);
        host->step(opened + elapsed);
        const auto f = smoothstep((float)juce::jlimit(0.0, 1.0, elapsed / 250.0));
        EXPECT_NEAR(host->getContainer().getAlpha(), f, alphaStep);
        EXPECT_NEAR(host->dimLevel, f, 1.0e-6f);
        EXPECT_TRUE(host->isTimerRunning());
    }
    EXPECT_NEAR(smoothstep(0.25f), 0.15625f, 1.0e-6f);

    host->step(opened + 250.0);
    EXPECT_FLOAT_EQ(host->getContainer().getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(host->dimLevel, 1.0f);
    EXPECT_FALSE(host->isTimerRunning());
    EXPECT_TRUE(parent.closeRequests.empty());

    // Close from half way back into the dialog.
    host->step(opened + 125.0);
    host->beginClose([&parent, host] { parent.removeHost(host); }, 5000.0);
    EXPECT_TRUE(host->isTimerRunning());
    // Read from the host because the alpha was rounded to 8 bits on its way through the component.
    // The dim level is a plain float and is exactly 0.5.
    const auto alphaAtClose = host->startAlpha;
    EXPECT_NEAR(alphaAtClose, 0.5f, alphaStep);
    EXPECT_FLOAT_EQ(host->startLevel, 0.5f);

    for (const auto elapsed : {0.0, 62.5, 125.0, 187.5})
    {
        SCOPED_TRACE(elapsed);
        host->step(5000.0 + elapsed);
        // Closing scales down from where it started, not from 1: after 62.5 ms the dim is (1 -
        // 0.15625) * 0.5 = 0.421875.
        const auto f = smoothstep((float)(elapsed / 250.0));
        EXPECT_NEAR(host->getContainer().getAlpha(), (1.0f - f) * alphaAtClose, alphaStep);
        EXPECT_NEAR(host->dimLevel, (1.0f - f) * 0.5f, 1.0e-6f);
    }
    EXPECT_EQ(parent.stack.size(), 1u);
    // The completion destroys the host within this step, so host is dangling from here on.
    host->step(5250.0);
    EXPECT_TRUE(parent.stack.empty());
    // One change for the push and one for the removal.
    EXPECT_EQ(parent.stackChanges, 2);
}

TEST_F(DialogHostFades, BackdropIsBlackAt55PercentOfTheDimLevel)
{
    struct Case
    {
        float dimLevel;
        bool dimming;
        int alpha;
    };
    // Full dim is 0.55 * 255 = 140.25, stored as 140, and half of it gives 70. A host that isn't
    // dimming, or has a negative level, paints nothing.
    const Case cases[] = {
        {1.0f, true, 140}, {0.5f, true, 70}, {0.0f, true, 0}, {1.0f, false, 0}, {-1.0f, true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dimLevel);
        ModalTransitionHost host;
        host.setSize(20, 10);
        host.dimLevel = c.dimLevel;
        host.dimming = c.dimming;
        juce::Image image(juce::Image::ARGB, 20, 10, true);
        {
            juce::Graphics g(image);
            host.paint(g);
        }
        const auto pixel = image.getPixelAt(10, 5);
        EXPECT_EQ((int)pixel.getAlpha(), c.alpha);
        if (c.alpha > 0)
            EXPECT_EQ(pixel.getBrightness(), 0.0f);
    }
}

TEST_F(DialogHostFades, TheDimIsHandedOverBetweenTwoDialogs)
{
    TestParent parent;
    Shown first, second;
    show(&parent, std::make_unique<ProbeContent>(), first);
    auto* lower = parent.host(0);
    lower->step(lower->fadeStartMs + 125.0); // lower at dim 0.5

    show(&parent, std::make_unique<ProbeContent>(), second);
    auto* upper = parent.host(1);
    // One host dims at a time. The new one takes over the level already reached, so the backdrop
    // neither jumps nor gets painted twice.
    EXPECT_FALSE(lower->dimming);
    EXPECT_TRUE(upper->dimming);
    EXPECT_FLOAT_EQ(upper->startLevel, 0.5f);
    EXPECT_FLOAT_EQ(upper->dimLevel, 0.5f);

    upper->step(upper->fadeStartMs + 125.0);
    // The dim goes from the inherited 0.5 towards 1, so half way it is 0.5 + 0.5 * 0.5 = 0.75. The
    // content's alpha has no such head start and is at 0.5.
    EXPECT_FLOAT_EQ(upper->dimLevel, 0.75f);
    EXPECT_NEAR(upper->getContainer().getAlpha(), 0.5f, alphaStep);

    // The lower host gets the dim back at the start of the close, with 0.75 as both its current
    // level and the start of its own way on.
    upper->beginClose({}, 2000.0);
    EXPECT_FALSE(upper->dimming);
    EXPECT_TRUE(lower->dimming);
    EXPECT_FLOAT_EQ(lower->dimLevel, 0.75f);
    EXPECT_FLOAT_EQ(lower->startLevel, 0.75f);
}

TEST_F(DialogHostFades, ClosingHandsTheDimOnlyToTheTopmostOpenHostBelow)
{
    TestParent parent;
    Shown a, b, c;
    show(&parent, std::make_unique<ProbeContent>(), a);
    show(&parent, std::make_unique<ProbeContent>(), b);
    show(&parent, std::make_unique<ProbeContent>(), c);
    auto* bottom = parent.host(0);
    auto* middle = parent.host(1);
    auto* top = parent.host(2);
    // Completes the top fade so that a full level of 1 is there to be handed down.
    top->step(top->fadeStartMs + 250.0);

    middle->beginClose({}, 0.0); // not dimming: hands nothing over
    EXPECT_TRUE(top->dimming);
    EXPECT_FALSE(bottom->dimming);

    // The middle host is directly below but already closing, so the search passes over it and the
    // bottom host receives the full level.
    top->beginClose({}, 0.0);
    EXPECT_FALSE(top->dimming);
    EXPECT_FALSE(middle->dimming);
    EXPECT_TRUE(bottom->dimming);
    EXPECT_FLOAT_EQ(bottom->dimLevel, 1.0f);
}
} // namespace

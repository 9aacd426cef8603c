/*
 * Drives a BarButton without a display and checks its state, its callbacks and its painted pixels.
 * Fades are tested by passing made-up millisecond times to startHoverFade and stepHoverFade, so no
 * test waits; timerCallback reads the real clock and is tested with start times set relative to
 * now. Mouse handlers are called directly with built events. Painting tests write hoverValue and
 * the style fields themselves, then read single pixels from a snapshot. A window with a
 * stand-alone peer supplies the showing state that the timer depends on.
 */
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
namespace palette = halvex::ui::palette;

// A component owns its cached image, and replacing it with null deletes the old one. Tests
// therefore call this last, after their final read of the repaint count.
void stopCountingRepaints(juce::Component& component)
{
    component.setCachedComponentImage(nullptr);
}

juce::Font testFont()
{
    return juce::Font(halvex::ui::montserratFont(24.0f));
}

// A visible button of the panel buttons' size, painted on its own.
std::unique_ptr<BarButton> makeButton(const juce::String& text = "HH", int width = 128,
                                      int height = 32)
{
    // The button has no parent and no window, so it is visible but not showing. Painting tests are
    // not affected, but timerCallback stops the fade in that state.
    auto button = std::make_unique<BarButton>(text, testFont());
    button->setSize(width, height);
    button->setVisible(true);
    return button;
}

// The component painted on its own into an image of its size. With
// VYR_KIT_SNAPSHOT_DIR set, the image is also written there as a PNG.
juce::Image snapshot(juce::Component& component, const char* name = nullptr)
{
    // A scale of 1 keeps image pixels and component coordinates the same, so the tests can address
    // pixels by the button's own size.
    auto image = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    const auto* dir = std::getenv("VYR_KIT_SNAPSHOT_DIR");
    // Helpers that take extra snapshots pass no name, so only the picture a test has named is
    // written.
    if (dir != nullptr && name != nullptr)
    {
        const auto file = juce::File(dir).getChildFile(juce::String(name) + ".png");
        // juce::FileOutputStream writes at the end of an existing file, so a PNG from an earlier
        // run has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    return image;
}

int distance(juce::Colour a, juce::Colour b)
{
    // The sum of the differences of all four channels, from 0 for equal colours to 4 * 255 = 1020.
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
           std::abs(a.getBlue() - b.getBlue()) + std::abs(a.getAlpha() - b.getAlpha());
}

::testing::AssertionResult colourNear(juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    // The tolerance applies to the sum over the channels: the default of 3 allows three channels
    // to be off by 1, or one channel by 3.
    if (distance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.toDisplayString(true) << ", want " << expected.toDisplayString(true);
}

// The pixel of the text that stands out most from the same button painted
// without text: a fully covered pixel of the glyphs, in the text colour.
juce::Colour textColourOf(BarButton& button, const char* name = nullptr)
{
    const auto withText = snapshot(button, name);
    const auto text = button.getButtonText();
    // Clearing the text changes the button under test, which is why it is passed by non-const
    // reference. The text is put back before returning, so a test can go on with the same button.
    button.setButtonText({});
    const auto withoutText = snapshot(button);
    button.setButtonText(text);

    juce::Colour strongest;
    // Starting below zero means the first pixel is always taken. If the text changes nothing, the
    // result is the top left pixel, which a colour check on the text would normally reject.
    int most = -1;
    for (int y = 0; y < withText.getHeight(); ++y)
        for (int x = 0; x < withText.getWidth(); ++x)
        {
            const auto d = distance(withText.getPixelAt(x, y), withoutText.getPixelAt(x, y));
            if (d > most)
            {
                most = d;
                strongest = withText.getPixelAt(x, y);
            }
        }
    return strongest;
}

// Columns in which the text changes pixels.
juce::Range<int> textColumns(BarButton& button)
{
    const auto withText = snapshot(button);
    const auto text = button.getButtonText();
    button.setButtonText({});
    const auto withoutText = snapshot(button);
    button.setButtonText(text);

    // Starts as an inverted range. If no pixel differs, it stays at {width, 0}, which juce::Range
    // turns into an empty range, so callers can test isEmpty().
    int first = withText.getWidth(), last = -1;
    for (int y = 0; y < withText.getHeight(); ++y)
        for (int x = 0; x < withText.getWidth(); ++x)
            if (withText.getPixelAt(x, y) != withoutText.getPixelAt(x, y))
            {
                first = juce::jmin(first, x);
                last = juce::jmax(last, x);
            }
    // The end of a juce::Range is exclusive, hence the + 1: text in columns 50 to 77 gives {50,
    // 78}.
    return {first, last + 1};
}

// A pixel of the fill away from the text and the corners.
juce::Colour fillOf(BarButton& button)
{
    // Column 4 at half height is inside the left edge, so neither the one pixel outline nor the
    // rounded corners touch it.
    return snapshot(button).getPixelAt(4, button.getHeight() / 2);
}

juce::MouseEvent mouseEvent(juce::Component& component, int buttonModifier)
{
    // The pointer sits in the middle of the component, and the press position and time equal the
    // current ones, so the event reads as a single click without a drag.
    const juce::Point<float> position((float)component.getWidth() * 0.5f,
                                      (float)component.getHeight() * 0.5f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position,
        juce::ModifierKeys(buttonModifier), juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component,
        &component, now, position, now, 1, false);
}

juce::MouseEvent hover(juce::Component& component)
{
    return mouseEvent(component, 0);
}

juce::MouseEvent leftButton(juce::Component& component)
{
    // Used for the release as well as the press: JUCE also passes the button being released in the
    // modifiers of a mouse-up event.
    return mouseEvent(component, juce::ModifierKeys::leftButtonModifier);
}

juce::MouseEvent rightButton(juce::Component& component)
{
    return mouseEvent(component, juce::ModifierKeys::rightButtonModifier);
}

// =============================================================================
// Construction and setters

TEST(BarButton, StartsWithItsNameAsTextAndNoTimerRunning)
{
    BarButton button("Default", testFont());
    EXPECT_EQ(button.getButtonText(), "Default");
    // At rest a button costs nothing: its hover timer runs only during a fade.
    EXPECT_FALSE(button.isTimerRunning());
}

TEST(BarButton, SettersStoreAndRepaint)
{
    // Counting begins after makeButton has set the size and visibility, so only repaints from the
    // calls below are counted.
    auto button = makeButton();
    auto& repaints = countRepaints(*button);

    // The flags run clockwise from the top left: top left, top right, bottom right, bottom left.
    button->setRoundedCorners(true, false, true, false);
    EXPECT_TRUE(button->roundTopLeft);
    EXPECT_FALSE(button->roundTopRight);
    EXPECT_TRUE(button->roundBottomRight);
    EXPECT_FALSE(button->roundBottomLeft);
    EXPECT_EQ(repaints.count, 1);

    button->setAutoContrastText(true);
    EXPECT_TRUE(button->autoContrastText);
    EXPECT_EQ(repaints.count, 2);

    button->disableHoverOutline();
    EXPECT_FALSE(button->hoverOutline);
    EXPECT_EQ(repaints.count, 3);
    stopCountingRepaints(*button);
}

TEST(BarButton, SetActiveRepaintsOnlyOnAChange)
{
    auto button = makeButton();
    auto& repaints = countRepaints(*button);
    // A new button is already inactive, so this call changes nothing and must not repaint.
    button->setActive(false);
    EXPECT_EQ(repaints.count, 0);
    button->setActive(true);
    EXPECT_TRUE(button->active);
    EXPECT_EQ(repaints.count, 1);
    button->setActive(true);
    EXPECT_EQ(repaints.count, 1);
    button->setActive(false);
    EXPECT_FALSE(button->active);
    EXPECT_EQ(repaints.count, 2);
    stopCountingRepaints(*button);
}

TEST(BarButton, NeverActsOnKeys)
{
    auto button = makeButton();
    int clicks = 0;
    button->onClick = [&]
    {
        ++clicks;
    };
    for (const auto& key : {juce::KeyPress(juce::KeyPress::returnKey),
                            juce::KeyPress(juce::KeyPress::spaceKey), juce::KeyPress('a')})
        EXPECT_FALSE(button->keyPressed(key));
    EXPECT_EQ(clicks, 0);
}

// =============================================================================
// Hover fade

TEST(BarButton, HoverFadeIsLinearOverQuarterSecond)
{
    auto button = makeButton();
    auto& repaints = countRepaints(*button);
    // Any start time will do, since only the time elapsed since then counts.
    const juce::uint32 t0 = 100000;
    button->startHoverFade(1.0f, t0);
    EXPECT_EQ(button->hoverFrom, 0.0f);
    EXPECT_EQ(button->hoverTo, 1.0f);
    EXPECT_EQ(button->hoverStartMs, t0);
    EXPECT_TRUE(button->isTimerRunning());
    EXPECT_EQ(repaints.count, 0); // nothing is repainted yet

    // 50 of 250 ms have passed, so the level is 50 / 250 = 0.2.
    button->stepHoverFade(t0 + 50);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.2f);
    EXPECT_EQ(repaints.count, 1);
    button->stepHoverFade(t0 + 125);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.5f);
    EXPECT_TRUE(button->isTimerRunning());
    // At 249 ms the level is 0.996. It has to stay below 1 here, so that the end of the fade and
    // the stop of the timer fall on exactly 250 ms.
    button->stepHoverFade(t0 + 249);
    EXPECT_LT(button->hoverValue, 1.0f);
    button->stepHoverFade(t0 + 250);
    EXPECT_EQ(button->hoverValue, 1.0f);
    EXPECT_FALSE(button->isTimerRunning());
    stopCountingRepaints(*button);
}

TEST(BarButton, HoverTargetsAreClamped)
{
    auto button = makeButton();
    // Targets outside 0 to 1 are pulled back to the nearer end when the fade starts, so hoverTo
    // can be read at once, without a step.
    button->startHoverFade(2.0f, 0);
    EXPECT_EQ(button->hoverTo, 1.0f);
    button->startHoverFade(-1.0f, 0);
    EXPECT_EQ(button->hoverTo, 0.0f);
    button->stopHoverFade();
}

TEST(BarButton, EnteringAndLeavingWithin100msFadesBackFromThePartialLevel)
{
    auto button = makeButton();
    button->mouseEnter(hover(*button));
    EXPECT_EQ(button->hoverTo, 1.0f);
    EXPECT_TRUE(button->isTimerRunning());
    // mouseEnter takes its start time from the real clock, so the test reads it back and steps
    // relative to it.
    const auto entered = button->hoverStartMs;
    // 100 / 250 = 0.4, the partial level from which leaving has to continue.
    button->stepHoverFade(entered + 100);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.4f);

    button->mouseExit(hover(*button));
    EXPECT_FLOAT_EQ(button->hoverFrom, 0.4f);
    EXPECT_EQ(button->hoverTo, 0.0f);
    const auto left = button->hoverStartMs;
    // The way back also takes 250 ms however short it is: after half of that time the level has
    // gone from 0.4 to 0.4 * 0.5 = 0.2.
    button->stepHoverFade(left + 125);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.2f);
    // One millisecond before the end about 0.4 / 250 = 0.0016 is left, so the timer must still
    // run.
    button->stepHoverFade(left + 249);
    EXPECT_GT(button->hoverValue, 0.0f);
    EXPECT_TRUE(button->isTimerRunning());
    button->stepHoverFade(left + 250);
    EXPECT_EQ(button->hoverValue, 0.0f);
    EXPECT_FALSE(button->isTimerRunning());
}

TEST(BarButton, AFadeStartAfterNowCountsAsNoTimeElapsed)
{
    auto button = makeButton();
    button->startHoverFade(1.0f, 5001);
    // One millisecond before the start, the unsigned difference would wrap to a huge number and
    // finish the fade at once. It has to count as zero instead.
    button->stepHoverFade(5000);
    EXPECT_EQ(button->hoverValue, 0.0f);
    EXPECT_TRUE(button->isTimerRunning());
    button->stepHoverFade(5001 + 125);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.5f);

    // Across the counter's wrap the fade still lasts 250 ms.
    button->startHoverFade(0.0f, 0xffffff80u);
    // The start is 128 ms before the counter wraps, so this step still falls before the wrap. Half
    // the time has passed on the way from 0.5 to 0, which leaves 0.25.
    button->stepHoverFade(0xffffff80u + 125u);
    EXPECT_FLOAT_EQ(button->hoverValue, 0.25f);
    // This time has wrapped round to 250 - 128 = 122, yet it still counts as 250 ms after the
    // start.
    button->stepHoverFade(0xffffff80u + 250u);
    EXPECT_EQ(button->hoverValue, 0.0f);
    EXPECT_FALSE(button->isTimerRunning());
}

TEST(BarButton, MenuHoverLockHoldsTheButtonLit)
{
    auto button = makeButton();
    // The lock is a property on the component rather than a member, so other code can set and
    // remove it from outside.
    button->getProperties().set("menuHoverLock", true);

    button->startHoverFade(0.0f, 1000);
    // While the lock is set, a fade towards 0 is turned into one towards 1.
    EXPECT_EQ(button->hoverTo, 1.0f);
    button->stepHoverFade(1250);
    EXPECT_EQ(button->hoverValue, 1.0f);

    // The start time still holds the 1000 from above, which shows that the lock makes mouseExit
    // return without starting a fade.
    button->mouseExit(hover(*button));
    EXPECT_EQ(button->hoverStartMs, 1000u); // no fade started
    EXPECT_FALSE(button->isTimerRunning());
    EXPECT_EQ(button->hoverValue, 1.0f);

    button->mouseEnter(hover(*button));
    EXPECT_EQ(button->hoverTo, 1.0f);
    button->stopHoverFade();

    // Once the editor removes the lock, leaving fades out again.
    button->getProperties().remove("menuHoverLock");
    // stopHoverFade has just set the level to 0, so it is raised by hand to give the exit
    // something to fade from.
    button->hoverValue = 1.0f;
    button->mouseExit(hover(*button));
    EXPECT_EQ(button->hoverTo, 0.0f);
    EXPECT_EQ(button->hoverFrom, 1.0f);

    // The value of the property counts, not its presence: false behaves like no lock at all.
    button->getProperties().set("menuHoverLock", false);
    button->startHoverFade(0.0f, 0);
    EXPECT_EQ(button->hoverTo, 0.0f);
    button->stopHoverFade();
}

TEST(BarButton, StopHoverFadeClearsTheLevel)
{
    auto button = makeButton();
    button->startHoverFade(1.0f, 0);
    button->stepHoverFade(100);
    // Attached only now, so the repaint caused by the step above is not counted and the single one
    // left belongs to stopHoverFade.
    auto& repaints = countRepaints(*button);
    button->stopHoverFade();
    EXPECT_FALSE(button->isTimerRunning());
    EXPECT_EQ(button->hoverValue, 0.0f);
    EXPECT_EQ(button->hoverFrom, 0.0f);
    EXPECT_EQ(button->hoverTo, 0.0f);
    EXPECT_EQ(repaints.count, 1);
    stopCountingRepaints(*button);
}

TEST(BarButton, TheTimerStopsWhereTheLevelStandsWhenNotShowing)
{
    // Visible but on no window: not showing.
    auto button = makeButton();
    button->startHoverFade(1.0f, 0);
    // Brings the level to 100 / 250 = 0.4. stepHoverFade works on a button that is not showing;
    // only timerCallback looks at that.
    button->stepHoverFade(100);
    const auto level = button->hoverValue;
    // The fade began a second ago, so a timer step that moved the level would take it straight to
    // 1. An unchanged level shows that the timer stops without a step.
    button->startHoverFade(1.0f, juce::Time::getMillisecondCounter() - 1000);
    button->timerCallback();
    EXPECT_FALSE(button->isTimerRunning());
    EXPECT_EQ(button->hoverValue, level);

    // Hidden inside a parent: the same.
    juce::Component parent;
    parent.addAndMakeVisible(*button);
    // The button's own visible flag stays set; it is the hidden parent that keeps it from showing.
    parent.setVisible(false);
    button->startHoverFade(0.0f);
    button->timerCallback();
    EXPECT_FALSE(button->isTimerRunning());
    EXPECT_EQ(button->hoverValue, level);

    // The next fade starts from there.
    button->startHoverFade(0.0f, 0);
    // The level was kept and not reset when the timer stopped, so a later fade continues from it
    // without a jump.
    EXPECT_EQ(button->hoverFrom, level);
    button->stopHoverFade();
}

// A window of its own that opens nothing on screen, so that a button inside
// it is showing without a display.
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer(juce::Component& component, int styleFlags)
        : juce::ComponentPeer(component, styleFlags)
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    // The bounds are only stored, because there is no native window that could change them; the
    // coordinate methods and contains() work from this copy.
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> p) override
    {
        // Window coordinates become screen coordinates by adding the window's position: with the
        // window at (30, 40), the point (5, 5) maps to (35, 45). globalToLocal does the reverse.
        return p + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal(juce::Point<float> p) override
    {
        return p - bounds.getPosition().toFloat();
    }
    // Component::isShowing() asks the peer of its window whether it is minimised, so this flag
    // alone decides whether a visible button inside the window counts as showing.
    void setMinimised(bool shouldBeMinimised) override { minimised = shouldBeMinimised; }
    bool isMinimised() const override { return minimised; }
    bool isShowing() const override { return !minimised; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> p, bool) const override
    {
        // The point is relative to the window, so it is tested against the size only, without the
        // window's position.
        return bounds.withZeroOrigin().contains(p);
    }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint(const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
    bool minimised = false;
};

// A desktop component that supplies its own HeadlessPeer, so that getPeer() works and its children
// can be showing. The size and visibility are set before addToDesktop, which asks createNewPeer
// for the peer.
struct HeadlessWindow : juce::Component
{
    HeadlessWindow()
    {
        setSize(200, 100);
        setVisible(true);
        // Virtual calls made in a constructor stop at the class being built, so this reaches the
        // createNewPeer below but would not reach an override in a derived class.
        addToDesktop(0);
    }

    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override
    {
        // The component takes ownership of the peer and deletes it when it leaves the desktop.
        return new HeadlessPeer(*this, styleFlags);
    }
};

TEST(BarButton, TheTimerMovesTheLevelOfAShowingButton)
{
    // Declared before the button and therefore destroyed after it, so the window does not vanish
    // while the button is still its child.
    HeadlessWindow window;
    auto button = makeButton();
    window.addAndMakeVisible(*button);
    ASSERT_TRUE(button->isShowing());

    // A fade that began a second ago is over at the first timer step.
    button->startHoverFade(1.0f, juce::Time::getMillisecondCounter() - 1000);
    // The callback is called by hand, so the test needs no message loop to deliver timer events.
    button->timerCallback();
    EXPECT_EQ(button->hoverValue, 1.0f);
    EXPECT_FALSE(button->isTimerRunning());

    // One that begins later has not moved yet.
    button->startHoverFade(0.0f, juce::Time::getMillisecondCounter() + 60000);
    button->timerCallback();
    EXPECT_EQ(button->hoverValue, 1.0f);
    EXPECT_TRUE(button->isTimerRunning());

    // Half way through a fade that began 125 ms ago, or a little later.
    button->startHoverFade(0.0f, juce::Time::getMillisecondCounter() - 125);
    button->timerCallback();
    // The callback reads the clock a moment after the start time was worked out, so at least 125
    // ms have passed and the level is 1 - 0.5 = 0.5 or slightly less. It stays above 0 as long as
    // the callback comes within the next 125 ms.
    EXPECT_LE(button->hoverValue, 0.5f);
    EXPECT_GT(button->hoverValue, 0.0f);

    // A minimised window stops the fade where it stands.
    const auto level = button->hoverValue;
    window.getPeer()->setMinimised(true);
    ASSERT_FALSE(button->isShowing());
    button->timerCallback();
    EXPECT_FALSE(button->isTimerRunning());
    // The level is somewhere between 0 and 0.5 here. It must neither jump to the target nor fall
    // back to the start when the window is minimised.
    EXPECT_EQ(button->hoverValue, level);

    // The window does not own the button, so this only takes it out of the window; the unique_ptr
    // still deletes it.
    window.removeChildComponent(button.get());
}

// =============================================================================
// Right-clicks

TEST(BarButton, ARightClickCallsItsFunctionAndNeverClicks)
{
    auto button = makeButton();
    int clicks = 0, rightClicks = 0;
    bool sawRightButton = false;
    button->onClick = [&]
    {
        ++clicks;
    };
    button->onRightClick = [&](const juce::MouseEvent& e)
    {
        ++rightClicks;
        sawRightButton = e.mods.isRightButtonDown();
    };

    button->mouseDown(rightButton(*button));
    EXPECT_TRUE(button->rightClickPending);
    // The function runs on the press; the release below must not call it a second time.
    EXPECT_EQ(rightClicks, 1);
    EXPECT_TRUE(sawRightButton);
    // The press is not passed on to juce::Button, which would otherwise go to buttonDown and click
    // on the release.
    EXPECT_EQ(button->getState(), juce::Button::buttonNormal); // no press handling
    EXPECT_EQ(button->hoverTo, 1.0f);                          // lit all the same
    button->mouseUp(rightButton(*button));
    // The pending flag marks a right press until its release, so that the release is swallowed too
    // and does not reach the normal click handling.
    EXPECT_FALSE(button->rightClickPending);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(rightClicks, 1);

    // The next left click works as usual.
    button->mouseDown(leftButton(*button));
    EXPECT_FALSE(button->rightClickPending);
    EXPECT_EQ(button->getState(), juce::Button::buttonDown);
    button->mouseUp(leftButton(*button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rightClicks, 1);
    button->stopHoverFade();
}

TEST(BarButton, ARightClickWithoutAFunctionOnlyLightsTheButton)
{
    auto button = makeButton();
    // With toggling on, an unwanted click would show up twice: in the counter and in the toggle
    // state.
    button->setClickingTogglesState(true);
    int clicks = 0;
    button->onClick = [&]
    {
        ++clicks;
    };

    button->mouseDown(rightButton(*button));
    // The press is claimed even though no function is set, so a right-click cannot fall through
    // and act as a left one.
    EXPECT_TRUE(button->rightClickPending);
    EXPECT_EQ(button->hoverTo, 1.0f);
    EXPECT_TRUE(button->isTimerRunning());
    button->mouseUp(rightButton(*button));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->getToggleState());

    button->mouseDown(leftButton(*button));
    button->mouseUp(leftButton(*button));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->getToggleState());
    button->stopHoverFade();
}

TEST(BarButton, AButtonTriggeredOnMouseDownClicksOnTheLeftPressOnly)
{
    auto button = makeButton("Default", 176, 34);
    // In this mode juce::Button clicks on the press, so a right press has to be held back before
    // it gets there; holding back only the release would be too late.
    button->setTriggeredOnMouseDown(true);
    int clicks = 0;
    button->onClick = [&]
    {
        ++clicks;
    };
    button->mouseDown(rightButton(*button));
    button->mouseUp(rightButton(*button));
    EXPECT_EQ(clicks, 0);
    button->mouseDown(leftButton(*button));
    EXPECT_EQ(clicks, 1);
    button->mouseUp(leftButton(*button));
    // The click has already happened on the press, so the release must not add another.
    EXPECT_EQ(clicks, 1);
    button->stopHoverFade();
}

// =============================================================================
// Painting: outline style

TEST(BarButton, OutlineStyleByDefault)
{
    auto button = makeButton("A", 34, 34);
    const auto image = snapshot(*button, "bar-button-outline");
    // Both points lie on the fill, clear of the letter: one near the left edge, the other just
    // below the top edge. With no hover the outer row carries no outline either.
    EXPECT_EQ(image.getPixelAt(3, 17).getARGB(), palette::surface.getARGB());
    EXPECT_EQ(image.getPixelAt(17, 1).getARGB(), palette::surface.getARGB());
    for (auto p : {juce::Point<int>(0, 0), juce::Point<int>(33, 0), juce::Point<int>(0, 33),
                   juce::Point<int>(33, 33)})
        EXPECT_EQ(image.getPixelAt(p.x, p.y).getAlpha(), 0) << p.toString();
    // The text colour is taken where it differs most from the bare button, so half covered edge
    // pixels of the letter do not disturb the comparison.
    EXPECT_TRUE(colourNear(textColourOf(*button), palette::ink));
}

TEST(BarButton, OutlineTextIsLightWhenAlwaysLightActiveOrToggledOn)
{
    for (int which = 0; which < 3; ++which)
    {
        // A new button for each case, so that each switch is shown to be enough on its own.
        auto button = makeButton();
        if (which == 0)
            button->alwaysLightText = true;
        else if (which == 1)
            button->setActive(true);
        else
            button->setToggleState(true, juce::dontSendNotification);
        EXPECT_TRUE(colourNear(textColourOf(*button, "bar-button-outline-light"), palette::cream))
            << which;
        EXPECT_EQ(fillOf(*button).getARGB(), palette::surface.getARGB()) << which;
    }
}

TEST(BarButton, OutlineHoverFillShowsTheHoverLevel)
{
    auto button = makeButton();
    // With this flag the fill goes from track at level 0 to surface at level 1. Without it, the
    // outline style shows surface even at rest.
    button->outlineHoverFill = true;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::track.getARGB());
    button->hoverValue = 1.0f;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::surface.getARGB());
    button->hoverValue = 0.5f;
    EXPECT_TRUE(
        colourNear(fillOf(*button), palette::track.interpolatedWith(palette::surface, 0.5f), 1));
    // No hover outline with the hover fill.
    button->hoverValue = 1.0f;
    const auto image = snapshot(*button, "bar-button-outline-hover-fill");
    // In the top row a hover outline would be white, as in HoverOutlineFollowsTheHoverLevel; here
    // the row keeps the fill colour.
    EXPECT_EQ(image.getPixelAt(64, 0).getARGB(), palette::surface.getARGB());
}

TEST(BarButton, DisabledOutlineButtonShowsNoHoverAndDarkText)
{
    auto button = makeButton();
    // Everything that would light the button or its text is switched on first, so the disabled
    // state has to win over all of it.
    button->outlineHoverFill = true;
    button->hoverValue = 1.0f;
    button->setToggleState(true, juce::dontSendNotification);
    button->setActive(true);
    button->alwaysLightText = true;
    button->setEnabled(false);
    EXPECT_EQ(fillOf(*button).getARGB(), palette::track.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button, "bar-button-disabled"), palette::ink));

    // Disabled through its parent: the same.
    auto child = makeButton();
    child->outlineHoverFill = true;
    child->hoverValue = 1.0f;
    child->setToggleState(true, juce::dontSendNotification);
    juce::Component parent;
    parent.addAndMakeVisible(*child);
    // The child's own enabled flag is still set. A component counts as disabled when a parent is,
    // so the painting has to ask for the combined state.
    parent.setEnabled(false);
    EXPECT_EQ(fillOf(*child).getARGB(), palette::track.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*child), palette::ink));
}

TEST(BarButton, HoverOutlineFollowsTheHoverLevel)
{
    auto button = makeButton();
    EXPECT_EQ(snapshot(*button).getPixelAt(64, 0).getARGB(), palette::surface.getARGB());

    button->hoverValue = 1.0f;
    const auto lit = snapshot(*button, "bar-button-hover-outline");
    // The outline is one pixel wide: rows 0 and 31 and column 0 are pure white, while row 1
    // already shows the fill.
    EXPECT_EQ(lit.getPixelAt(64, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ(lit.getPixelAt(64, 31).getARGB(), 0xffffffffu);
    EXPECT_EQ(lit.getPixelAt(0, 16).getARGB(), 0xffffffffu);
    EXPECT_EQ(lit.getPixelAt(64, 1).getARGB(), palette::surface.getARGB());

    button->hoverValue = 0.5f;
    const auto half = snapshot(*button).getPixelAt(64, 0);
    // At half level the white line covers the fill by half, so its red lies midway between the
    // fill's and 255. The alpha stays at 255 because the fill beneath is opaque.
    EXPECT_NEAR(half.getRed(), 166, 3);
    EXPECT_EQ(half.getAlpha(), 255);

    button->hoverValue = 0.0005f; // at most 0.001: no outline
    EXPECT_EQ(snapshot(*button).getPixelAt(64, 0).getARGB(), palette::surface.getARGB());

    button->hoverValue = 1.0f;
    button->setAutoContrastText(true); // the fill is dark: still a white outline
    // Switching on auto contrast must not change the outline while the fill is dark.
    EXPECT_EQ(snapshot(*button).getPixelAt(64, 0).getARGB(), 0xffffffffu);

    button->disableHoverOutline();
    EXPECT_EQ(snapshot(*button).getPixelAt(64, 0).getARGB(), palette::surface.getARGB());
}

TEST(BarButton, SquareCornersWithRadiusZeroOrNoFlags)
{
    auto zeroRadius = makeButton("Default", 176, 34);
    zeroRadius->cornerRadius = 0.0f;
    zeroRadius->hoverValue = 1.0f; // the outline is square too
    const auto a = snapshot(*zeroRadius, "bar-button-square");
    // The outline's curved joints leave a square corner's outer pixel a little
    // short of white; a rounded corner would leave it empty.
    for (auto p : {juce::Point<int>(0, 0), juce::Point<int>(175, 33)})
    {
        EXPECT_GE(a.getPixelAt(p.x, p.y).getAlpha(), 0xf0) << p.toString();
        EXPECT_GE(a.getPixelAt(p.x, p.y).getRed(), 0xe0) << p.toString();
    }
    EXPECT_EQ(a.getPixelAt(88, 0).getARGB(), 0xffffffffu);

    auto noFlags = makeButton();
    // The corner radius keeps its default, so this shows that the flags alone are enough to make
    // the corners square.
    noFlags->setRoundedCorners(false, false, false, false);
    const auto b = snapshot(*noFlags);
    for (auto p : {juce::Point<int>(0, 0), juce::Point<int>(127, 0), juce::Point<int>(0, 31),
                   juce::Point<int>(127, 31)})
        EXPECT_TRUE(colourNear(b.getPixelAt(p.x, p.y), palette::surface, 6)) << p.toString();
}

TEST(BarButton, RoundedCornersFollowTheirFlags)
{
    auto button = makeButton("B", 34, 34);
    // The button is 34 by 34, so (33, 33) is its last pixel: empty when that corner is rounded and
    // close to the fill colour when it is square.
    button->setRoundedCorners(false, false, true, false); // bottom right only
    const auto image = snapshot(*button, "bar-button-bottom-right");
    EXPECT_TRUE(colourNear(image.getPixelAt(0, 0), palette::surface, 6));
    EXPECT_TRUE(colourNear(image.getPixelAt(33, 0), palette::surface, 6));
    EXPECT_TRUE(colourNear(image.getPixelAt(0, 33), palette::surface, 6));
    EXPECT_EQ(image.getPixelAt(33, 33).getAlpha(), 0);

    // The right corners of the "B" slot button.
    button->setRoundedCorners(false, true, true, false);
    const auto right = snapshot(*button);
    EXPECT_TRUE(colourNear(right.getPixelAt(0, 0), palette::surface, 6));
    EXPECT_TRUE(colourNear(right.getPixelAt(0, 33), palette::surface, 6));
    EXPECT_EQ(right.getPixelAt(33, 0).getAlpha(), 0);
    EXPECT_EQ(right.getPixelAt(33, 33).getAlpha(), 0);
}

// =============================================================================
// Painting: filled style

TEST(BarButton, FilledStyleWhiteOnPanelHoveringTowardsSurface)
{
    auto button = makeButton();
    button->filledStyle = true;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::panel.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button, "bar-button-filled"), palette::white));
    // The filled style always hovers from panel towards surface here and does not need
    // outlineHoverFill, which belongs to the outline style.
    button->hoverValue = 1.0f;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::surface.getARGB());
    button->hoverValue = 0.5f;
    EXPECT_TRUE(
        colourNear(fillOf(*button), palette::panel.interpolatedWith(palette::surface, 0.5f), 1));
    // No hover outline in the filled style.
    button->hoverValue = 1.0f;
    // The top row shows the hovered fill and not white, so the outline is left out even at full
    // level.
    EXPECT_EQ(snapshot(*button).getPixelAt(64, 0).getARGB(), palette::surface.getARGB());
}

TEST(BarButton, AutoContrastTextFollowsTheFillBrightness)
{
    auto light = makeButton();
    light->filledStyle = true;
    light->useCustomColours = true;
    light->customBackground = palette::light;
    // White is chosen on purpose: on this light background auto contrast has to override it with
    // black.
    light->customText = palette::white;
    light->setAutoContrastText(true);
    EXPECT_EQ(fillOf(*light).getARGB(), palette::light.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*light, "bar-button-auto-contrast-light"), palette::black));
    light->hoverValue = 1.0f; // a bright base hovers towards white
    EXPECT_EQ(fillOf(*light).getARGB(), palette::white.getARGB());

    // alwaysLightText wins over auto contrast, so the text turns white even on the light fill. The
    // level goes back to 0 to compare against the resting background.
    light->alwaysLightText = true;
    light->hoverValue = 0.0f;
    EXPECT_TRUE(colourNear(textColourOf(*light), palette::white));

    auto dark = makeButton();
    dark->filledStyle = true;
    dark->useCustomColours = true;
    dark->customBackground = palette::panel;
    // The reverse of the light case: black is asked for, and the dark panel fill makes auto
    // contrast pick white.
    dark->customText = palette::black;
    dark->setAutoContrastText(true);
    EXPECT_TRUE(colourNear(textColourOf(*dark), palette::white));

    // Without auto contrast the custom text colour shows.
    dark->setAutoContrastText(false);
    EXPECT_TRUE(colourNear(textColourOf(*dark), palette::black));
}

TEST(BarButton, DialogButtonsAreWhiteOnPanelHoveringTowardsTheAccent)
{
    auto button = makeButton("OK", 128, 32);
    button->filledStyle = true;
    // accentStyle changes only where the hover leads: the button still rests on panel, but goes to
    // accent instead of surface.
    button->accentStyle = true;
    button->alwaysLightText = true;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::panel.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button), palette::white));
    button->hoverValue = 1.0f;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::accent.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button, "bar-button-dialog-hovered"), palette::white));
}

TEST(BarButton, AShortcutRoleAccentButtonHoversTowardsTheLightAccentAndKeepsItsText)
{
    auto button = makeButton("SHORTCUTS", 128, 32);
    button->filledStyle = true;
    button->accentStyle = true;
    button->useCustomColours = true;
    button->customBackground = palette::accent;
    button->customText = palette::black;
    button->setAutoContrastText(true);
    // The role is read from the component's properties at paint time, so setting or removing it
    // takes effect in the next snapshot without a setter.
    button->getProperties().set("role", "SHORTCUT");

    EXPECT_EQ(fillOf(*button).getARGB(), palette::accent.getARGB());
    // Auto contrast is on and would pick white on this fill, as the check without the role shows
    // further down. The role makes the custom black text win.
    EXPECT_TRUE(colourNear(textColourOf(*button), palette::black));
    button->hoverValue = 1.0f;
    EXPECT_EQ(fillOf(*button).getARGB(), palette::accentLight.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button, "bar-button-shortcut-hovered"), palette::black));

    // Without the role the accent stays and auto contrast picks white.
    button->getProperties().remove("role");
    // The level is still 1, so this is the hovered fill: an accent button without the role hovers
    // to the accent itself, which is also its background here.
    EXPECT_EQ(fillOf(*button).getARGB(), palette::accent.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button), palette::white));

    // The role needs the accent background and the accent style.
    button->getProperties().set("role", "shortcut");
    button->customBackground = palette::panel;
    // With a panel background the role has no effect, and the button hovers to accent like a
    // dialog button.
    EXPECT_EQ(fillOf(*button).getARGB(), palette::accent.getARGB());
    button->customBackground = palette::accent;
    button->accentStyle = false;
    // Without the accent style the hover leads to surface, as in the plain filled style, although
    // the background is accent.
    EXPECT_EQ(fillOf(*button).getARGB(), palette::surface.getARGB());
    EXPECT_TRUE(colourNear(textColourOf(*button), palette::white));
}

// =============================================================================
// Painting: text placement

TEST(BarButton, TextIsCentredOrInsetAndJustified)
{
    auto button = makeButton("HH", 128, 32);
    const auto centred = textColumns(*button);
    ASSERT_FALSE(centred.isEmpty());
    // The middle of the text should be at 128 / 2 = 64. Two pixels of slack allow for the space
    // that the glyphs leave at their sides.
    EXPECT_NEAR((centred.getStart() + centred.getEnd()) / 2, 64, 2);

    button->textJustification = juce::Justification::centredLeft;
    button->textInset = 10;
    const auto left = textColumns(*button);
    // The inset keeps columns 0 to 9 free of text. The first changed column may come up to 3
    // later, because a glyph need not begin right at its origin.
    EXPECT_GE(left.getStart(), 10);
    EXPECT_LE(left.getStart(), 13);

    button->textJustification = juce::Justification::centredRight;
    const auto right = textColumns(*button);
    // The inset also applies on the right: 128 - 10 = 118 is the first column the text must not
    // use, and the range's end is exclusive.
    EXPECT_LE(right.getEnd(), 118);
    EXPECT_GE(right.getEnd(), 115);
}

TEST(BarButton, LongTextIsShortenedToFit)
{
    auto button = makeButton("A PRESET NAME FAR TOO LONG FOR THE BAR", 176, 34);
    // Leaves 176 - 2 * 8 = 160 pixels for the text, which is far too little for this string at the
    // test font's height of 24.
    button->textInset = 8;
    const auto columns = textColumns(*button);
    EXPECT_GE(columns.getStart(), 8);
    // The right limit is 176 - 8 = 168. Text that was merely centred and not shortened would spill
    // over both limits.
    EXPECT_LE(columns.getEnd(), 168);
    snapshot(*button, "bar-button-ellipsis");
}

// Each use in the editor and the dialogs, painted on its own at its size.
TEST(BarButton, PaintsStandaloneAtItsEditorSizes)
{
    const struct
    {
        const char* text;
        int width, height;
        float fontSize;
        const char* name;
    } uses[] = {
        {"<", 34, 34, 18.0f, "bar-button-previous"},
        {"Default", 176, 34, 17.0f, "bar-button-preset-display"},
        {"+", 34, 34, 23.0f, "bar-button-advanced"},
        {"MANUAL", 128, 32, 15.0f, "bar-button-manual"},
        {"PH 0", 60, 32, 15.0f, "bar-button-polarity"},
    };
    for (const auto& use : uses)
    {
        // Built directly instead of with makeButton, because each use has its own font size. It is
        // never made visible, which a snapshot does not require.
        BarButton button(use.text, juce::Font(halvex::ui::montserratFont(use.fontSize)));
        button.setSize(use.width, use.height);
        const auto image = snapshot(button, use.name);
        ASSERT_EQ(image.getWidth(), use.width);
        ASSERT_EQ(image.getHeight(), use.height);
        // Row 1 in the middle lies between the top edge and the text, so it shows the plain fill
        // at each of these sizes.
        EXPECT_EQ(image.getPixelAt(use.width / 2, 1).getARGB(), palette::surface.getARGB());
        EXPECT_FALSE(textColumns(button).isEmpty()) << use.text;
    }
}
} // namespace

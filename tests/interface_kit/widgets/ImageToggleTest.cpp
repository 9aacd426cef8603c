/*
 * Drives an image toggle button and a fading hitbox through hand-built mouse events, then checks
 * their state or the pixels they paint. Painted tests go through render, which puts one component
 * on a transparent canvas, so whatever is still transparent was not drawn. Hover fades run on time
 * stamps passed to tick: a fade is started by a mouse handler or startHoverFade, moved on with
 * tickAfter, and then read as a level or as highlight alpha. Look-and-feel objects are attached
 * for painting and detached again before they are destroyed, because components refer to them
 * without owning them.
 */
#include "interface_kit/look/HalvexHitboxLNF.h"
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"
#include "interface_kit/widgets/ToggleImageButton.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};

// Builds a single-click, undragged event at (4, 4), which lies inside the buttons used here. The
// component is both event target and originator, and one time stamp serves as event time and
// mouse-down time, so press and release handlers can be called directly.
juce::MouseEvent mouseAt(juce::Component& c, juce::ModifierKeys mods = leftButton)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at{4.0f, 4.0f};
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), at, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &c, &c, now, at, now, 1, false);
}

// The canvas has the component's own size and painting starts at its top left corner. Pixel
// coordinates are therefore local to the component, wherever its bounds place it in a parent.
juce::Image render(juce::Component& c)
{
    auto canvas = blankCanvas(c.getWidth(), c.getHeight());
    juce::Graphics g(canvas);
    c.paintEntireComponent(g, true);
    return canvas;
}

// Looks at alpha alone and stops at the first pixel that isn't fully transparent. An image with no
// pixels counts as blank.
bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Both colours are opaque and share no channel, so a pixel tells which image it came from even
// after its alpha has been reduced.
const juce::Colour onColour{0xffff0000u};
const juce::Colour offColour{0xff0000ffu};

//==============================================================================
TEST(ToggleImageButton, ClickingTogglesWithoutTakingFocus)
{
    ToggleImageButton button("bypassOn");
    button.setBounds(0, 0, 48, 48);
    // A JUCE button takes on the over and down states only while it is visible and enabled.
    // Without this the press below would not register and the release would not toggle.
    button.setVisible(true);
    EXPECT_EQ(button.getName(), "bypassOn");
    EXPECT_FALSE(button.getWantsKeyboardFocus());
    EXPECT_TRUE(button.getClickingTogglesState());

    // The framework keeps the button's handlers protected; the component's are not.
    juce::Component& component = button;
    // The second click has to bring the state back to false, which a handler that merely switched
    // the button on would fail.
    for (const bool expected : {true, false})
    {
        component.mouseDown(mouseAt(button));
        component.mouseUp(mouseAt(button));
        EXPECT_EQ(button.getToggleState(), expected);
    }
}

// Covers the choice of image for combinations of available images, toggle state and press,
// including the fallback to the other image when the wanted one is missing.
TEST(ToggleImageButton, PicksItsImageByStateAndPress)
{
    enum class Shown
    {
        nothing,
        on,
        off
    };
    // Rows read: on image present, off image present, imageOnlyWhileDown, toggled, held down,
    // expected picture. For example {false, true, false, true, false} is a toggled button with no
    // on image, so the off image stands in.
    const struct
    {
        bool hasOn, hasOff, onlyWhileDown, toggled, down;
        Shown shown;
    } cases[] = {
        {true, true, false, false, false, Shown::off},
        {true, true, false, true, false, Shown::on},
        {true, true, false, true, true, Shown::on},
        {true, false, false, false, false, Shown::on}, // the one image serves both states
        {false, true, false, true, false, Shown::off},
        {false, false, false, true, true, Shown::nothing},
        // The footswitch: nothing while up, bypassed or not.
        {true, false, true, false, false, Shown::nothing},
        {true, false, true, true, false, Shown::nothing},
        {true, false, true, false, true, Shown::on},
        {true, false, true, true, true, Shown::on},
    };
    for (const auto& c : cases)
    {
        ToggleImageButton button("toggle");
        button.setBounds(0, 0, 48, 48);
        button.setVisible(true);
        if (c.hasOn)
            button.onImage = solidImage(24, 24, onColour);
        if (c.hasOff)
            button.offImage = solidImage(24, 24, offColour);
        button.imageOnlyWhileDown = c.onlyWhileDown;
        button.setToggleState(c.toggled, juce::dontSendNotification);
        // Sets the pressed look directly, without a click, so the toggle state chosen on the line
        // above stays as the row says.
        button.setState(c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = render(button);
        SCOPED_TRACE(testing::Message()
                     << c.hasOn << c.hasOff << c.onlyWhileDown << c.toggled << c.down);
        if (c.shown == Shown::nothing)
        {
            EXPECT_TRUE(isBlank(image));
            continue;
        }
        const auto expected = c.shown == Shown::on ? onColour : offColour;
        // The 24 px image has to grow to fill 48 px, so points near two opposite corners must be
        // painted as well as the centre.
        for (const auto& p :
             {juce::Point<int>(2, 2), juce::Point<int>(24, 24), juce::Point<int>(45, 45)})
        {
            const auto pixel = image.getPixelAt(p.x, p.y);
            // Alpha is forced to 255 before comparing, which separates the choice of image from
            // the dimming. The dimming is checked next: 0.85 * 255 = 216.75, hence 217.
            EXPECT_EQ(pixel.withAlpha((juce::uint8)255), expected) << p.toString();
            // 0.85 while held down.
            EXPECT_NEAR(pixel.getAlpha(), c.down ? 217 : 255, 1) << p.toString();
        }
    }
}

TEST(ToggleImageButton, ImageCoversTheButtonAndIsCutToFit)
{
    // 40 x 20 into 20 x 20: covering keeps scale 1, centres it and cuts 10 px
    // off each side; fitting inside would have left bands above and below.
    auto wide = solidImage(40, 20, offColour);
    {
        // Colours the left half of the source, so columns 0 to 19 are onColour and 20 to 39 are
        // offColour. The seam shows where the cut falls.
        juce::Graphics g(wide);
        g.setColour(onColour);
        g.fillRect(0, 0, 20, 20);
    }

    ToggleImageButton button("toggle");
    button.setBounds(0, 0, 20, 20);
    button.onImage = wide;
    button.setToggleState(true, juce::dontSendNotification);

    const auto image = render(button);
    // The whole area is covered, top to bottom.
    EXPECT_EQ(image.getPixelAt(10, 0).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(10, 19).getAlpha(), 255);
    // With 10 columns cut off the left, button column 2 shows source column 12, still onColour,
    // and column 17 shows source column 27, which is offColour. Squeezing the whole width in would
    // also put the seam in the middle, but scale 1 is what keeps the picture undistorted.
    EXPECT_EQ(image.getPixelAt(2, 10), onColour);
    EXPECT_EQ(image.getPixelAt(17, 10), offColour);
}

//==============================================================================
struct HitboxFixture
{
    HitboxFixture()
    {
        // The x offset of 16 shows that painting and fading don't depend on where the hitbox sits.
        // Being visible matters too, since the mouse tests need the over and down states.
        hitbox.setBounds(16, 0, 128, 64);
        hitbox.setVisible(true);
    }

    // Runs a fade from its own start time, so the test never waits.
    void tickAfter(juce::uint32 ms) { hitbox.tick(hitbox.getHoverStartMs() + ms); }

    HalvexPanelToggleHitboxButton hitbox{"halvexPanelToggleHitbox"};
};

// The level follows t * t * (3 - 2 * t) with t = ms / 250. At 50 ms t is 0.2, giving 0.04 * 2.6 =
// 0.104; at 200 ms t is 0.8, giving 0.64 * 1.4 = 0.896.
TEST(PanelHitbox, HoverFadesInWithSmoothstepOver250Ms)
{
    const struct
    {
        juce::uint32 ms;
        float amount;
        // Still true at 249 ms, where the level is almost 1, and false at exactly 250 ms: the end
        // is decided by time, not by closeness to the target.
        bool animating;
    } steps[] = {
        {0, 0.0f, true},     {50, 0.104f, true},    {125, 0.5f, true},
        {200, 0.896f, true}, {249, 0.99995f, true}, {250, 1.0f, false},
    };
    HitboxFixture f;
    EXPECT_EQ(f.hitbox.getName(), "halvexPanelToggleHitbox");
    EXPECT_FALSE(f.hitbox.isHoverAnimating());
    f.hitbox.mouseEnter(mouseAt(f.hitbox));
    EXPECT_TRUE(f.hitbox.isHoverAnimating());
    EXPECT_TRUE(f.hitbox.isOver());
    for (const auto& s : steps)
    {
        f.tickAfter(s.ms);
        EXPECT_NEAR(f.hitbox.getHoverAmount(), s.amount, 1e-4) << s.ms;
        EXPECT_EQ(f.hitbox.isHoverAnimating(), s.animating) << s.ms;
    }
    // Once finished, later steps change nothing.
    f.tickAfter(50);
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), 1.0f);
}

// Time stamps are unsigned 32-bit values, so a plain subtraction for a stamp 5 ms early wraps to
// 4294967291 ms, far beyond the 250 ms fade. The elapsed time has to count as zero instead, with
// the fade still running.
TEST(PanelHitbox, ATickReadBeforeTheFadeStartedCountsAsNoTime)
{
    HitboxFixture f;
    f.hitbox.mouseEnter(mouseAt(f.hitbox));
    // A time stamp read just before the fade began must not jump to its end.
    f.hitbox.tick(f.hitbox.getHoverStartMs() - 5u);
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), 0.0f);
    EXPECT_TRUE(f.hitbox.isHoverAnimating());
}

TEST(PanelHitbox, LeavingEarlyFadesBackFromTheLevelReached)
{
    HitboxFixture f;
    f.hitbox.mouseEnter(mouseAt(f.hitbox));
    f.tickAfter(100); // t = 0.4: (3 - 0.8) * 0.16
    const float reached = f.hitbox.getHoverAmount();
    EXPECT_NEAR(reached, 0.352f, 1e-5);

    f.hitbox.mouseExit(mouseAt(f.hitbox));
    EXPECT_FALSE(f.hitbox.isOver());
    // Leaving restarts the clock, so 0 ms now refers to the fade out. The level must equal the one
    // reached on the way in; starting from 1 would make the highlight jump.
    f.tickAfter(0);
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), reached);
    f.tickAfter(125);
    // Halfway in time is halfway in level, because smoothstep of 0.5 is 0.5: 0.352 falls to 0.176.
    EXPECT_NEAR(f.hitbox.getHoverAmount(), reached * 0.5f, 1e-5);
    f.tickAfter(250);
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), 0.0f);
    EXPECT_FALSE(f.hitbox.isHoverAnimating());
}

TEST(PanelHitbox, PressFadesInAndClickRunsOnClick)
{
    HitboxFixture f;
    int clicks = 0;
    f.hitbox.onClick = [&]
    {
        ++clicks;
    };

    // There is no mouseEnter before this press, so the press itself has to start the fade towards
    // full level.
    f.hitbox.mouseDown(mouseAt(f.hitbox));
    EXPECT_TRUE(f.hitbox.isDown());
    f.tickAfter(250);
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), 1.0f);
    f.hitbox.mouseUp(mouseAt(f.hitbox));
    EXPECT_EQ(clicks, 1);
    // Releasing is not leaving: the highlight stays.
    EXPECT_FALSE(f.hitbox.isHoverAnimating());
    EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), 1.0f);
}

TEST(PanelHitbox, FadeTargetIsClamped)
{
    HitboxFixture f;
    // Order matters: the first fade leaves the level at 1, so the second has to travel down to
    // reach 0. Run first, the negative target would end where the hitbox started and prove
    // nothing.
    for (const auto& [target, expected] : {std::pair{3.0f, 1.0f}, std::pair{-2.0f, 0.0f}})
    {
        f.hitbox.startHoverFade(target);
        f.tickAfter(250);
        EXPECT_FLOAT_EQ(f.hitbox.getHoverAmount(), expected) << target;
    }
}

//==============================================================================
TEST(HitboxLookAndFeel, HighlightFollowsTheHoverLevel)
{
    // The highlight's full alpha is 0xcc, or 204, multiplied by the hover level. At 125 ms the
    // level is 0.5, which gives 102.
    const struct
    {
        juce::uint32 fadeMs; // into a fade towards full hover
        int alpha;
    } cases[] = {{250, 0xcc}, {125, 102}, {0, 0}};

    const auto lookAndFeel = halvex::ui::createHitboxLookAndFeel();
    ASSERT_NE(lookAndFeel, nullptr);
    for (const auto& c : cases)
    {
        // A new hitbox for each row starts at level 0, so the previous row's fade can't leak into
        // this one.
        HitboxFixture f;
        f.hitbox.setButtonText("never drawn");
        f.hitbox.setLookAndFeel(lookAndFeel.get());
        f.hitbox.startHoverFade(1.0f);
        f.tickAfter(c.fadeMs);
        const auto image = render(f.hitbox);
        // Detached straight after painting, since the pixels are already in the image and the
        // checks below no longer need the look.
        f.hitbox.setLookAndFeel(nullptr);

        SCOPED_TRACE(c.fadeMs);
        if (c.alpha == 0)
        {
            EXPECT_TRUE(isBlank(image));
            continue;
        }
        const auto centre = image.getPixelAt(64, 32);
        EXPECT_EQ(centre.getAlpha(), c.alpha);
        // One step of tolerance absorbs rounding in premultiplied pixels: at alpha 102 the value
        // 28 is stored as 28 * 102 / 255 = 11.2, cut to a whole number, and reads back slightly
        // off.
        EXPECT_NEAR(centre.getRed(), 0x1c, 1);
        EXPECT_NEAR(centre.getGreen(), 0x1c, 1);
        EXPECT_NEAR(centre.getBlue(), 0x1c, 1);
        // Corner radius 12: pixel (2, 2) lies outside the rounded corner,
        // (6, 6) inside it, and the straight edges run along the border.
        for (const auto& p : {juce::Point<int>(2, 2), juce::Point<int>(125, 2),
                              juce::Point<int>(2, 61), juce::Point<int>(125, 61)})
            EXPECT_EQ(image.getPixelAt(p.x, p.y).getAlpha(), 0) << p.toString();
        for (const auto& p :
             {juce::Point<int>(6, 6), juce::Point<int>(121, 57), juce::Point<int>(1, 32),
              juce::Point<int>(64, 1), juce::Point<int>(126, 32), juce::Point<int>(64, 62)})
            EXPECT_EQ(image.getPixelAt(p.x, p.y).getAlpha(), c.alpha) << p.toString();
    }
}

// A plain TextButton has no hover level to read, so the look goes by the button state: full alpha
// when over or down, nothing otherwise.
TEST(HitboxLookAndFeel, OtherButtonsLightOnlyWhenHoveredOrHeld)
{
    const struct
    {
        juce::Button::ButtonState state;
        int alpha;
    } cases[] = {{juce::Button::buttonNormal, 0},
                 {juce::Button::buttonOver, 0xcc},
                 {juce::Button::buttonDown, 0xcc}};

    const auto lookAndFeel = halvex::ui::createHitboxLookAndFeel();
    for (const auto& c : cases)
    {
        juce::TextButton button("plain");
        // The normal state must paint a fully blank image, so this text would show up there if the
        // look drew it.
        button.setButtonText("text");
        button.setBounds(0, 0, 64, 32);
        button.setLookAndFeel(lookAndFeel.get());
        button.setState(c.state);
        const auto image = render(button);
        button.setLookAndFeel(nullptr);
        EXPECT_EQ(image.getPixelAt(32, 16).getAlpha(), c.alpha) << (int)c.state;
        if (c.alpha == 0)
            EXPECT_TRUE(isBlank(image));
    }
}

TEST(HitboxLookAndFeel, EachHitboxKeepsItsLookWhenAnotherOnesGoes)
{
    // The info and advanced hitboxes each own one; closing one never blanks the other.
    auto first = halvex::ui::createHitboxLookAndFeel();
    auto second = halvex::ui::createHitboxLookAndFeel();
    // Declared after both looks, so the hitboxes are destroyed first.
    HitboxFixture kept, dropped;
    kept.hitbox.setLookAndFeel(first.get());
    dropped.hitbox.setLookAndFeel(second.get());
    // The hitbox must let go of its look before the look is deleted. What is tested is that
    // deleting it leaves the first look able to draw.
    dropped.hitbox.setLookAndFeel(nullptr);
    second.reset();

    kept.hitbox.startHoverFade(1.0f);
    kept.tickAfter(250);
    const auto image = render(kept.hitbox);
    kept.hitbox.setLookAndFeel(nullptr);
    EXPECT_EQ(image.getPixelAt(64, 32).getAlpha(), 0xcc);
}
} // namespace

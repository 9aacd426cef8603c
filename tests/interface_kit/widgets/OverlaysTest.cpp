/*
 * Drives the two animated overlays with explicit millisecond times instead of a real clock, and
 * checks their state, alpha and painted pixels after each step. In the timed tests a start or
 * release call fixes a time, tick calls advance from it, and getters or public fields are read in
 * between. Painting tests render a component into an image and compare it with single expected
 * pixels or with a reference drawn directly. Component alphas between 0 and 1 are mostly compared
 * within one 8-bit step, because the stored level is rounded. The last tests attach sliders to
 * processor parameters, so the displayed text comes from the parameter.
 */
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/PanelRenderer.h"
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "processor/parameters/ParameterIds.h"
#include "support/ProcessorFixture.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace
{
using halvex::ui::palette::white;
using Mode = EphemeralOverlay::Mode;
using State = SmallKnobTextOverlay::State;

// The framework keeps a component's alpha in 8 bits.
constexpr float alphaStep = 1.0f / 255.0f;

// The component painted on its own into an image of its size (alpha ignored,
// as the framework's snapshot does). With VYR_KIT_SNAPSHOT_DIR set, the image
// is also written there as a PNG, to look at.
juce::Image snapshot(juce::Component& component, const char* name)
{
    // At scale 1 an image pixel is one component unit, so tests can use component coordinates to
    // address pixels.
    auto image = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    if (const auto* dir = std::getenv("VYR_KIT_SNAPSHOT_DIR"))
    {
        const auto file = juce::File(dir).getChildFile(juce::String(name) + ".png");
        // A file output stream opens an existing file at its end, so without the delete a second
        // run would append another PNG behind the old one.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    return image;
}

// Returns 0 when both images match exactly; colours have no tolerance here, so even a rounding
// difference in one antialiased pixel counts.
int countDifferentPixels(const juce::Image& a, const juce::Image& b)
{
    // A size mismatch is recorded as a failure but does not stop the count, which is why the loops
    // below stay within the area both images share.
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getHeight(), b.getHeight());
    int different = 0;
    for (int y = 0; y < juce::jmin(a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin(a.getWidth(), b.getWidth()); ++x)
            different += a.getPixelAt(x, y) == b.getPixelAt(x, y) ? 0 : 1;
    return different;
}

// Counts a pixel at any alpha above 0, so faint antialiased edges are included. It shows that
// something was painted, not how strongly.
int countLitPixels(const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    return lit;
}

// Complements the lit-pixel count: a result of 255 means that at least one pixel is fully opaque,
// while an empty image gives 0.
int maxAlpha(const juce::Image& image)
{
    int most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            most = juce::jmax(most, (int)image.getPixelAt(x, y).getAlpha());
    return most;
}

// Builds the expected panel through the same renderer and default style that the components should
// use. A match therefore proves that a component passes on the right style, size and radius, not
// that the panel itself looks right.
juce::Image panelReference(int width, int height, float cornerRadius)
{
    // The image is cleared to transparent, so pixels outside the rounded corners keep alpha 0.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    auto style = halvex::ui::defaultPanelStyle();
    style.cornerRadius = cornerRadius;
    halvex::ui::drawPanel(g, juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height),
                          style);
    return image;
}

// =============================================================================
// EphemeralOverlay

TEST(EphemeralOverlay, StartsHiddenClickThroughWithTheKitDefaults)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    // Both flags begin as true so that the false values must come from the call.
    bool clicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);

    EXPECT_EQ(overlay.getMode(), Mode::flash);
    EXPECT_EQ(overlay.getFadeInMs(), 50);
    EXPECT_EQ(overlay.getFadeOutMs(), 300);
    EXPECT_FLOAT_EQ(overlay.getTargetAlpha(), 0.2f);
    EXPECT_EQ(overlay.getPhaseStartAlpha(), 0.0f);
    EXPECT_FALSE(overlay.isFalling());
    EXPECT_EQ(overlay.getRepeatsLeft(), 0);
    EXPECT_EQ(overlay.getPhaseStartMs(), 0u);
    EXPECT_TRUE(overlay.roundTopLeft && overlay.roundTopRight && overlay.roundBottomRight &&
                overlay.roundBottomLeft);
    EXPECT_EQ(overlay.cornerRadius, 12.0f);
    EXPECT_FALSE(overlay.usePanelStyle);
    // The fill has its own alpha, 0x33 = 51/255 = 0.2, separate from the component alpha that the
    // animation moves. When the component is painted with its alpha applied, the two multiply.
    EXPECT_EQ(overlay.fillColour.getARGB(), 0x33ffffffu);
}

TEST(EphemeralOverlay, TicksOnAHiddenOverlayDoNothing)
{
    EphemeralOverlay overlay;
    // Nothing was started and the phase start is still 0, so these times look like long elapsed
    // phases; they must neither show the overlay nor move its level.
    overlay.tick(1000);
    overlay.tick(5000);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
}

TEST(EphemeralOverlay, FlashIsATriangleThatHides)
{
    EphemeralOverlay overlay;
    const juce::uint32 t0 = 10000;
    // One cycle: 50 ms up to 0.4, then 300 ms down to 0. Starting makes the overlay visible at
    // alpha 0, and the level moves with the ticks.
    overlay.flash(50, 300, 0.4f, 1, t0);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_EQ(overlay.getMode(), Mode::flash);
    EXPECT_EQ(overlay.getPhaseStartMs(), t0);
    EXPECT_EQ(overlay.getRepeatsLeft(), 1);

    overlay.tick(t0);
    EXPECT_NEAR(overlay.getAlpha(), 0.0f, alphaStep);
    // Half of the rise: 0.4 * 25/50 = 0.2.
    overlay.tick(t0 + 25);
    EXPECT_NEAR(overlay.getAlpha(), 0.2f, alphaStep);
    EXPECT_FALSE(overlay.isFalling());
    // The tick that completes the rise also begins the fall. The new phase takes this tick's time
    // as its start and the peak as its starting level.
    overlay.tick(t0 + 50);
    EXPECT_NEAR(overlay.getAlpha(), 0.4f, alphaStep);
    EXPECT_TRUE(overlay.isFalling());
    EXPECT_EQ(overlay.getPhaseStartMs(), t0 + 50);
    EXPECT_FLOAT_EQ(overlay.getPhaseStartAlpha(), 0.4f);

    // Half of the fall: 0.4 * (1 - 150/300) = 0.2.
    overlay.tick(t0 + 50 + 150);
    EXPECT_NEAR(overlay.getAlpha(), 0.2f, alphaStep);
    // Ten milliseconds before the end the level is 0.4 * 10/300 = 0.013, about 3 of 255 steps, so
    // it still reads above 0 after rounding.
    overlay.tick(t0 + 50 + 290);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_GT(overlay.getAlpha(), 0.0f);
    overlay.tick(t0 + 50 + 300);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_EQ(overlay.getRepeatsLeft(), 0);

    // Once the last cycle has hidden the overlay, further ticks must not bring it back.
    overlay.tick(t0 + 1000);
    EXPECT_FALSE(overlay.isVisible());
}

TEST(EphemeralOverlay, DegenerateFlashRunsOneMillisecondEachWay)
{
    EphemeralOverlay overlay;
    const juce::uint32 t0 = 500;
    // Each argument is out of range: durations of 0 become 1 ms, the level 2.0 is limited to 1.0,
    // and 0 repeats become 1. The flash therefore peaks at t0 + 1 and is hidden at t0 + 2.
    overlay.flash(0, 0, 2.0f, 0, t0);
    EXPECT_EQ(overlay.getFadeInMs(), 1);
    EXPECT_EQ(overlay.getFadeOutMs(), 1);
    EXPECT_EQ(overlay.getRepeatsLeft(), 1);
    EXPECT_EQ(overlay.getTargetAlpha(), 1.0f);

    overlay.tick(t0 + 1);
    EXPECT_EQ(overlay.getAlpha(), 1.0f);
    EXPECT_TRUE(overlay.isFalling());
    EXPECT_TRUE(overlay.isVisible());
    overlay.tick(t0 + 2);
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_FALSE(overlay.isVisible());
}

TEST(EphemeralOverlay, RepeatedFlashReturnsToZeroBetweenCyclesWithoutHiding)
{
    EphemeralOverlay overlay;
    juce::uint32 now = 2000;
    // Three cycles of 10 ms up and 20 ms down, so the run goes from 2000 to 2090. The variable now
    // moves to each phase boundary in turn, and the ticks in between probe the middle of a phase.
    overlay.flash(10, 20, 0.5f, 3, now);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        // The count includes the cycle in progress: 3, 2, then 1. It drops when a fall completes.
        EXPECT_EQ(overlay.getRepeatsLeft(), 3 - cycle);
        overlay.tick(now + 5);
        EXPECT_NEAR(overlay.getAlpha(), 0.25f, alphaStep) << cycle;
        now += 10;
        overlay.tick(now);
        EXPECT_NEAR(overlay.getAlpha(), 0.5f, alphaStep) << cycle;
        // The middle of the 20 ms fall: 0.5 * (1 - 10/20) = 0.25.
        overlay.tick(now + 10);
        EXPECT_NEAR(overlay.getAlpha(), 0.25f, alphaStep) << cycle;
        now += 20;
        overlay.tick(now);
        EXPECT_EQ(overlay.getAlpha(), 0.0f) << cycle;
        // After the first two falls the same tick starts the next rise, so the level is 0 while
        // the overlay stays visible. The third fall has no successor and is checked after the
        // loop.
        if (cycle < 2)
        {
            EXPECT_TRUE(overlay.isVisible()) << cycle;
            EXPECT_FALSE(overlay.isFalling()) << cycle;
            EXPECT_EQ(overlay.getPhaseStartMs(), now);
        }
    }
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getRepeatsLeft(), 0);
}

TEST(EphemeralOverlay, AStartAfterNowCountsAsNoTimeElapsed)
{
    // The owner read its clock just before the flash started.
    EphemeralOverlay overlay;
    overlay.flash(50, 300, 0.4f, 1, 10001);
    // In unsigned arithmetic 10000 - 10001 is 0xffffffff, roughly 49 days. Taken literally it
    // would finish the rise at once, so such a difference has to count as 0.
    overlay.tick(10000);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_FALSE(overlay.isFalling());
    // Timing then continues from the given start: 10026 - 10001 = 25 ms, half of the 50 ms rise.
    overlay.tick(10026);
    EXPECT_NEAR(overlay.getAlpha(), 0.2f, alphaStep);

    EphemeralOverlay dim;
    dim.showPersistent(0.72f, 7);
    dim.tick(6);
    EXPECT_EQ(dim.getAlpha(), 0.0f);
    // Half of the 250 ms rise: 0.72 * 125/250 = 0.36.
    dim.tick(7 + 125);
    EXPECT_NEAR(dim.getAlpha(), 0.36f, alphaStep);

    EphemeralOverlay fading;
    fading.showPersistent(0.72f, 0);
    fading.tick(250);
    // The same rule holds for a fall: a tick 1 ms before its start leaves the level where it was
    // instead of hiding the overlay.
    fading.fadeOut(1000);
    fading.tick(999);
    EXPECT_TRUE(fading.isVisible());
    EXPECT_NEAR(fading.getAlpha(), 0.72f, alphaStep);
}

TEST(EphemeralOverlay, ElapsedTimeWrapsAroundTheCounter)
{
    EphemeralOverlay overlay;
    // The start lies 16 ms before the 32-bit counter wraps, so both phases of the test cross the
    // wrap while unsigned subtraction still yields the true elapsed time.
    const juce::uint32 start = 0xfffffff0u;
    overlay.flash(50, 300, 0.4f, 1, start);
    overlay.tick(start + 25); // wraps to 9
    EXPECT_NEAR(overlay.getAlpha(), 0.2f, alphaStep);
    overlay.tick(start + 50);
    EXPECT_TRUE(overlay.isFalling());
    // 50 ms after the start the counter reads 50 - 16 = 34, which is 0x22.
    EXPECT_EQ(overlay.getPhaseStartMs(), 0x22u);
}

TEST(EphemeralOverlay, PersistentRisesOverQuarterSecondAndStays)
{
    EphemeralOverlay overlay;
    const juce::uint32 t0 = 40000;
    // Rises to the given level over a fixed 250 ms and then holds it until another call replaces
    // it.
    overlay.showPersistent(0.72f, t0);
    EXPECT_EQ(overlay.getMode(), Mode::persistent);
    EXPECT_EQ(overlay.getFadeInMs(), 250);
    EXPECT_EQ(overlay.getFadeOutMs(), 1);
    EXPECT_EQ(overlay.getRepeatsLeft(), 1);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getAlpha(), 0.0f);

    // The bound is inclusive so that the last step, at 250 ms, reaches the full level. At 100 ms,
    // for instance, the level is 0.72 * 100/250 = 0.288.
    for (juce::uint32 ms = 0; ms <= 250; ms += 50)
    {
        overlay.tick(t0 + ms);
        EXPECT_NEAR(overlay.getAlpha(), 0.72f * (float)ms / 250.0f, alphaStep) << ms;
    }
    // Stays, also long after, and past the point where the raw difference
    // would read as a start in the future.
    for (juce::uint32 later : {t0 + 251, t0 + 60000, t0 + 0x90000000u})
    {
        overlay.tick(later);
        EXPECT_NEAR(overlay.getAlpha(), 0.72f, alphaStep) << later;
        EXPECT_TRUE(overlay.isVisible());
    }
}

TEST(EphemeralOverlay, PersistentClampsItsLevel)
{
    EphemeralOverlay overlay;
    // Levels outside 0 to 1 are limited to the nearer end, and the flash call at the bottom
    // follows the same rule for a negative level.
    overlay.showPersistent(3.0f, 0);
    EXPECT_EQ(overlay.getTargetAlpha(), 1.0f);
    overlay.showPersistent(-1.0f, 0);
    EXPECT_EQ(overlay.getTargetAlpha(), 0.0f);
    overlay.flash(10, 10, -0.5f, 1, 0);
    EXPECT_EQ(overlay.getTargetAlpha(), 0.0f);
}

TEST(EphemeralOverlay, FadeOutOfAHiddenOverlayDoesNothing)
{
    EphemeralOverlay overlay;
    // Mode, direction and phase start keep their initial values, which shows that the call returns
    // without recording a new phase.
    overlay.fadeOut(100);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.getMode(), Mode::flash);
    EXPECT_FALSE(overlay.isFalling());
    EXPECT_EQ(overlay.getPhaseStartMs(), 0u);
}

TEST(EphemeralOverlay, FadeOutFallsLinearlyFromPersistentAndHides)
{
    EphemeralOverlay overlay;
    overlay.showPersistent(0.72f, 0);
    overlay.tick(250);
    // The level is read back because the stored alpha is rounded: 0.72 * 255 = 183.6 becomes 184,
    // or about 0.7216. The fall starts from that value, so the expectations below are scaled by
    // it.
    const auto level = overlay.getAlpha();
    ASSERT_NEAR(level, 0.72f, alphaStep);

    const juce::uint32 t0 = 5000;
    overlay.fadeOut(t0);
    EXPECT_EQ(overlay.getMode(), Mode::fadingOut);
    EXPECT_TRUE(overlay.isFalling());
    // A fade-out has no rise and heads for 0, hence the 1 ms fade-in and the zero target; its own
    // fall lasts 250 ms.
    EXPECT_EQ(overlay.getFadeInMs(), 1);
    EXPECT_EQ(overlay.getFadeOutMs(), 250);
    EXPECT_EQ(overlay.getTargetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(overlay.getPhaseStartAlpha(), level);
    EXPECT_TRUE(overlay.isVisible());

    // The loop stops short of 250 ms because the tick at exactly 250 hides the overlay, which is
    // checked separately.
    for (juce::uint32 ms = 0; ms < 250; ms += 50)
    {
        overlay.tick(t0 + ms);
        EXPECT_NEAR(overlay.getAlpha(), level * (1.0f - (float)ms / 250.0f), alphaStep) << ms;
        EXPECT_TRUE(overlay.isVisible());
    }
    overlay.tick(t0 + 250);
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_FALSE(overlay.isVisible());

    // Hidden at 0 now: a second fade-out is ignored.
    overlay.fadeOut(t0 + 300);
    EXPECT_FALSE(overlay.isVisible());
    // The phase start still holds the first fade-out's time, so the second call left the state
    // untouched.
    EXPECT_EQ(overlay.getPhaseStartMs(), t0);
}

TEST(EphemeralOverlay, ShowPersistentAgainRestartsFromZero)
{
    EphemeralOverlay overlay;
    overlay.showPersistent(0.72f, 0);
    overlay.tick(300);
    ASSERT_NEAR(overlay.getAlpha(), 0.72f, alphaStep);

    // A second start does not continue from the level reached; it drops to 0 at once and takes
    // another full 250 ms.
    overlay.showPersistent(0.72f, 1000);
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    EXPECT_TRUE(overlay.isVisible());
    overlay.tick(1125);
    EXPECT_NEAR(overlay.getAlpha(), 0.36f, alphaStep);
    overlay.tick(1250);
    EXPECT_NEAR(overlay.getAlpha(), 0.72f, alphaStep);
}

TEST(EphemeralOverlay, AStartReplacesTheRunningAnimation)
{
    EphemeralOverlay overlay;
    overlay.showPersistent(0.72f, 0);
    overlay.tick(100);
    // The persistent rise is only 100 of its 250 ms along when the flash takes over, and neither
    // its level nor its timing carries on.
    overlay.flash(60, 260, 0.4f, 1, 200);
    EXPECT_EQ(overlay.getMode(), Mode::flash);
    EXPECT_EQ(overlay.getAlpha(), 0.0f);
    // The flash started at 200, so its 60 ms rise ends at 260 and its 260 ms fall at 520.
    overlay.tick(260);
    EXPECT_NEAR(overlay.getAlpha(), 0.4f, alphaStep);
    overlay.tick(260 + 260);
    EXPECT_FALSE(overlay.isVisible());

    // A fade-out in the middle of a flash's rise falls from where it stands.
    overlay.flash(100, 100, 1.0f, 1, 1000);
    overlay.tick(1050);
    // The level is 1.0 * 50/100 = 0.5 here. The fade-out falls from there over its own 250 ms, not
    // the flash's 100 ms, so it reaches 0.25 at 1175 and hides at 1300.
    overlay.fadeOut(1050);
    EXPECT_NEAR(overlay.getPhaseStartAlpha(), 0.5f, alphaStep);
    overlay.tick(1175);
    EXPECT_NEAR(overlay.getAlpha(), 0.25f, alphaStep);
    overlay.tick(1300);
    EXPECT_FALSE(overlay.isVisible());
}

TEST(EphemeralOverlay, FlashComesToTheFrontOfItsParent)
{
    juce::Component parent;
    EphemeralOverlay overlay;
    juce::Component other;
    // Index 0 is the back of the parent's child order. The other component is added later and sits
    // above the overlay until the flash raises it.
    parent.addChildComponent(overlay);
    parent.addAndMakeVisible(other);
    ASSERT_EQ(parent.getIndexOfChildComponent(&overlay), 0);
    overlay.flash(50, 300, 0.4f, 1, 0);
    EXPECT_EQ(parent.getIndexOfChildComponent(&overlay), 1);
    // Coming to the front must not take the keyboard focus with it.
    EXPECT_FALSE(overlay.hasKeyboardFocus(false));
}

TEST(EphemeralOverlay, TicksRepaintOnlyWhenTheLevelChanges)
{
    // The bypass dim: a rise to 0.72 that then stays for as long as the plug-in is bypassed.
    juce::Component parent;
    parent.setSize(512, 464);
    EphemeralOverlay overlay;
    parent.addAndMakeVisible(overlay);
    overlay.setBounds(parent.getLocalBounds());
    overlay.showPersistent(0.72f, 0);
    // The counter is held by reference, so its count keeps changing as ticks cause repaints.
    auto& repaints = countRepaints(overlay);

    int risingRepaints = 0;
    for (juce::uint32 now = 16; now <= 256; now += 16)
    {
        const auto before = repaints.count;
        overlay.tick(now);
        risingRepaints += repaints.count > before ? 1 : 0;
    }
    // There are 16 ticks from 16 to 256 ms. A full step changes the level by 0.72 * 16/250 =
    // 0.046, nearly 12 of 255 steps, and the shorter last one still moves it by several, so each
    // tick has to repaint.
    EXPECT_EQ(risingRepaints, 16);
    ASSERT_NEAR(overlay.getAlpha(), 0.72f, 1.0f / 255.0f);

    // A second of steady ticks at 16 ms.
    const auto steady = repaints.count;
    for (juce::uint32 now = 272; now < 1272; now += 16)
        overlay.tick(now);
    // After the rise no tick changes the level, and repainting an overlay of this size on each one
    // would be wasted work.
    EXPECT_EQ(repaints.count, steady);

    // The same holds for the same tick twice during a flash.
    overlay.flash(50, 300, 0.4f, 1, 2000);
    overlay.tick(2010);
    // The level at 2010 is already set, so repeating the same time adds no repaint; at 2020 it
    // goes from 0.08 to 0.16 and must repaint.
    const auto flashing = repaints.count;
    overlay.tick(2010);
    EXPECT_EQ(repaints.count, flashing);
    overlay.tick(2020);
    EXPECT_GT(repaints.count, flashing);
}

TEST(EphemeralOverlay, FlatFillWithRoundedCorners)
{
    EphemeralOverlay overlay;
    overlay.setSize(34, 34);
    // The overlay was never started, so it is hidden at alpha 0. The snapshot still shows its fill
    // because it ignores the component alpha.
    const auto image = snapshot(overlay, "overlay-button-flash");
    EXPECT_EQ(image.getPixelAt(17, 17).getARGB(), 0x33ffffffu);
    // With a radius of 12 on a height of 34, row 17 lies in the straight part of the left edge, so
    // the fill is complete there.
    EXPECT_EQ(image.getPixelAt(1, 17).getARGB(), 0x33ffffffu);
    for (auto corner : {juce::Point<int>(0, 0), juce::Point<int>(33, 0), juce::Point<int>(0, 33),
                        juce::Point<int>(33, 33)})
        EXPECT_EQ(image.getPixelAt(corner.x, corner.y).getAlpha(), 0) << corner.toString();
}

TEST(EphemeralOverlay, FlaggedCornersOnlyAreRounded)
{
    EphemeralOverlay overlay;
    overlay.setSize(40, 30);
    overlay.fillColour = white;
    // Two diagonally opposite corners are squared, so swapped left and right or top and bottom
    // flags would show up as the wrong corner being empty.
    overlay.roundTopRight = false;
    overlay.roundBottomLeft = false;
    const auto image = snapshot(overlay, "overlay-two-corners");
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0); // top left, rounded
    // Path edges at the right end of a row cover a pixel a little less than
    // fully; a rounded corner would leave it empty.
    EXPECT_GE(image.getPixelAt(39, 0).getAlpha(), 0xf8);       // top right, square
    EXPECT_EQ(image.getPixelAt(39, 29).getAlpha(), 0);         // bottom right, rounded
    EXPECT_EQ(image.getPixelAt(0, 29).getARGB(), 0xffffffffu); // bottom left, square
}

TEST(EphemeralOverlay, SquareWhenNoCornerIsFlaggedOrTheRadiusIsZero)
{
    EphemeralOverlay noCorners;
    noCorners.setSize(176, 34);
    noCorners.fillColour = white;
    // The radius stays at its default of 12, so the cleared flags alone must make this one square.
    noCorners.roundTopLeft = noCorners.roundTopRight = false;
    noCorners.roundBottomLeft = noCorners.roundBottomRight = false;

    EphemeralOverlay zeroRadius;
    zeroRadius.setSize(512, 464);
    zeroRadius.fillColour = halvex::ui::palette::black;
    // Here the corner flags stay set and the zero radius makes the shape square.
    zeroRadius.cornerRadius = 0.0f;
    zeroRadius.usePanelStyle = true; // a panel needs a radius above 0

    const auto flashImage = snapshot(noCorners, "overlay-preset-flash");
    const auto dimImage = snapshot(zeroRadius, "overlay-bypass-dim");
    // Exact opaque colours at all four corners and the centre rule out both rounding and the panel
    // look, for which the second overlay has its flag set.
    for (const auto& [image, argb] :
         {std::pair(flashImage, 0xffffffffu), std::pair(dimImage, 0xff000000u)})
    {
        const int w = image.getWidth(), h = image.getHeight();
        for (auto p :
             {juce::Point<int>(0, 0), juce::Point<int>(w - 1, 0), juce::Point<int>(0, h - 1),
              juce::Point<int>(w - 1, h - 1), juce::Point<int>(w / 2, h / 2)})
            EXPECT_EQ(image.getPixelAt(p.x, p.y).getARGB(), argb) << p.toString();
    }
}

TEST(EphemeralOverlay, PanelStyleDrawsTheDefaultPanelWithItsRadius)
{
    EphemeralOverlay overlay;
    overlay.setSize(176, 34);
    overlay.usePanelStyle = true;
    overlay.cornerRadius = 9.0f;
    const auto image = snapshot(overlay, "overlay-panel");
    // All four corner flags are still set, which together with a radius above 0 selects the panel
    // look.
    EXPECT_EQ(countDifferentPixels(image, panelReference(176, 34, 9.0f)), 0);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    // A reference comparison would also pass with two blank images, so the centre is checked to be
    // well covered.
    EXPECT_GT(image.getPixelAt(88, 17).getAlpha(), 0xc0);
}

TEST(EphemeralOverlay, PanelStyleWithOneCornerClearedPaintsAFlatFill)
{
    EphemeralOverlay overlay;
    overlay.setSize(176, 34);
    overlay.usePanelStyle = true;
    // The panel look needs all four corners; clearing one falls back to the flat fill colour, with
    // the other corners still rounded.
    overlay.roundBottomLeft = false;
    const auto image = snapshot(overlay, "overlay-panel-one-corner-cleared");
    EXPECT_EQ(image.getPixelAt(88, 17).getARGB(), 0x33ffffffu);
    EXPECT_EQ(image.getPixelAt(0, 33).getARGB(), 0x33ffffffu); // the square corner
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    // The image has 176 * 34 = 5984 pixels. Requiring more than 1000 to differ from the panel
    // means that its body was replaced, not just the one corner.
    EXPECT_GT(countDifferentPixels(image, panelReference(176, 34, 12.0f)), 1000);
}

TEST(EphemeralOverlay, ItsAlphaFadesWhatItPaints)
{
    EphemeralOverlay overlay;
    overlay.setSize(20, 20);
    overlay.fillColour = white;
    overlay.cornerRadius = 0.0f;
    overlay.showPersistent(1.0f, 0);
    // Halfway through the 250 ms rise to 1.0 the component alpha is about 0.5.
    overlay.tick(125);

    juce::Image image(juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g(image);
        // Passing false applies the component's alpha, which the snapshot helper leaves out.
        // Opaque white at 0.5 gives an alpha near 128, and the margin of 2 absorbs rounding.
        overlay.paintEntireComponent(g, false);
    }
    EXPECT_NEAR(image.getPixelAt(10, 10).getAlpha(), 128, 2);
}

// =============================================================================
// InfoPanel

TEST(InfoPanel, PaintsTheDefaultPanelWithRadiusTwelveAtBothEditorSizes)
{
    // The two heights show that the panel follows the component's size while its radius stays 12.
    for (const auto& [height, name] :
         {std::pair(288, "info-panel"), std::pair(344, "advanced-panel")})
    {
        InfoPanel panel;
        panel.setSize(240, height);
        const auto image = snapshot(panel, name);
        EXPECT_EQ(countDifferentPixels(image, panelReference(240, height, 12.0f)), 0) << name;
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << name;
        EXPECT_EQ(image.getPixelAt(239, height - 1).getAlpha(), 0) << name;
        EXPECT_GT(image.getPixelAt(120, height / 2).getAlpha(), 0xc0) << name;
    }
}

TEST(InfoPanel, HoldsChildrenThatPaintOverTheCard)
{
    InfoPanel panel;
    panel.setSize(240, 288);
    struct Square : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff00ff00u)); }
    } square;
    panel.addAndMakeVisible(square);
    // The child covers x 56 to 183 and y 152 to 183. The probe at (100, 160) is inside it, and the
    // one at (100, 100) is above it on the bare card.
    square.setBounds(56, 152, 128, 32);
    const auto image = snapshot(panel, "info-panel-with-child");
    EXPECT_EQ(image.getPixelAt(100, 160).getARGB(), 0xff00ff00u);
    EXPECT_NE(image.getPixelAt(100, 100).getARGB(), 0xff00ff00u);
}

// =============================================================================
// SmallKnobTextOverlay

// A knob and its overlay, linked as the editor links them.
struct KnobOverlay
{
    // Members are destroyed in reverse order, so the overlay goes before the slider it points to.
    juce::Slider slider;
    SmallKnobTextOverlay overlay;

    KnobOverlay(const char* caption, bool percentMode)
    {
        // The range has no step, so a value such as 149.6 is kept and the rounding seen in the
        // text is the overlay's own. It must also contain every value the tests set, since a
        // slider limits values to its range.
        slider.setRange(0.0, 20000.0);
        overlay.setSize(64, 16);
        overlay.caption = caption;
        overlay.percentMode = percentMode;
        overlay.slider = &slider;
    }
};

TEST(SmallKnobTextOverlay, StartsIdleNotOpaqueAndClickThrough)
{
    SmallKnobTextOverlay overlay;
    EXPECT_FALSE(overlay.isOpaque());
    bool clicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);
    EXPECT_FALSE(childClicks);
    EXPECT_EQ(overlay.slider.getComponent(), nullptr);
    EXPECT_TRUE(overlay.caption.isEmpty());
    EXPECT_TRUE(overlay.valueText.isEmpty());
    EXPECT_FALSE(overlay.percentMode);
    EXPECT_EQ(overlay.state, State::idle);
    EXPECT_EQ(overlay.valueAlpha, 0.0f);
    EXPECT_EQ(overlay.releaseMs, 0u);
    EXPECT_EQ(overlay.fadeStartMs, 0u);
    // This is the level a fade would start from, so it is 1 even though the value text itself is
    // invisible at alpha 0.
    EXPECT_EQ(overlay.fadeStartAlpha, 1.0f);
    EXPECT_EQ(overlay.getValueText(), "");
}

TEST(SmallKnobTextOverlay, ValueTexts)
{
    KnobOverlay knob("hpf", false);
    // Without a text function the value is rounded to a whole number and given a lowercase unit:
    // 149.6 becomes 150hz.
    knob.slider.setValue(149.6, juce::dontSendNotification);
    EXPECT_EQ(knob.overlay.getValueText(), "150hz"); // no text function

    knob.overlay.percentMode = true;
    knob.slider.setValue(99.6, juce::dontSendNotification);
    EXPECT_EQ(knob.overlay.getValueText(), "100%");
    knob.overlay.percentMode = false;

    // The text is trimmed first. A text that is exactly "off" in any case becomes OFF, one that
    // already ends in hz in any case keeps its spelling, and any other gets hz appended. The last
    // entry shows that "off" must be the whole text, not a prefix.
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"off", "OFF"},       {" Off ", "OFF"},         {"\toFF\n", "OFF"}, {"150 Hz", "150 Hz"},
        {"150 HZ", "150 HZ"}, {" 2.5 kHz ", "2.5 kHz"}, {"150hz", "150hz"}, {"150", "150hz"},
        {" 150 ", "150hz"},   {"offset", "offsethz"},
    };
    for (const auto& c : cases)
    {
        const juce::String text = c.text;
        // The function ignores the slider's value and returns the case's text, which it captures
        // by copy.
        knob.slider.textFromValueFunction = [text](double)
        {
            return text;
        };
        EXPECT_EQ(knob.overlay.getValueText(), juce::String(c.shown)) << c.text;
    }
}

TEST(SmallKnobTextOverlay, ForgetsAKnobThatIsGone)
{
    SmallKnobTextOverlay overlay;
    {
        juce::Slider slider;
        slider.setRange(0.0, 100.0);
        slider.setValue(42.0);
        overlay.slider = &slider;
        EXPECT_EQ(overlay.getValueText(), "42hz");
    }
    // The slider died at the end of the inner block while the overlay lives on; its link has to
    // read as null instead of dangling.
    EXPECT_EQ(overlay.slider.getComponent(), nullptr);
    EXPECT_EQ(overlay.getValueText(), "");
    // Starting a drag without a knob must still work and store an empty text.
    overlay.beginDrag();
    EXPECT_EQ(overlay.valueText, "");
}

TEST(SmallKnobTextOverlay, DragHoldAndFadeTimings)
{
    KnobOverlay knob("lpf", false);
    auto& overlay = knob.overlay;
    knob.slider.setValue(1000.0, juce::dontSendNotification);

    overlay.beginDrag();
    EXPECT_EQ(overlay.state, State::dragging);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);
    EXPECT_EQ(overlay.valueText, "1000hz");

    knob.slider.setValue(2000.0, juce::dontSendNotification);
    // The slider does not push its value to the overlay here; during a drag the stored text
    // changes when it is refreshed.
    overlay.refreshText();
    EXPECT_EQ(overlay.valueText, "2000hz");

    overlay.tick(123456); // nothing happens while dragging
    EXPECT_EQ(overlay.state, State::dragging);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    const juce::uint32 t = 50000;
    knob.slider.setValue(3000.0, juce::dontSendNotification);
    // The release reads the knob once more: no refresh was called after the move to 3000, yet the
    // stored text shows it.
    overlay.endDrag(t);
    EXPECT_EQ(overlay.state, State::released);
    EXPECT_EQ(overlay.releaseMs, t);
    EXPECT_EQ(overlay.valueText, "3000hz");
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    overlay.tick(t + 1499);
    EXPECT_EQ(overlay.state, State::released);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    // The value is held for 1500 ms. The tick that ends the hold starts the fade at its own time,
    // so the alpha is still 1 on that tick.
    overlay.tick(t + 1500);
    EXPECT_EQ(overlay.state, State::fading);
    EXPECT_EQ(overlay.fadeStartMs, t + 1500);
    EXPECT_EQ(overlay.fadeStartAlpha, 1.0f);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    // Half of the 250 ms fade: 1 - 125/250 = 0.5.
    overlay.tick(t + 1625);
    EXPECT_FLOAT_EQ(overlay.valueAlpha, 0.5f);
    // At 249 of 250 ms the alpha is about 0.004, and the state must not yet have returned to idle.
    overlay.tick(t + 1749);
    EXPECT_EQ(overlay.state, State::fading);
    EXPECT_GT(overlay.valueAlpha, 0.0f);
    overlay.tick(t + 1750);
    EXPECT_EQ(overlay.state, State::idle);
    EXPECT_EQ(overlay.valueAlpha, 0.0f);

    overlay.tick(t + 5000);
    EXPECT_EQ(overlay.state, State::idle);
}

TEST(SmallKnobTextOverlay, ALateFirstTickStartsTheFadeThere)
{
    KnobOverlay knob("mix", true);
    auto& overlay = knob.overlay;
    overlay.beginDrag();
    overlay.endDrag(1000);
    overlay.tick(4000); // long after the hold: the fade starts now, not in the past
    EXPECT_EQ(overlay.state, State::fading);
    EXPECT_EQ(overlay.fadeStartMs, 4000u);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);
    // The fade still lasts its full 250 ms, counted from the late tick at 4000.
    overlay.tick(4250);
    EXPECT_EQ(overlay.state, State::idle);
}

TEST(SmallKnobTextOverlay, AReleaseAfterNowCountsAsNoTimeElapsed)
{
    KnobOverlay knob("hpf", false);
    auto& overlay = knob.overlay;
    overlay.beginDrag();
    overlay.endDrag(20001);
    overlay.tick(20000); // read just before the release
    EXPECT_EQ(overlay.state, State::released);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);
    // The hold is counted from the release time that was passed in, not from the earlier tick.
    overlay.tick(20001 + 1500);
    EXPECT_EQ(overlay.state, State::fading);

    // A fade that starts after the tick's time stands still.
    overlay.fadeStartMs = 30000;
    overlay.tick(29990);
    EXPECT_EQ(overlay.state, State::fading);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    // Across the counter's wrap the hold still lasts 1500 ms.
    overlay.beginDrag();
    // The release lies 1024 ms before the counter wraps, so the ticks at 1499 and 1500 ms read 475
    // and 476.
    overlay.endDrag(0xfffffc00u);
    overlay.tick(0xfffffc00u + 1499u);
    EXPECT_EQ(overlay.state, State::released);
    overlay.tick(0xfffffc00u + 1500u);
    EXPECT_EQ(overlay.state, State::fading);
}

TEST(SmallKnobTextOverlay, RefreshAndEndDragOutsideADragChangeNothing)
{
    KnobOverlay knob("hpf", false);
    auto& overlay = knob.overlay;
    knob.slider.setValue(500.0, juce::dontSendNotification);
    // The framework ignores repaint requests from an invisible component, so without this a count
    // of 0 would prove nothing.
    overlay.setVisible(true);
    auto& repaints = countRepaints(overlay);

    overlay.refreshText();
    overlay.endDrag(777);
    EXPECT_EQ(overlay.state, State::idle);
    EXPECT_TRUE(overlay.valueText.isEmpty());
    EXPECT_EQ(overlay.releaseMs, 0u);
    EXPECT_EQ(overlay.valueAlpha, 0.0f);
    EXPECT_EQ(repaints.count, 0);

    // Nor while the value is held after a release.
    overlay.beginDrag();
    overlay.endDrag(1000);
    // The knob moves on after the release, but the stored text must stay at 500hz, the value that
    // was let go.
    knob.slider.setValue(900.0, juce::dontSendNotification);
    const auto count = repaints.count;
    overlay.refreshText();
    // A second release must not replace the first release time, which would prolong the hold.
    overlay.endDrag(1200);
    EXPECT_EQ(overlay.state, State::released);
    EXPECT_EQ(overlay.valueText, "500hz");
    EXPECT_EQ(overlay.releaseMs, 1000u);
    EXPECT_EQ(repaints.count, count);
}

TEST(SmallKnobTextOverlay, BeginDragFromAnyStateReturnsToFullValue)
{
    KnobOverlay knob("hpf", false);
    auto& overlay = knob.overlay;
    overlay.beginDrag();
    overlay.endDrag(0);
    // Two ticks are needed: the one at 1500 merely starts the fade, and the one at 1600 lowers the
    // alpha to 1 - 100/250 = 0.6.
    overlay.tick(1500);
    overlay.tick(1600);
    ASSERT_EQ(overlay.state, State::fading);
    ASSERT_LT(overlay.valueAlpha, 1.0f);
    overlay.beginDrag();
    EXPECT_EQ(overlay.state, State::dragging);
    EXPECT_EQ(overlay.valueAlpha, 1.0f);

    overlay.endDrag(2000);
    // This drag starts from the released state, before any tick could begin a fade.
    overlay.beginDrag();
    EXPECT_EQ(overlay.state, State::dragging);
}

// Draws what the overlay should paint, at the same 64 by 16 size as the test knob's overlay. The
// order of the two texts matters, because where half-transparent glyphs overlap the result depends
// on what lies beneath. A text with opacity 0 is skipped.
juce::Image textReference(const juce::String& first, float firstOpacity, const juce::String& second,
                          float secondOpacity)
{
    juce::Image image(juce::Image::ARGB, 64, 16, true);
    juce::Graphics g(image);
    g.setFont(juce::Font(halvex::ui::montserratFont(16.0f)));
    if (firstOpacity > 0.0f)
    {
        g.setColour(white.withAlpha(firstOpacity));
        g.drawText(first, image.getBounds(), juce::Justification::centred, false);
    }
    if (secondOpacity > 0.0f)
    {
        g.setColour(white.withAlpha(secondOpacity));
        g.drawText(second, image.getBounds(), juce::Justification::centred, false);
    }
    return image;
}

TEST(SmallKnobTextOverlay, PaintsTheCaptionWhenIdleAndTheValueWhileShown)
{
    KnobOverlay knob("hpf", false);
    auto& overlay = knob.overlay;
    knob.slider.textFromValueFunction = [](double)
    {
        return juce::String("Off");
    };

    const auto idle = snapshot(overlay, "knob-overlay-caption");
    // These two checks make sure that the caption is really drawn and reaches full opacity, so the
    // reference comparison cannot pass on two blank images.
    EXPECT_GT(countLitPixels(idle), 30);
    EXPECT_EQ(maxAlpha(idle), 255);
    EXPECT_EQ(countDifferentPixels(idle, textReference("hpf", 1.0f, {}, 0.0f)), 0);

    overlay.beginDrag();
    const auto value = snapshot(overlay, "knob-overlay-value");
    EXPECT_EQ(countDifferentPixels(value, textReference("OFF", 1.0f, {}, 0.0f)), 0);
    EXPECT_GT(countDifferentPixels(value, idle), 30);

    // Half way through the fade both texts show at half opacity.
    overlay.valueAlpha = 0.5f;
    const auto half = snapshot(overlay, "knob-overlay-cross-fade");
    // The exact match also fixes the paint order: the caption lies beneath the value.
    EXPECT_EQ(countDifferentPixels(half, textReference("hpf", 0.5f, "OFF", 0.5f)), 0);

    // An empty stored text is replaced by the knob's current one.
    overlay.valueAlpha = 1.0f;
    // Clearing the text while the value is shown makes painting ask the knob directly. With its
    // text function removed, 80 is displayed as 80hz.
    overlay.valueText = {};
    knob.slider.textFromValueFunction = nullptr;
    knob.slider.setValue(80.0, juce::dontSendNotification);
    const auto fresh = snapshot(overlay, "knob-overlay-fresh-value");
    EXPECT_EQ(countDifferentPixels(fresh, textReference("80hz", 1.0f, {}, 0.0f)), 0);

    // Within 0.001 of either end only one text is drawn.
    overlay.valueAlpha = 0.9995f;
    // The caption's share would be 0.0005, below the limit, so the reference leaves it out and
    // draws the value alone at 0.9995.
    EXPECT_EQ(countDifferentPixels(snapshot(overlay, "knob-overlay-nearly-value"),
                                   textReference({}, 0.0f, "80hz", 0.9995f)),
              0);
}

// With the editor's parameters: the high-pass knob's parameter text and the
// mix knob's percentage.
class SmallKnobTextOverlayWithParameters : public ProcessorFixture
{
};

TEST_F(SmallKnobTextOverlayWithParameters, HighPassShowsOffThenTheParameterText)
{
    juce::Slider slider;
    // The attachment gives the slider the parameter's range and text function. It is declared
    // after the slider so that it is destroyed first, while the slider it listens to still exists.
    juce::SliderParameterAttachment attachment(parameter(ParameterIds::hpfHz), slider);
    SmallKnobTextOverlay overlay;
    overlay.caption = "hpf";
    overlay.slider = &slider;

    slider.setValue(slider.getMinimum(), juce::sendNotificationSync);
    EXPECT_EQ(overlay.getValueText(), "OFF");

    // The synchronous notification updates the parameter before the next line, so the overlay's
    // text can be compared with the parameter's current text.
    slider.setValue(150.0, juce::sendNotificationSync);
    const auto text = overlay.getValueText();
    EXPECT_EQ(text, parameter(ParameterIds::hpfHz).getCurrentValueAsText());
    EXPECT_TRUE(text.endsWithIgnoreCase("hz")) << text;
    // The parameter's text already ends in Hz, so its capital letter and space are kept and no
    // second unit is appended.
    EXPECT_EQ(text, "150 Hz");

    overlay.beginDrag();
    slider.setValue(slider.getMaximum(), juce::sendNotificationSync);
    overlay.refreshText();
    EXPECT_EQ(overlay.valueText, parameter(ParameterIds::hpfHz).getCurrentValueAsText());
}

TEST_F(SmallKnobTextOverlayWithParameters, MixShowsTheRoundedPercentage)
{
    juce::Slider slider;
    juce::SliderParameterAttachment attachment(parameter(ParameterIds::globalMix), slider);
    SmallKnobTextOverlay overlay;
    overlay.caption = "mix";
    overlay.percentMode = true;
    overlay.slider = &slider;

    slider.setValue(slider.getMaximum(), juce::sendNotificationSync);
    EXPECT_EQ(overlay.getValueText(), "100%");
    // A point 40 percent along the range is computed from the slider's own limits, so the test
    // does not assume what they are.
    slider.setValue(slider.getMinimum() + 0.4 * (slider.getMaximum() - slider.getMinimum()));
    // The expected text uses the value the slider actually holds, which may have been snapped to a
    // step of the parameter's range.
    EXPECT_EQ(overlay.getValueText(), juce::String(juce::roundToInt(slider.getValue())) + "%");
}
} // namespace

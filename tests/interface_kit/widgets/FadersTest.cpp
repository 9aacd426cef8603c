/*
 * Exercises a vertical fader, a level meter and the text helper that drops the minus of a zero, by
 * calling them directly and reading back their state and pixels. Fader tests feed hand-built mouse
 * events and explicit times into tick(), so a fade can be stepped without waiting. Meter tests
 * mostly run through a rig that holds the level, the active flag and a private millisecond clock
 * which the meter's callbacks and tick() use. Painting is checked by drawing into an off-screen
 * image and sampling it. Many expected numbers hang on two fixed sizes, 60 by 266 for the fader
 * and 16 by 176 for the meter.
 */
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/StripNegativeZero.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/SimpleVUMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using LabelState = IOVerticalSlider::LabelState;

// The component is both event target and originator, so x and y are in its own coordinates. downAt
// is separate from the position because a drag is measured from where the button went down; a
// press passes the same point twice. The click count stays 1 and the was-dragged flag stays false,
// even for events handed to mouseDrag().
juce::MouseEvent mouseAt(juce::Component& c, float x, float y, juce::ModifierKeys mods,
                         juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            now, downAt, now, 1, false);
}

const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys shiftLeftButton{juce::ModifierKeys::leftButtonModifier |
                                         juce::ModifierKeys::shiftModifier};

// At this size the thumb centre runs from y = 14 at the maximum to y = 190 at the minimum, a
// travel of 176 px. The click, hit-test and paint tests below hard-code positions from that run,
// so changing the bounds here means reworking their tables.
struct EditorFader : IOVerticalSlider
{
    EditorFader() : IOVerticalSlider("IN")
    {
        setRange(0.0, 1.0);
        setBounds(0, 0, 60, 266);
    }
};

// Calls paint() directly, so the component needs no window or parent, and child components are not
// drawn. The image starts cleared, which lets a test read alpha 0 as "nothing was painted here".
juce::Image render(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    c.paint(g);
    return image;
}

// Pixels in the row band that are bright enough to be caption text.
int brightPixels(const juce::Image& image, int fromY, int toY)
{
    // Only alpha is tested, not colour, and toY is exclusive. The cut at 128 also leaves out faint
    // drawing: the paint test below expects the thumb's lower shadow to stay under 0x66, which is
    // 102.
    int count = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                ++count;
    return count;
}

// The first image sets the area compared, so both must have the same size for the result to mean
// equality. The match is exact, with no tolerance for anti-aliasing.
bool sameImage(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// The minus goes only when a digit follows it directly and the number read from there is zero, so
// "-.0" and "-" stay as they are. A comma counts as a decimal separator. Reading stops at the
// first character that cannot belong to the number: in "-0.0x1" the later 1 does not count, and
// the sign is dropped.
TEST(StripNegativeZero, DropsTheSignOnlyWhenEveryDigitIsZero)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"-0.00 dB", "0.00 dB"},
        {"-0", "0"},
        {"-0,0", "0,0"},
        {"-0.01", "-0.01"},
        {"-.0", "-.0"},
        {"-", "-"},
        {"-5", "-5"},
        {"0.00 dB", "0.00 dB"},
        {"", ""},
        {"-0.0x1", "0.0x1"},
        {"-00", "00"},
        {"-0.50 dB", "-0.50 dB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvex::ui::stripNegativeZero(c.in), juce::String(c.out)) << c.in;
}

TEST(IOVerticalSlider, GeometryLayoutAndThumbRadius)
{
    const struct
    {
        // Inputs come first: size, then the value for setTrackWidth(). In each row the diameter is
        // 1.5 times the track width and the radius is half the diameter plus 2, so 16 gives 24 and
        // 14, and 0 still gives a radius of 2. The caption band is 60 px, cut to the height when
        // the fader is shorter.
        int w, h, c;
        int band, travelTop, radius, top, travel;
        float diameter;
    } cases[] = {
        {60, 266, 16, 60, 206, 14, 14, 176, 24.0f}, // the editor's faders
        {40, 300, 8, 60, 240, 8, 8, 224, 12.0f},    {30, 100, 0, 60, 40, 2, 2, 36, 0.0f},
        {60, 50, 16, 50, 0, 14, 0, 0, 24.0f}, // all caption, no travel
        {60, 80, 16, 60, 20, 14, 14, 0, 24.0f},
    };
    for (const auto& c : cases)
    {
        IOVerticalSlider fader("OUT");
        fader.setTrackWidth(c.c);
        fader.setBounds(0, 0, c.w, c.h);
        const auto g = fader.geometry();
        EXPECT_EQ(g.captionBand, c.band) << c.h;
        EXPECT_EQ(g.h, c.travelTop) << c.h;
        EXPECT_EQ(g.thumbRadius, c.radius) << c.h;
        EXPECT_EQ(g.top, c.top) << c.h;
        EXPECT_EQ(g.travel, c.travel) << c.h;
        EXPECT_FLOAT_EQ(g.thumbDiameter, c.diameter) << c.h;

        auto& lnf = fader.getLookAndFeel();
        EXPECT_EQ(lnf.getSliderThumbRadius(fader), c.radius);
        const auto layout = lnf.getSliderLayout(fader);
        // The slider area is the thumb centre's run, not the whole component. Its height is kept
        // at 1 or more, so the last two rows, with a travel of 0, still get a non-empty rectangle.
        EXPECT_EQ(layout.sliderBounds,
                  juce::Rectangle<int>(0, c.top, c.w, juce::jmax(1, c.travel)));
        EXPECT_TRUE(layout.textBoxBounds.isEmpty());
    }
}

TEST(IOVerticalSlider, ItsLookAndFeelLeavesOtherSlidersToTheFramework)
{
    IOVerticalSlider::IoInteractionLnf lnf;
    juce::LookAndFeel_V4 framework;
    juce::Slider other(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    for (const auto& size : {juce::Point<int>(10, 100), juce::Point<int>(60, 200)})
    {
        other.setSize(size.x, size.y);
        // The expected radius comes from a stock LookAndFeel_V4 instead of a fixed number, so the
        // check follows whatever the framework computes for a narrow and a wide slider.
        EXPECT_EQ(lnf.getSliderThumbRadius(other), framework.getSliderThumbRadius(other));
        EXPECT_EQ(lnf.getSliderLayout(other).sliderBounds, other.getLocalBounds());
    }
}

TEST(IOVerticalSlider, ConstructionConfiguresTheSlider)
{
    IOVerticalSlider fader("IN");
    EXPECT_EQ(fader.label, "IN");
    EXPECT_EQ(fader.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ(fader.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE(fader.getWantsKeyboardFocus());
    EXPECT_EQ(fader.getMouseDragSensitivity(), 500);
    // The geometry test reaches the custom thumb radius and layout through getLookAndFeel(), which
    // works only because the constructor installs this type on the fader.
    EXPECT_NE(dynamic_cast<IOVerticalSlider::IoInteractionLnf*>(&fader.getLookAndFeel()), nullptr);
    EXPECT_EQ(fader.labelState, LabelState::idle);
    EXPECT_FALSE(fader.showsValue);
}

TEST(IOVerticalSlider, OnlyTheTravelAndThumbTakeClicks)
{
    EditorFader fader;
    // The lowest thumb centre is 190 and the radius 14, so the clickable area ends before y = 204
    // and the caption below it takes no clicks. The loop starts above the component and ends below
    // it to cover both edges.
    for (int y = -2; y < 270; ++y)
        EXPECT_EQ(fader.hitTest(30, y), y >= 0 && y <= 203) << y;
    EXPECT_TRUE(fader.hitTest(0, 100));
    EXPECT_TRUE(fader.hitTest(59, 100));
    EXPECT_FALSE(fader.hitTest(-1, 100));
    EXPECT_FALSE(fader.hitTest(60, 100));
}

TEST(IOVerticalSlider, PlainClickJumpsShiftClickKeepsTheValue)
{
    // Expected values follow 1 - (y - 14) / 176. For y = 58 that is 1 - 44 / 176 = 0.75. Shift
    // rows keep the preset 0.3 wherever the press lands.
    const struct
    {
        float y;
        bool shift;
        double expected;
    } cases[] = {
        {14.0f, false, 1.0},  {190.0f, false, 0.0}, {102.0f, false, 0.5},
        {58.0f, false, 0.75}, {14.0f, true, 0.3},   {190.0f, true, 0.3},
    };
    for (const auto& c : cases)
    {
        EditorFader fader;
        fader.setValue(0.3, juce::dontSendNotification);
        const auto mods = c.shift ? shiftLeftButton : leftButton;
        fader.mouseDown(mouseAt(fader, 30.0f, c.y, mods, {30.0f, c.y}));
        EXPECT_NEAR(fader.getValue(), c.expected, 1e-9) << c.y << " " << c.shift;
        // Shift works by turning snapping off and raising the drag distance from 500 to 4000 px
        // for the full range, which makes movement eight times finer.
        EXPECT_EQ(fader.getSliderSnapsToMousePosition(), !c.shift);
        EXPECT_EQ(fader.getMouseDragSensitivity(), c.shift ? 4000 : 500);
        fader.mouseUp(mouseAt(fader, 30.0f, c.y, mods, {30.0f, c.y}));
        // Releasing the button has to turn snapping back on, or the next plain click after a
        // shift-click would no longer jump to the mouse.
        EXPECT_TRUE(fader.getSliderSnapsToMousePosition());
    }
}

TEST(IOVerticalSlider, ShiftDragMovesFinelyFromTheCurrentValue)
{
    EditorFader fader;
    fader.setValue(0.3, juce::dontSendNotification);
    const juce::Point<float> down(30.0f, 150.0f);
    fader.mouseDown(mouseAt(fader, down.x, down.y, shiftLeftButton, down));
    // The drag goes up from 150 to 110, and up means a larger value: 40 / 4000 of a range of 1
    // adds 0.01 to 0.3. With the plain sensitivity of 500 it would add 0.08.
    fader.mouseDrag(mouseAt(fader, 30.0f, 110.0f, shiftLeftButton, down));
    EXPECT_NEAR(fader.getValue(), 0.31, 1e-9); // 40 px of 4000
    EXPECT_EQ(fader.labelState, LabelState::dragging);
    fader.mouseUp(mouseAt(fader, 30.0f, 110.0f, shiftLeftButton, down));
}

TEST(IOVerticalSlider, CaptionShowsTheValueThenFadesBackToTheLabel)
{
    EditorFader fader;
    fader.mouseDown(mouseAt(fader, 30.0f, 102.0f, leftButton, {30.0f, 102.0f}));
    EXPECT_TRUE(fader.showsValue);
    EXPECT_EQ(fader.labelState, LabelState::dragging);
    // A tick far in the future shows that the dragging state ignores elapsed time; the countdown
    // starts at mouseUp(), which stamps labelStateMs from the millisecond counter.
    fader.tick(juce::Time::getMillisecondCounter() + 100000);
    EXPECT_EQ(fader.labelState, LabelState::dragging); // no fade while held

    const auto before = juce::Time::getMillisecondCounter();
    fader.mouseUp(mouseAt(fader, 30.0f, 102.0f, leftButton, {30.0f, 102.0f}));
    EXPECT_EQ(fader.labelState, LabelState::released);
    EXPECT_GE(fader.labelStateMs, before);
    EXPECT_LE(fader.labelStateMs, juce::Time::getMillisecondCounter());

    // Replaces the real stamp with a round one, so the times below are exact. The value is held
    // for 1500 ms, fades out over 250 ms and the label fades in over 250 ms. At 2625 the fade-out
    // is 125 / 250 done, giving 0.5; at 2800 the fade-in is 50 / 250 done, giving 0.2. The text
    // switches at 2750, where opacity is 0 and the change cannot be seen.
    fader.labelStateMs = 1000;
    const struct
    {
        juce::uint32 now;
        LabelState state;
        float alpha;
        bool showsValue;
    } steps[] = {
        {2499, LabelState::released, 1.0f, true},  {2500, LabelState::fadingOut, 1.0f, true},
        {2625, LabelState::fadingOut, 0.5f, true}, {2750, LabelState::fadingIn, 0.0f, false},
        {2800, LabelState::fadingIn, 0.2f, false}, {3000, LabelState::idle, 1.0f, false},
        {9000, LabelState::idle, 1.0f, false},
    };
    // The steps share one fader and must stay in time order, since each tick carries on from the
    // state the one before it left.
    for (const auto& s : steps)
    {
        fader.tick(s.now);
        EXPECT_EQ(fader.labelState, s.state) << s.now;
        EXPECT_NEAR(fader.labelAlpha, s.alpha, 1e-6) << s.now;
        EXPECT_EQ(fader.showsValue, s.showsValue) << s.now;
    }
}

TEST(IOVerticalSlider, NewDragDuringFadeRestoresTheValueAtFullOpacity)
{
    EditorFader fader;
    fader.showsValue = true;
    fader.labelState = LabelState::fadingOut;
    fader.labelStateMs = 1000;
    // 200 ms into a 250 ms fade leaves an opacity of about 0.2. The assertion after it makes sure
    // there is a partial fade to undo; otherwise the checks on the new drag would prove little.
    fader.tick(1200);
    ASSERT_LT(fader.labelAlpha, 0.5f);
    fader.mouseDrag(mouseAt(fader, 30.0f, 60.0f, leftButton, {30.0f, 60.0f}));
    EXPECT_EQ(fader.labelState, LabelState::dragging);
    EXPECT_FLOAT_EQ(fader.labelAlpha, 1.0f);
    EXPECT_TRUE(fader.showsValue);
}

// The stamp is 10 ms later than the tick. Plain unsigned subtraction would wrap to 4294967286 ms
// and finish any phase at once, so such a difference must count as zero. Each state therefore
// stays put with its starting opacity: 1 for held or fading out, 0 for fading in, even though
// labelAlpha was set to 1 beforehand.
TEST(IOVerticalSlider, StampAfterTheTickCountsAsNoTimeElapsed)
{
    const struct
    {
        LabelState state;
        LabelState after;
        float alpha;
    } cases[] = {
        {LabelState::released, LabelState::released, 1.0f},
        {LabelState::fadingOut, LabelState::fadingOut, 1.0f},
        {LabelState::fadingIn, LabelState::fadingIn, 0.0f},
    };
    for (const auto& c : cases)
    {
        EditorFader fader;
        fader.showsValue = true;
        fader.labelAlpha = 1.0f;
        fader.labelState = c.state;
        fader.labelStateMs = 50000;
        fader.tick(49990);
        EXPECT_EQ(fader.labelState, c.after);
        EXPECT_FLOAT_EQ(fader.labelAlpha, c.alpha);
    }
}

TEST(IOVerticalSlider, PaintsThumbAndShadowsAtTheValue)
{
    // The second range does not start at zero, which shows that position depends on the proportion
    // of the range: 0.5 in -3 to 4 is 3.5 / 7, again the middle at y = 102.
    const struct
    {
        double start, end, value;
        int centreY;
    } cases[] = {
        {0.0, 1.0, 1.0, 14},    {0.0, 1.0, 0.5, 102}, {0.0, 1.0, 0.0, 190},
        {-3.0, 4.0, -3.0, 190}, {-3.0, 4.0, 4.0, 14}, {-3.0, 4.0, 0.5, 102},
    };
    for (const auto& c : cases)
    {
        EditorFader fader;
        fader.setRange(c.start, c.end);
        fader.setValue(c.value, juce::dontSendNotification);
        const auto image = render(fader);

        EXPECT_EQ(image.getPixelAt(30, c.centreY), halvex::ui::palette::white) << c.value;
        // The thumb is 24 px across, so 10 px above its centre is still solid white, while the
        // samples 14 and 15 px away lie outside it and see just the shadows.
        EXPECT_EQ(image.getPixelAt(30, c.centreY - 10), halvex::ui::palette::white) << c.value;
        // The lower shadow lies just below the thumb, far darker than the upper one.
        const auto lower = image.getPixelAt(30, c.centreY + 14);
        EXPECT_GT(lower.getAlpha(), 0x20) << c.value;
        EXPECT_LT(lower.getAlpha(), 0x66) << c.value;
        EXPECT_EQ(lower.getRed(), 0) << c.value;
        // With the thumb at the top, centreY is 14 and the samples above it would fall outside the
        // image, so they are skipped there.
        if (c.centreY > 30)
        {
            const auto upper = image.getPixelAt(30, c.centreY - 15);
            EXPECT_GT(upper.getAlpha(), 0) << c.value;
            EXPECT_LE(upper.getAlpha(), 0x0d) << c.value;
            EXPECT_EQ(image.getPixelAt(30, c.centreY - 25).getAlpha(), 0) << c.value;
        }
        // The thumb covers about x = 18 to 42, so x = 3 must stay fully transparent, which also
        // shows that the shadow does not spread that far sideways.
        EXPECT_EQ(image.getPixelAt(3, c.centreY).getAlpha(), 0) << c.value;
    }
}

TEST(IOVerticalSlider, CaptionTextFollowsStateAndOpacity)
{
    EditorFader fader;
    fader.setValue(1.0, juce::dontSendNotification); // thumb out of the caption's way
    // Returns a fixed text whatever the value, so the pictures below can differ only through
    // showsValue and labelAlpha. The first render still shows the label, as showsValue starts out
    // false.
    fader.textFromValueFunction = [](double)
    {
        return juce::String("-0.00 dB");
    };
    const auto label = render(fader);
    EXPECT_GT(brightPixels(label, 205, 240), 20); // "IN" under the travel
    EXPECT_EQ(brightPixels(label, 240, 266), 0);

    fader.labelAlpha = 0.0f;
    EXPECT_EQ(brightPixels(render(fader), 196, 266), 0);

    fader.labelAlpha = 1.0f;
    fader.showsValue = true;
    const auto value = render(fader);
    EXPECT_FALSE(sameImage(value, label));

    // The value text loses the sign of a negative zero.
    EditorFader plain;
    plain.setValue(1.0, juce::dontSendNotification);
    plain.textFromValueFunction = [](double)
    {
        return juce::String("0.00 dB");
    };
    plain.showsValue = true;
    // Both faders have the same size, value and opacity, so identical pixels mean the same caption
    // was drawn: "-0.00 dB" must have become "0.00 dB".
    EXPECT_TRUE(sameImage(value, render(plain)));
}

// Meter ballistics, stepped by hand.
struct MeterRig
{
    SimpleVUMeter meter;
    float level = 0.0f;
    bool active = true;
    juce::uint32 now = 100000;

    explicit MeterRig(bool withActiveSource = true)
    {
        meter.setVisible(true);
        meter.setSize(16, 176);
        if (withActiveSource)
            meter.setSources([this] { return level; }, [this] { return active; });
        else
            meter.setSources([this] { return level; }, nullptr);
        // Set after setSources(), which resets both fields. Aligning the stamp with the rig's
        // clock makes the first step last exactly the time given, and a quiet count of 0 keeps the
        // shortcut for silence from firing on the first tick.
        meter.lastTickMs = now;
        meter.quietTicks = 0;
    }

    void step(juce::uint32 ms)
    {
        now += ms;
        meter.tick(now);
    }
};

TEST(SimpleVUMeter, IsTransparentToMouseAndFocus)
{
    SimpleVUMeter meter;
    EXPECT_FALSE(meter.isOpaque());
    EXPECT_FALSE(meter.hitTest(0, 0));
    EXPECT_FALSE(meter.hitTest(5, 5));
    bool self = true, children = true;
    meter.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_FALSE(meter.getWantsKeyboardFocus());
    EXPECT_FALSE(meter.getMouseClickGrabsKeyboardFocus());
    EXPECT_NE(meter.lastTickMs, 0u);
    EXPECT_EQ(meter.quietTicks, 3);
    // -1 lies outside the 0 to 1 range of levels, so it cannot be mistaken for a level that has
    // already been painted.
    EXPECT_FLOAT_EQ(meter.lastPainted, -1.0f);
}

TEST(SimpleVUMeter, WithoutSourceOrWhileHiddenNothingMoves)
{
    SimpleVUMeter meter;
    meter.setVisible(true);
    meter.lastTickMs = 5;
    meter.tick(1000);
    // Without a level source tick() leaves even its time stamp alone. A hidden meter with a source
    // behaves differently: it keeps the stamp current but does not move the bar.
    EXPECT_EQ(meter.lastTickMs, 5u);

    MeterRig rig;
    rig.level = 1.0f;
    rig.meter.setVisible(false);
    rig.step(100);
    EXPECT_FLOAT_EQ(rig.meter.shown, 0.0f);
    EXPECT_EQ(rig.meter.lastTickMs, rig.now);
    rig.meter.setVisible(true);
    rig.step(16); // no catch-up for the hidden time
    // 16 ms of rise gives 1 - exp(-0.016 / 0.04), about 0.33. Had the hidden 100 ms been counted
    // too, the bar would reach about 0.94, so the bound of 0.4 tells the two apart.
    EXPECT_LT(rig.meter.shown, 0.4f);
    EXPECT_GT(rig.meter.shown, 0.0f);
}

// Infinity is treated as invalid and becomes 0, while a finite level above 1 is limited to 1. A
// NaN that got into shown would spread through each later smoothing step, hence the extra
// finiteness check.
TEST(SimpleVUMeter, LevelsAreSanitised)
{
    const struct
    {
        float level;
        float target;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {std::numeric_limits<float>::infinity(), 0.0f},
                 {-1.0f, 0.0f},
                 {2.0f, 1.0f},
                 {0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        MeterRig rig;
        rig.level = c.level;
        rig.step(16);
        EXPECT_FLOAT_EQ(rig.meter.target, c.target) << c.level;
        EXPECT_TRUE(std::isfinite(rig.meter.shown));
    }
}

TEST(SimpleVUMeter, RiseIsLimitedToFullScaleIn1Over24Second)
{
    MeterRig rig;
    rig.level = 1.0f;
    float previous = 0.0f;
    for (int ms = 1; ms <= 200; ++ms)
    {
        rig.step(1);
        // In the first 1 ms step the 40 ms smoothing alone would move 1 - exp(-0.025), about
        // 0.0247, so the cap of 24 per second, 0.024 per step, is what decides. Later the
        // remaining distance is smaller and the smoothing takes over.
        EXPECT_LE(rig.meter.shown - previous, 0.024f + 1e-6f) << ms;
        EXPECT_LE(rig.meter.shown, 24.0f * (float)ms * 0.001f + 1e-5f) << ms;
        previous = rig.meter.shown;
    }
    EXPECT_GT(rig.meter.shown, 0.99f);
}

TEST(SimpleVUMeter, ElapsedTimeIsClampedAndNeverNegative)
{
    // A last tick of 0 means there was none, and one 60 Hz frame is assumed instead of the 5000 ms
    // difference. Long gaps count as 0.25 s. A stamp later than now gives no movement, yet it is
    // still replaced by now, so the next tick measures normally.
    const struct
    {
        juce::uint32 last;
        juce::uint32 now;
        float shown;
    } cases[] = {
        {1000, 1016, (float)(1.0 - std::exp(-0.016 / 0.04))},
        {1000, 11000, (float)(1.0 - std::exp(-0.25 / 0.04))},     // clamped to 0.25 s
        {0, 5000, (float)(1.0 - std::exp(-(1.0 / 60.0) / 0.04))}, // no previous tick
        {10000, 9000, 0.0f}, // stamp after now: no time, not 49 days
    };
    for (const auto& c : cases)
    {
        MeterRig rig;
        rig.level = 1.0f;
        rig.meter.lastTickMs = c.last;
        rig.meter.tick(c.now);
        EXPECT_NEAR(rig.meter.shown, c.shown, 1e-5) << c.last << " " << c.now;
        EXPECT_EQ(rig.meter.lastTickMs, c.now);
    }
}

TEST(SimpleVUMeter, HoldsThePeakThenFallsNoFasterThanTheLimit)
{
    MeterRig rig;
    rig.level = 1.0f;
    for (int i = 0; i < 60; ++i)
        rig.step(16);
    const float peak = rig.meter.shown;
    ASSERT_GT(peak, 0.999f);

    // 0.1 s of hold, used up by seven 16 ms ticks.
    rig.level = 0.0f;
    // Six ticks use 96 ms of the 100 ms hold; the seventh uses the last 4 ms and still shows the
    // peak. The fall therefore starts on the eighth tick. The hold works by keeping target at the
    // peak, so shown has nothing to fall towards.
    for (int i = 0; i < 7; ++i)
    {
        rig.step(16);
        EXPECT_FLOAT_EQ(rig.meter.shown, peak) << i;
        EXPECT_FLOAT_EQ(rig.meter.target, peak) << i;
    }
    EXPECT_FLOAT_EQ(rig.meter.holdSeconds, 0.0f);
    rig.step(16);
    EXPECT_LT(rig.meter.shown, peak);

    float previous = peak;
    for (int i = 0; i < 12; ++i) // 0.2 s more after the first fall
    {
        // The fall is capped at 5 per second, or 0.08 per 16 ms tick. The check comes before the
        // step, so the first round measures the fall already made above.
        EXPECT_LE(previous - rig.meter.shown, 5.0f * 0.016f + 1e-6f);
        previous = rig.meter.shown;
        rig.step(16);
    }
    EXPECT_GT(rig.meter.shown, 0.0005f);
}

TEST(SimpleVUMeter, InactiveQuietSignalDropsToZeroOnTheThirdTick)
{
    // A tick counts as quiet when an active source exists, reports false, and the level is at most
    // 0.0005; the last row pins that limit as inclusive. Without an active source the meter
    // follows even tiny levels. Until the third quiet tick target still equals the level, so a
    // short dip does not cut the bar off.
    const struct
    {
        bool hasActiveSource;
        bool active;
        float level;
        int quietAfterThree;
        bool decays;
    } cases[] = {
        {true, false, 0.0004f, 3, true}, {true, false, 0.0006f, 0, false},
        {true, true, 0.0004f, 0, false}, {false, false, 0.0004f, 0, false},
        {true, false, 0.0005f, 3, true},
    };
    for (const auto& c : cases)
    {
        MeterRig rig(c.hasActiveSource);
        rig.active = c.active;
        rig.level = c.level;
        for (int i = 1; i <= 3; ++i)
        {
            rig.step(16);
            EXPECT_EQ(rig.meter.quietTicks, c.quietAfterThree == 3 ? i : 0) << c.level;
            if (i < 3)
            {
                EXPECT_FLOAT_EQ(rig.meter.target, c.level) << c.level;
            }
        }
        EXPECT_EQ(rig.meter.quietTicks, c.quietAfterThree);
        for (int i = 0; i < 200; ++i)
            rig.step(16);
        if (c.decays)
            EXPECT_LT(rig.meter.shown, c.level * 0.1f) << c.level;
        else
            EXPECT_NEAR(rig.meter.shown, c.level, c.level * 0.01f) << c.level;
    }

    // Straight after a source change the count is full: silence shows at once.
    MeterRig fresh;
    fresh.meter.quietTicks = 3;
    fresh.active = false;
    fresh.level = 0.0004f;
    fresh.step(16);
    EXPECT_FLOAT_EQ(fresh.meter.target, 0.0f);
    EXPECT_FLOAT_EQ(fresh.meter.shown, 0.0f);
}

TEST(SimpleVUMeter, RepaintsOnlyOnVisibleChange)
{
    const struct
    {
        float shown;
        float level;
        juce::uint32 dt;
        bool repainted;
    } cases[] = {
        {0.3f, 0.3f, 16, false},
        {0.3f, 0.301f, 250, false}, // moves less than 0.002
        {0.3f, 0.5f, 16, true},
        {0.0006f, 0.0f, 250, true}, // crosses the silence threshold
    };
    for (const auto& c : cases)
    {
        MeterRig rig;
        // An inactive source with a full quiet count lets the level-0 row take the silence path at
        // once. Setting shown and lastPainted to the same value makes any later difference the
        // work of this single tick.
        rig.active = false;
        rig.meter.shown = rig.meter.lastPainted = c.shown;
        rig.meter.quietTicks = 3;
        rig.level = c.level;
        rig.step(c.dt);
        // lastPainted is updated together with a repaint request, so it reveals whether one was
        // made without any painting. In the last row the move is under 0.002, but it passes
        // 0.0005, where the bar has to disappear.
        if (c.repainted)
            EXPECT_FLOAT_EQ(rig.meter.lastPainted, rig.meter.shown) << c.level;
        else
            EXPECT_FLOAT_EQ(rig.meter.lastPainted, c.shown) << c.level;
    }
}

TEST(SimpleVUMeter, SourceChangesRestartTheBallistics)
{
    MeterRig rig;
    rig.level = 0.8f;
    for (int i = 0; i < 10; ++i)
        rig.step(16);
    ASSERT_GT(rig.meter.shown, 0.5f);

    const auto before = juce::Time::getMillisecondCounter();
    rig.meter.setSources([] { return 0.5f; }, nullptr);
    EXPECT_FLOAT_EQ(rig.meter.shown, 0.0f);
    EXPECT_FLOAT_EQ(rig.meter.target, 0.0f);
    EXPECT_FLOAT_EQ(rig.meter.holdSeconds, 0.0f);
    EXPECT_FLOAT_EQ(rig.meter.lastPainted, -1.0f);
    EXPECT_EQ(rig.meter.quietTicks, 3);
    // setSources() stamps the real millisecond counter, not the rig's clock, so the test can only
    // bound it from below.
    EXPECT_GE(rig.meter.lastTickMs, before);
    EXPECT_FALSE(static_cast<bool>(rig.meter.activeSource));

    rig.meter.clearSources();
    EXPECT_FALSE(static_cast<bool>(rig.meter.levelSource));
    EXPECT_EQ(rig.meter.lastTickMs, 0u);
    EXPECT_EQ(rig.meter.quietTicks, 3);
    rig.meter.tick(rig.now + 16);
    EXPECT_FLOAT_EQ(rig.meter.shown, 0.0f);
    // The stamp stays 0 after a tick because clearSources() removed the level source and tick()
    // returns before touching it.
    EXPECT_EQ(rig.meter.lastTickMs, 0u);
}

TEST(SimpleVUMeter, PaintsTheBarWithRedTipAndLevelOpacity)
{
    SimpleVUMeter meter;
    meter.setSize(16, 176);
    const auto panel = halvex::ui::palette::panel;

    meter.shown = 0.0f;
    auto image = render(meter);
    EXPECT_EQ(image.getPixelAt(8, 100), panel);
    EXPECT_EQ(image.getPixelAt(8, 174), panel);
    EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 0xff); // rounded corner

    meter.shown = 0.0004f;
    // A level under the 0.0005 threshold draws no bar, so the picture must match the one for zero
    // exactly.
    EXPECT_TRUE(sameImage(render(meter), image));

    meter.shown = 1.0f;
    image = render(meter);
    const auto tip = image.getPixelAt(8, 4);
    EXPECT_EQ(tip, juce::Colour(0xffc01c2cu));
    EXPECT_EQ(image.getPixelAt(8, 120), juce::Colours::white);
    const auto blend = image.getPixelAt(8, 16); // between the red and white stops
    EXPECT_GT(blend.getGreen(), 0x1c);
    EXPECT_LT(blend.getGreen(), 0xff);

    meter.shown = 0.5f;
    image = render(meter);
    // Works out to 0.18 + 0.41 = 0.59. The bar is white at that opacity over the panel, and the
    // tolerance of 3 below allows for rounding in the blend.
    const float opacity = 0.18f + 0.82f * 2.0f * 0.25f;
    const auto expected = panel.overlaidWith(juce::Colours::white.withAlpha(opacity));
    EXPECT_EQ(image.getPixelAt(8, 80), panel); // above the bar
    // Half of 176 is 88, so 80 lies above the bar and 92 just inside it. Equal red and blue rule
    // out the red tip, whose red is 0xc0 and blue 0x2c.
    for (int y : {92, 130, 170})
    {
        const auto pixel = image.getPixelAt(8, y);
        EXPECT_NEAR(pixel.getRed(), expected.getRed(), 3) << y;
        EXPECT_EQ(pixel.getRed(), pixel.getBlue()) << y; // white, no red tip below the top
    }
}
} // namespace

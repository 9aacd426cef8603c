/*
 * Drives the delay control with made-up mouse and wheel events and hand-picked tick times, then
 * checks its value, its callbacks and its pixels. Most interaction tests go through Owner, whose
 * log puts begins, values and ends in one string, so a single comparison covers both content and
 * order. State passes both ways: the control reads the parameter through the getter and writes it
 * through the change callback. Tests of fading and painting set the control's fields directly,
 * which skips the steps that would normally fill them. Time enters through tick, so pauses and
 * fades are checked without waiting.
 */
#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// A plain press. The Shift and Alt variants below keep the left button flag, because a modifier
// alone would not describe a click.
const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys withShift{juce::ModifierKeys::leftButtonModifier |
                                   juce::ModifierKeys::shiftModifier};
const juce::ModifierKeys withAlt{juce::ModifierKeys::leftButtonModifier |
                                 juce::ModifierKeys::altModifier};

// Builds an event at x = 30, the middle of the 60 pixel wide control. The same point is passed as
// the mouse-down position, so the event's own drag distance is zero. A drag therefore exists only
// as the difference in y between the event given to mouseDown and the one given to mouseDrag.
juce::MouseEvent mouseAt(juce::Component& c, int y, juce::ModifierKeys mods = leftButton)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at(30.0f, (float)y);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            now, at, now, 1, false);
}

// The braces zero the remaining fields, so the smooth and inertial flags stay false unless a test
// sets them.
juce::MouseWheelDetails wheel(float deltaY, bool reversed = false, float deltaX = 0.0f)
{
    juce::MouseWheelDetails w{};
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = reversed;
    return w;
}

// Stands in for the owner: holds the parameter and logs every callback,
// failing as soon as gestures nest or an end comes without a begin.
struct Owner
{
    // The value the getter returns. It is set before the callbacks are installed, since the
    // control reads it during construction of the owner.
    float parameter = 0.0f;
    // Values are logged with three decimals, one more than the 0.01 grid needs, so a value that is
    // off the grid would show up in the string.
    juce::StringArray calls;
    // Stays at 0 or 1 while gestures are paired properly. The begin and end callbacks check it
    // before changing it.
    int openGestures = 0;
    // Last: it goes first, while what its callbacks touch still exists.
    MsDelayForPhaseControl control;

    // With withChange false the change callback stays an empty function while the getter, begin
    // and end are still installed. The lambdas capture this, so an Owner has to stay at one
    // address for as long as its control lives.
    explicit Owner(float initial = 0.0f, bool withChange = true) : parameter(initial)
    {
        control.setSize(60, 32);
        std::function<void(float)> change;
        if (withChange)
            change = [this](float v)
            {
                parameter = v;
                calls.add(juce::String(v, 3));
            };
        // The order is getter, change, begin, end. The last two have the same signature, so
        // swapping them would compile and only show up as failed gesture checks.
        control.setCallbacks([this] { return parameter; }, std::move(change),
                             [this]
                             {
                                 EXPECT_EQ(openGestures, 0) << "second gesture opened";
                                 ++openGestures;
                                 calls.add("begin");
                             },
                             [this]
                             {
                                 EXPECT_EQ(openGestures, 1) << "gesture ended without a begin";
                                 --openGestures;
                                 calls.add("end");
                             });
    }

    juce::String log() const { return calls.joinIntoString(" "); }

    // Wheel notches land at the real counter; ticks are placed relative to it.
    void notch(float deltaY, juce::ModifierKeys mods = {})
    {
        control.mouseWheelMove(mouseAt(control, 16, mods), wheel(deltaY));
    }
};

// Calls paint directly on an image cleared to transparent. Pixels the control leaves unpainted
// keep alpha 0, which the corner check in the painting test relies on.
juce::Image render(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    c.paint(g);
    return image;
}

// Covers clamping to 0 to 6 ms and rounding to the nearest 0.01. For example, 7.5 clamps to 6,
// 1.234 goes down to 1.23 and 1.235 goes up to 1.24. NaN has no nearest step and becomes 0, while
// the infinities go to the matching end of the range.
TEST(MsDelayForPhaseControl, ConstrainsToTheParameterGrid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float in;
        float out;
    } cases[] = {{-1.0f, 0.0f},   {nan, 0.0f},  {7.5f, 6.0f}, {1.234f, 1.23f},
                 {1.235f, 1.24f}, {inf, 6.0f},  {-inf, 0.0f}, {0.004f, 0.0f},
                 {0.005f, 0.01f}, {6.0f, 6.0f}, {2.5f, 2.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MsDelayForPhaseControl::constrainDelayMs(c.in), c.out) << c.in;
    // Negative zero compares equal to zero, so the table above could not tell them apart. Only the
    // sign bit shows that it has been removed.
    EXPECT_FALSE(std::signbit(MsDelayForPhaseControl::constrainDelayMs(-0.0f)));
}

// The hit area is the full rectangle with exclusive right and bottom edges: x = 59 is inside, x =
// 60 is not. It includes the corner at (0, 0), although painting leaves that pixel transparent.
TEST(MsDelayForPhaseControl, ConstructionAndHitTest)
{
    MsDelayForPhaseControl control;
    EXPECT_FALSE(control.isOpaque());
    EXPECT_FALSE(control.getWantsKeyboardFocus());
    EXPECT_FALSE(control.getMouseClickGrabsKeyboardFocus());
    control.setSize(60, 32);
    EXPECT_TRUE(control.hitTest(0, 0));
    EXPECT_TRUE(control.hitTest(59, 31));
    EXPECT_FALSE(control.hitTest(60, 10));
    EXPECT_FALSE(control.hitTest(10, -1));
}

// Installing the callbacks already brings the parameter into the control, rounded from 1.234 to
// 1.23, without reporting a change. The comparison that decides whether to report is made after
// rounding and clamping, and the callback receives the constrained value. No begin or end
// surrounds a value set this way.
TEST(MsDelayForPhaseControl, SetValueReportsOnlyRealChanges)
{
    Owner owner(1.234f);
    EXPECT_FLOAT_EQ(owner.control.valueMs, 1.23f);
    EXPECT_TRUE(owner.calls.isEmpty());

    owner.control.setValueMs(1.2301f); // the same grid step
    EXPECT_TRUE(owner.calls.isEmpty());
    owner.control.setValueMs(9.0f);
    EXPECT_FLOAT_EQ(owner.control.valueMs, 6.0f);
    EXPECT_EQ(owner.log(), "6.000");
}

// A normal drag covers the 6 ms range in 750 pixels, which is 0.008 ms per pixel, so 75 pixels up
// from 1.0 add 0.6 and give 1.6. With Shift the same 75 pixels add only 0.08. Downward travel
// works alike: 200 pixels from 0.5 would reach -1.1 and stops at 0.
TEST(MsDelayForPhaseControl, VerticalDragMapsPixelsToMilliseconds)
{
    const struct
    {
        float start;
        juce::ModifierKeys downMods;
        int dy; // upward
        float expected;
    } cases[] = {
        {1.0f, leftButton, 75, 1.6f},  {1.0f, withShift, 75, 1.08f},
        {1.0f, leftButton, -50, 0.6f}, {0.5f, leftButton, -200, 0.0f},
        {5.0f, leftButton, 750, 6.0f}, {0.0f, leftButton, 750, 6.0f},
    };
    for (const auto& c : cases)
    {
        Owner owner(c.start);
        owner.control.mouseDown(mouseAt(owner.control, 100, c.downMods));
        EXPECT_TRUE(owner.control.dragging);
        // The press opens the gesture but reports no value yet. The first value comes from the
        // drag or the release.
        EXPECT_EQ(owner.log(), "begin");
        // The extent is fixed at mouse-down: Shift during the drag changes nothing.
        const juce::ModifierKeys flipped(c.downMods.getRawFlags() ^
                                         juce::ModifierKeys::shiftModifier);
        owner.control.mouseDrag(mouseAt(owner.control, 100 - c.dy, flipped));
        EXPECT_FLOAT_EQ(owner.control.valueMs, c.expected) << c.start << " " << c.dy;
        owner.control.mouseUp(mouseAt(owner.control, 100 - c.dy));
        EXPECT_FALSE(owner.control.dragging);
        const auto value = juce::String(c.expected, 3);
        const auto changed = std::abs(c.expected - c.start) > 1e-6f;
        // The release reports the final value once more before the end, whether or not the drag
        // has already reported it. For the first row the log is "begin 1.600 1.600 end".
        EXPECT_EQ(owner.log(), "begin " + (changed ? value + " " : juce::String()) + value + " end")
            << c.start << " " << c.dy;
        EXPECT_FLOAT_EQ(owner.parameter, c.expected);
    }
}

// The reset is complete within mouseDown: begin, zero and end are sent before it returns, and no
// drag is left open. At zero there is nothing to reset, so not even an empty gesture is sent.
TEST(MsDelayForPhaseControl, AltClickResetsAsItsOwnGesture)
{
    const struct
    {
        float start;
        bool withChange;
        const char* log;
        float valueAfter;
    } cases[] = {
        {2.5f, true, "begin 0.000 end", 0.0f},
        {0.0f, true, "", 0.0f},
        {2.5f, false, "", 2.5f}, // no way to set the value: nothing happens
    };
    for (const auto& c : cases)
    {
        Owner owner(c.start, c.withChange);
        owner.control.mouseDown(mouseAt(owner.control, 10, withAlt));
        EXPECT_FALSE(owner.control.dragging);
        EXPECT_EQ(owner.log(), c.log) << c.start;
        EXPECT_FLOAT_EQ(owner.control.valueMs, c.valueAfter);

        // Ten pixels up would add 0.08 ms to a real drag. After an Alt-click the movement and the
        // release must leave the log as it was.
        owner.control.mouseDrag(mouseAt(owner.control, 0));
        owner.control.mouseUp(mouseAt(owner.control, 0)); // no drag to finish
        EXPECT_EQ(owner.log(), c.log) << c.start;
    }
}

// Unlike the Alt-click, a double-click at zero still sends a begin and an end, with no value
// between them. Without a change callback it sends nothing, so the host sees no gesture that could
// not alter the value.
TEST(MsDelayForPhaseControl, DoubleClickResetsToZero)
{
    const struct
    {
        float start;
        bool withChange;
        const char* log;
    } cases[] = {
        {3.0f, true, "begin 0.000 end"},
        {0.0f, true, "begin end"},
        {3.0f, false, ""},
    };
    for (const auto& c : cases)
    {
        Owner owner(c.start, c.withChange);
        owner.control.mouseDoubleClick(mouseAt(owner.control, 10));
        EXPECT_EQ(owner.log(), c.log) << c.start;
    }
}

// Each plain click reports the unchanged 1.500 on release, so the two clicks form complete
// gestures before the reset opens a third. If a click left its gesture open, the next begin would
// fail in Owner.
TEST(MsDelayForPhaseControl, DoubleClickSequencePairsEveryGesture)
{
    // The framework sends down, up, down, up and then the double-click.
    Owner owner(1.5f);
    auto& control = owner.control;
    for (int i = 0; i < 2; ++i)
    {
        control.mouseDown(mouseAt(control, 10));
        control.mouseUp(mouseAt(control, 10));
    }
    control.mouseDoubleClick(mouseAt(control, 10));
    EXPECT_EQ(owner.log(), "begin 1.500 end begin 1.500 end begin 0.000 end");
    EXPECT_EQ(owner.openGestures, 0);
}

// Only the direction of a wheel event counts, not its size: ten events move the value by 10 x
// 0.01, from 1.00 to 1.10 or 0.90. A reversed wheel flips the sign. With Shift held, ten events
// leave the value at 1.00 and report no change, yet they still open a gesture.
TEST(MsDelayForPhaseControl, WheelStepsOneGridStepPerEvent)
{
    const struct
    {
        float deltaY, deltaX;
        bool reversed;
        juce::ModifierKeys mods;
        float expected; // after ten events from 1.00 ms
        bool moves;
    } cases[] = {
        {0.1f, 0.0f, false, {}, 1.1f, true},
        {5.0f, 0.0f, false, {}, 1.1f, true}, // any delta is one step
        {-0.1f, 0.0f, false, {}, 0.9f, true},
        {-0.1f, 0.0f, true, {}, 1.1f, true},
        {0.0f, -1.0f, false, {}, 1.1f, true}, // horizontal only counts as up
        {0.1f, 0.0f, false, juce::ModifierKeys(juce::ModifierKeys::shiftModifier), 1.0f, false},
    };
    for (const auto& c : cases)
    {
        Owner owner(1.0f);
        for (int i = 0; i < 10; ++i)
            owner.control.mouseWheelMove(mouseAt(owner.control, 16, c.mods),
                                         wheel(c.deltaY, c.reversed, c.deltaX));
        // Ten additions of 0.01 in float may leave a tiny error, hence the tolerance. The gesture
        // is still open because no tick has run to notice a pause.
        EXPECT_NEAR(owner.control.valueMs, c.expected, 1e-5) << c.deltaY << " " << c.reversed;
        EXPECT_TRUE(owner.control.wheelGestureOpen);
        EXPECT_EQ(owner.calls[0], "begin");
        EXPECT_EQ(owner.calls.size(), c.moves ? 11 : 1); // one begin, then the changes
    }

    // Starting on the lower limit, ten upward notches must each count, giving 0.10.
    Owner fromZero;
    for (int i = 0; i < 10; ++i)
        fromZero.notch(1.0f);
    EXPECT_FLOAT_EQ(fromZero.control.valueMs, 0.1f);

    // The extent is chosen when the gesture opens.
    Owner fine(1.0f);
    // The first notch opens the gesture with Shift, and the nine plain notches that follow inherit
    // its fine extent. Were the modifier read at each notch, they would bring the value to 1.09.
    fine.notch(1.0f, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    for (int i = 0; i < 9; ++i)
        fine.notch(1.0f);
    EXPECT_FLOAT_EQ(fine.control.valueMs, 1.0f);
}

// A wheel has no release event, so tick ends the gesture once more than 250 ms have passed since
// the latest notch. Exactly 250 ms still keeps it open and 251 ms closes it. Each notch renews the
// stamp, which is why both notches share one begin and one end.
TEST(MsDelayForPhaseControl, WheelGestureEndsAfterAnIdlePause)
{
    Owner owner(1.0f);
    auto& control = owner.control;
    owner.notch(1.0f);
    const auto first = control.lastWheelMs;
    control.tick(first + 200);
    EXPECT_TRUE(control.wheelGestureOpen);

    owner.notch(1.0f); // another notch inside the pause keeps the one gesture
    const auto second = control.lastWheelMs;
    // Both notches may land in the same millisecond, so equal stamps are allowed.
    EXPECT_GE(second, first);
    control.tick(second + 250);
    EXPECT_TRUE(control.wheelGestureOpen);
    control.tick(second + 251);
    EXPECT_FALSE(control.wheelGestureOpen);
    EXPECT_EQ(owner.log(), "begin 1.010 1.020 end");

    // A stamp taken after the tick's time is no pause at all.
    owner.notch(1.0f);
    // Subtracted as unsigned 32-bit times, a stamp 1000 ms ahead would wrap round to more than
    // four billion and look like a very long pause, closing the gesture at once.
    control.tick(control.lastWheelMs - 1000);
    EXPECT_TRUE(control.wheelGestureOpen);
}

// Both endOpenGesture and the destructor must send exactly one end for an open gesture, and none
// when nothing is open. Ending this way does not repeat the value as a release does: the drag logs
// 1.600 once, not twice.
TEST(MsDelayForPhaseControl, TeardownEndsAnOpenDragOrWheelGestureOnce)
{
    enum class Open
    {
        nothing,
        drag,
        wheel
    };
    struct Case
    {
        Open open;
        bool byDestruction;
        const char* log;
    };
    const Case cases[] = {
        {Open::nothing, false, ""},
        {Open::nothing, true, ""},
        {Open::drag, false, "begin 1.600 end"},
        {Open::drag, true, "begin 1.600 end"},
        {Open::wheel, false, "begin 1.010 end"},
        {Open::wheel, true, "begin 1.010 end"},
    };
    for (const auto& c : cases)
    {
        // Held by pointer so the destructor can run in the middle of the case, before the log is
        // compared. The control reference dangles after the reset and is not used past it.
        auto owner = std::make_unique<Owner>(1.0f);
        auto& control = owner->control;
        if (c.open == Open::drag)
        {
            control.mouseDown(mouseAt(control, 100));
            control.mouseDrag(mouseAt(control, 25));
        }
        else if (c.open == Open::wheel)
            owner->notch(1.0f);

        juce::StringArray log;
        if (c.byDestruction)
        {
            // The callbacks of a dying owner: what they log must outlive it.
            control.onGestureEnd = [&log]
            {
                log.add("end");
            };
            // Copied after the callback has been replaced and before the owner goes, so the end
            // sent by the destructor is appended behind the calls already made.
            log = owner->calls;
            owner.reset();
        }
        else
        {
            // The second call finds nothing open and has to be silent. Another end would fail the
            // count in Owner.
            control.endOpenGesture();
            control.endOpenGesture();
            EXPECT_FALSE(control.dragging);
            EXPECT_FALSE(control.wheelGestureOpen);
            // A release after the end reports nothing more.
            control.mouseUp(mouseAt(control, 25));
            EXPECT_EQ(owner->openGestures, 0);
            log = owner->calls;
        }
        EXPECT_EQ(log.joinIntoString(" "), c.log) << (int)c.open << c.byDestruction;
    }
}

// The press has to end the wheel gesture before it begins its own, otherwise Owner would see two
// open at once. The click then repeats the wheel's 1.010 on release, as a click without movement
// does.
TEST(MsDelayForPhaseControl, MouseDownClosesTheWheelGestureFirst)
{
    Owner owner(1.0f);
    owner.notch(1.0f);
    owner.control.mouseDown(mouseAt(owner.control, 10));
    EXPECT_FALSE(owner.control.wheelGestureOpen);
    owner.control.mouseUp(mouseAt(owner.control, 10));
    EXPECT_EQ(owner.log(), "begin 1.010 end begin 1.010 end");
}

// While a drag is open, wheel events are ignored entirely: the value stays at 1.6 and nothing is
// logged. The late tick checks that they also left no wheel gesture behind that would send a
// second end.
TEST(MsDelayForPhaseControl, WheelDuringDragOpensNoSecondGesture)
{
    Owner owner(1.0f);
    auto& control = owner.control;
    control.mouseDown(mouseAt(control, 100));
    control.mouseDrag(mouseAt(control, 25));
    owner.notch(1.0f);
    owner.notch(-1.0f, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE(control.wheelGestureOpen);
    EXPECT_FLOAT_EQ(control.valueMs, 1.6f);
    control.mouseUp(mouseAt(control, 25));
    control.tick(control.lastWheelMs + 1000);
    EXPECT_EQ(owner.log(), "begin 1.600 1.600 end");
    EXPECT_EQ(owner.openGestures, 0);
}

// Outside gestures, tick rereads the parameter once at least 33 ms have passed since lastSyncMs:
// 32 ms after 1000 still shows 1.0, 33 ms shows 2.0. The tick at 1040 comes only 7 ms after that
// read, so 3.0 is not seen. At 900 the stamp lies ahead of the tick, and 4.0 has to wait as well.
TEST(MsDelayForPhaseControl, FollowsTheParameterBetweenUserActions)
{
    Owner owner(1.0f);
    auto& control = owner.control;
    control.lastSyncMs = 1000;
    owner.parameter = 2.0f;

    const struct
    {
        juce::uint32 now;
        float shown;
    } steps[] = {{1032, 1.0f}, {1033, 2.0f}, {1040, 2.0f}, {900, 2.0f}};
    for (const auto& s : steps)
    {
        if (s.now == 1040)
            owner.parameter = 3.0f; // too soon after the last read
        if (s.now == 900)
            owner.parameter = 4.0f; // stamp after now: no time has passed
        control.tick(s.now);
        EXPECT_FLOAT_EQ(control.valueMs, s.shown) << s.now;
    }
    EXPECT_TRUE(owner.calls.isEmpty()); // following never writes back

    // Not while a drag or a wheel gesture is open.
    control.mouseDown(mouseAt(control, 10));
    owner.parameter = 5.0f;
    // Long past the sync interval, so only the open drag can be what keeps 5.0 out. The release
    // then writes 4.0 back over it, and the notch steps on from there to 4.01.
    control.tick(100000);
    EXPECT_FLOAT_EQ(control.valueMs, 4.0f); // picked up at mouse-down
    control.mouseUp(mouseAt(control, 10));
    owner.notch(1.0f);
    owner.parameter = 0.5f;
    // The 100 ms stay below the 250 ms pause, so the wheel gesture is still open and 0.5 is not
    // taken over.
    control.tick(control.lastWheelMs + 100);
    EXPECT_NEAR(control.valueMs, 4.01f, 1e-5);
}

// The fade lasts 250 ms and follows 3t² - 2t³. At 1050 t is 0.2, giving 0.12 - 0.016 = 0.104; at
// 1200 t is 0.8, giving 0.896. The start stamp is overwritten after mouseEnter so that these times
// are exact. At 1250 the amount reaches 1 and the animation stops.
TEST(MsDelayForPhaseControl, HoverFadesWithSmoothstep)
{
    MsDelayForPhaseControl control;
    control.mouseEnter(mouseAt(control, 10));
    EXPECT_TRUE(control.hovered);
    EXPECT_TRUE(control.hoverAnimating);
    control.hoverStartMs = 1000;

    const struct
    {
        juce::uint32 now;
        float amount;
        bool animating;
    } steps[] = {
        {900, 0.0f, true}, // stamp after now: the fade has not started
        {1000, 0.0f, true},   {1050, 0.104f, true}, {1125, 0.5f, true},
        {1200, 0.896f, true}, {1250, 1.0f, false},  {1400, 1.0f, false},
    };
    for (const auto& s : steps)
    {
        control.tick(s.now);
        EXPECT_NEAR(control.hoverAmount, s.amount, 1e-5) << s.now;
        EXPECT_EQ(control.hoverAnimating, s.animating) << s.now;
    }

    // Leaving mid-fade starts from the current amount.
    control.hoverStartMs = 2000;
    control.hoverFrom = 1.0f;
    control.hoverTo = 0.0f;
    control.hoverAnimating = true;
    control.tick(2125);
    control.mouseExit(mouseAt(control, 10));
    EXPECT_FALSE(control.hovered);
    EXPECT_FLOAT_EQ(control.hoverFrom, 0.5f);
    EXPECT_FLOAT_EQ(control.hoverTo, 0.0f);
}

// The fill depends on three things. A drag gives the surface colour whatever the value is;
// otherwise zero blends from panel to surface with hover, and other values blend from light to
// white. The fields are set directly, so paint itself has to round 0.004 to zero and limit a hover
// amount of 3 to 1.
TEST(MsDelayForPhaseControl, PaintsDarkAtZeroAndLightOtherwise)
{
    namespace palette = halvex::ui::palette;
    const struct
    {
        float value;
        float hover;
        bool dragging;
        juce::Colour fill;
        juce::Colour text;
    } cases[] = {
        {0.0f, 0.0f, false, palette::panel, palette::white},
        {6.0f, 0.0f, false, palette::light, palette::black},
        {0.0f, 1.0f, false, palette::surface, palette::white},
        {1.25f, 1.0f, false, palette::white, palette::black},
        {1.25f, 0.5f, false, palette::light.interpolatedWith(palette::white, 0.5f), palette::black},
        {1.25f, 0.0f, true, palette::surface, palette::white},
        {0.004f, 3.0f, false, palette::surface, palette::white}, // rounds to zero; hover clamped
    };
    for (const auto& c : cases)
    {
        MsDelayForPhaseControl control;
        control.setSize(60, 32);
        control.valueMs = c.value;
        control.hoverAmount = c.hover;
        control.dragging = c.dragging;
        const auto image = render(control);

        // Both points lie near an edge, outside the area searched for text below, so they show the
        // bare fill.
        EXPECT_EQ(image.getPixelAt(2, 16), c.fill) << c.value << " " << c.hover;
        EXPECT_EQ(image.getPixelAt(30, 2), c.fill) << c.value;
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << c.value; // pill ends

        // The pixel furthest from the fill belongs to the text, in the text colour.
        juce::Colour strongest = c.fill;
        // Glyph edges blend with the fill, so no pixel is sure to have the exact text colour. The
        // most contrasting pixel is taken instead: a distance above 0.4 shows that text was drawn,
        // and the 0.3 tolerance allows for thin strokes.
        float distance = 0.0f;
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 52; ++x)
            {
                const auto p = image.getPixelAt(x, y);
                const float d = std::abs(p.getBrightness() - c.fill.getBrightness());
                if (d > distance)
                {
                    distance = d;
                    strongest = p;
                }
            }
        EXPECT_GT(distance, 0.4f) << c.value;
        EXPECT_LT(std::abs(strongest.getBrightness() - c.text.getBrightness()), 0.3f) << c.value;
    }
}

// Compares pictures instead of reading the text. 1.2549 and 1.25 both print as 1.25 and must match
// exactly, while 1.26 must differ, which shows that the comparison can detect a changed digit.
// Negative zero must not bring a minus sign with it.
TEST(MsDelayForPhaseControl, TextShowsTwoDecimalsAndTheUnit)
{
    // Equal values draw equal pixels; the drawn text is the value's two-decimal form.
    auto renderValue = [](float v)
    {
        MsDelayForPhaseControl control;
        control.setSize(60, 32);
        control.valueMs = v;
        return render(control);
    };
    auto same = [](const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(renderValue(1.2549f), renderValue(1.25f)));
    EXPECT_FALSE(same(renderValue(1.26f), renderValue(1.25f)));
    EXPECT_TRUE(same(renderValue(-0.0f), renderValue(0.0f)));
}
} // namespace

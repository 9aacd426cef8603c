/*
 * Checks how knobs respond to dragging and how two looks draw them. InteractiveSlider is fed mouse
 * events made by hand, where value change is travel from the press point divided by a sensitivity
 * that depends on Shift. The looks are tested mostly by calling drawRotarySlider on a transparent
 * canvas and probing single pixels, with expected positions worked out from the area, the
 * proportion and the angle range. Some tests attach a look to a real knob and paint that, which
 * covers the path from value to picture; they detach the look again before it goes away.
 */
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/HalvexWhiteSmallKnobVectorLNF.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/VunkLookAndFeel.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys leftButtonWithShift{juce::ModifierKeys::leftButtonModifier |
                                             juce::ModifierKeys::shiftModifier};

// The press point is passed separately from the current position, since a drag event needs both.
// The last argument marks the event as dragged once the two differ.
juce::MouseEvent mouseAt(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods,
                         juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), at, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &c, &c, now, downAt, now, 1, at != downAt);
}

// A knob as the editor sets it up: rotary, dragged vertically, 0..1.
struct KnobFixture
{
    KnobFixture()
    {
        // With this style only vertical movement counts, and the range 0 to 1 makes the value
        // equal to the fraction of full travel. Expected values can be read directly as pixels /
        // sensitivity.
        knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob.setRange(0.0, 1.0);
        knob.setValue(0.0, juce::dontSendNotification);
        knob.setBounds(0, 0, 80, 80);
    }

    void press(juce::ModifierKeys mods = leftButton)
    {
        // Must come before dragUp, because the slider records its start value and start position
        // here and measures later drags from them.
        knob.mouseDown(mouseAt(knob, downAt, mods, downAt));
    }

    // Moves the mouse `up` pixels above the mouse-down point.
    void dragUp(float up, juce::ModifierKeys mods = leftButton)
    {
        // The sign is flipped because y grows downwards. Travel is absolute from the press point,
        // so dragUp(100) called twice leaves the knob at 100 px, not 200.
        knob.mouseDrag(mouseAt(knob, downAt.translated(0.0f, -up), mods, downAt));
    }

    InteractiveSlider knob;
    // The centre of the 80 x 80 knob. Drags may run far outside its bounds.
    const juce::Point<float> downAt{40.0f, 40.0f};
};

// Images of different size are unequal at once, which also keeps the pixel loop within both.
// Pixels must match exactly, alpha included.
bool imagesEqual(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Plain mean of the three channels, from 0 to 255, with alpha ignored.
int brightness(juce::Colour c)
{
    return (c.getRed() + c.getGreen() + c.getBlue()) / 3;
}

//==============================================================================
TEST(InteractiveSlider, ShowsNoTextOfItsOwn)
{
    InteractiveSlider knob;
    EXPECT_EQ(knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE(knob.isTextBoxEditable());
    EXPECT_EQ(knob.getTextBoxWidth(), 0);
    EXPECT_EQ(knob.getTextBoxHeight(), 0);
}

// The full range takes 500 px, or 4000 px with Shift held, so 250 px gives 0.5 and 1000 px with
// Shift gives 0.25. Travel beyond the range is clamped: 900 px would be 1.8 and ends at 1.
TEST(InteractiveSlider, MouseTravelForTheWholeRange)
{
    const struct
    {
        bool shift;
        float up;
        double expected;
    } cases[] = {
        {false, 500.0f, 1.0}, {false, 250.0f, 0.5},  {false, 50.0f, 0.1},   {false, 900.0f, 1.0},
        {true, 4000.0f, 1.0}, {true, 1000.0f, 0.25}, {true, 500.0f, 0.125},
    };
    for (const auto& c : cases)
    {
        KnobFixture f;
        const auto mods = c.shift ? leftButtonWithShift : leftButton;
        f.press(mods);
        f.dragUp(c.up, mods);
        EXPECT_NEAR(f.knob.getValue(), c.expected, 1e-9) << c.shift << " " << c.up;
        // The sensitivity is read after the drag, so it reflects the modifiers of the last event.
        EXPECT_EQ(f.knob.getMouseDragSensitivity(), c.shift ? 4000 : 500);
    }
}

TEST(InteractiveSlider, ShiftDuringADragRescalesItAtOnce)
{
    KnobFixture f;
    // Set before the press so that 0.5 becomes the start value of the whole drag.
    f.knob.setValue(0.5, juce::dontSendNotification);
    f.press();
    // Upwards by 100 of 500 px adds 0.2 to the start value.
    f.dragUp(100.0f);
    EXPECT_NEAR(f.knob.getValue(), 0.7, 1e-9);
    // Travel counts from the mouse-down point, so the same 100 px now mean
    // 100 / 4000 of the range.
    f.dragUp(100.0f, leftButtonWithShift);
    EXPECT_NEAR(f.knob.getValue(), 0.525, 1e-9);
    // Downwards with Shift takes off 200 / 4000 = 0.05 from the start value 0.5, not from the
    // 0.525 just reached.
    f.dragUp(-200.0f, leftButtonWithShift);
    EXPECT_NEAR(f.knob.getValue(), 0.45, 1e-9);
    // Releasing Shift in mid-drag rescales the same travel the other way: 200 / 500 = 0.4 comes
    // off 0.5.
    f.dragUp(-200.0f);
    EXPECT_NEAR(f.knob.getValue(), 0.1, 1e-9);
}

TEST(InteractiveSlider, DoubleClickReturnsToItsDefaultOnlyWhileEnabled)
{
    KnobFixture f;
    f.knob.setDoubleClickReturnValue(true, 0.3);
    f.knob.setValue(0.9, juce::dontSendNotification);

    // While disabled, neither the double click nor the drag may move the knob. A working drag of
    // 250 px would have pushed 0.9 up to the limit of 1.
    f.knob.setEnabled(false);
    f.knob.mouseDoubleClick(mouseAt(f.knob, f.downAt, leftButton, f.downAt));
    EXPECT_DOUBLE_EQ(f.knob.getValue(), 0.9);
    f.press();
    f.dragUp(250.0f);
    EXPECT_DOUBLE_EQ(f.knob.getValue(), 0.9);

    // The same double click now has to work, which shows that the disabled state blocked it
    // earlier and not a badly built event.
    f.knob.setEnabled(true);
    f.knob.mouseDoubleClick(mouseAt(f.knob, f.downAt, leftButton, f.downAt));
    EXPECT_DOUBLE_EQ(f.knob.getValue(), 0.3);
}

TEST(InteractiveSlider, AKnobUnderTheEditorsLookShowsItsValue)
{
    VunkLookAndFeel lookAndFeel;
    KnobFixture f;
    f.knob.setLookAndFeel(&lookAndFeel);
    // The value maps onto 5 radians centred on straight up, so 0.1 lies at -2.0 and 0.9 at 2.0,
    // far enough apart to give different pictures.
    f.knob.setRotaryParameters(-2.5f, 2.5f, true);

    const auto paintAt = [&f](double value)
    {
        f.knob.setValue(value, juce::dontSendNotification);
        auto canvas = blankCanvas(80, 80);
        juce::Graphics g(canvas);
        f.knob.paintEntireComponent(g, true);
        return canvas;
    };
    // Painting 0.1 again after 0.9 must give the same pixels as before, so the picture depends on
    // the value and not on what was painted earlier.
    const auto low = paintAt(0.1), high = paintAt(0.9), lowAgain = paintAt(0.1);
    f.knob.setLookAndFeel(nullptr);

    EXPECT_FALSE(isBlank(low));
    EXPECT_FALSE(imagesEqual(low, high));
    EXPECT_TRUE(imagesEqual(low, lowAgain));
    // A drag turns the knob: pressing and moving up paints it further round.
    f.knob.setLookAndFeel(&lookAndFeel);
    // Goes back to the value of the low picture. The drag adds 100 / 500 = 0.2, so any difference
    // from that picture comes from the turn.
    f.knob.setValue(0.1, juce::dontSendNotification);
    f.press();
    f.dragUp(100.0f);
    auto dragged = blankCanvas(80, 80);
    {
        juce::Graphics g(dragged);
        f.knob.paintEntireComponent(g, true);
    }
    f.knob.setLookAndFeel(nullptr);
    EXPECT_GT(f.knob.getValue(), 0.1);
    EXPECT_FALSE(imagesEqual(dragged, low));
}

//==============================================================================
TEST(VunkLookAndFeel, EmbeddedKnobPointsToTwelveOClock)
{
    // The image is 121 px square, so pixel (60, 60) is its exact centre. The pointer probe and the
    // three dark probes lie 48 or 49 px from it, one in each main direction. The drawing code
    // relies on this: angle 0 means an unturned image.
    VunkLookAndFeel lookAndFeel;
    const auto& image = lookAndFeel.knobImage;
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 121);
    EXPECT_EQ(image.getHeight(), 121);
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(60, 60).getAlpha(), 255);

    // The pointer is light above the centre and nowhere else at that radius.
    EXPECT_GT(brightness(image.getPixelAt(60, 12)), 200);
    for (const auto& p :
         {juce::Point<int>(109, 60), juce::Point<int>(60, 109), juce::Point<int>(12, 60)})
        EXPECT_LT(brightness(image.getPixelAt(p.x, p.y)), 120) << p.toString();
}

TEST(VunkLookAndFeel, ImageIsScaledUniformlyAndCentred)
{
    // The scale is the shorter side divided by 121 and the spare length is split evenly. For 80 x
    // 60 at (5, 7) the knob is 60 px wide, with (80 - 60) / 2 = 10 px free, so it starts at x =
    // 15.
    const struct
    {
        int x, y, w, h;
        juce::Rectangle<int> covered;
    } cases[] = {
        {5, 7, 80, 80, {5, 7, 80, 80}},   // 80/121
        {5, 7, 80, 60, {15, 7, 60, 60}},  // 60/121, 10 px free left and right
        {0, 0, 50, 100, {0, 25, 50, 50}}, // 50/121, 25 px free above and below
    };
    for (const auto& c : cases)
    {
        VunkLookAndFeel lookAndFeel;
        // A fully opaque white square replaces the knob picture, so the edges of the covered area
        // are sharp. All angles are zero below, which keeps the square upright.
        lookAndFeel.knobImage = solidImage(121, 121, juce::Colours::white);
        juce::Slider slider;
        auto canvas = blankCanvas(120, 120);
        {
            juce::Graphics g(canvas);
            lookAndFeel.drawRotarySlider(g, c.x, c.y, c.w, c.h, 0.0f, 0.0f, 0.0f, slider);
        }
        const auto r = c.covered;
        const auto alphaAt = [&](int x, int y)
        {
            return canvas.getPixelAt(x, y).getAlpha();
        };
        SCOPED_TRACE(r.toString());
        // Probes stay 2 or 3 px away from the edges, where scaling may leave partly transparent
        // pixels. getRight and getBottom are exclusive, so subtracting 3 lands on the third pixel
        // from the end.
        EXPECT_EQ(alphaAt(r.getX() + 2, r.getCentreY()), 255);
        EXPECT_EQ(alphaAt(r.getRight() - 3, r.getCentreY()), 255);
        EXPECT_EQ(alphaAt(r.getCentreX(), r.getY() + 2), 255);
        EXPECT_EQ(alphaAt(r.getCentreX(), r.getBottom() - 3), 255);
        // Skipped when the area touches the canvas edge, because a pixel outside the image reads
        // as transparent and the check would pass without testing anything.
        if (r.getX() >= 2)
            EXPECT_EQ(alphaAt(r.getX() - 2, r.getCentreY()), 0);
        if (r.getY() >= 2)
            EXPECT_EQ(alphaAt(r.getCentreX(), r.getY() - 2), 0);
        EXPECT_EQ(alphaAt(r.getRight() + 1, r.getCentreY()), 0);
        EXPECT_EQ(alphaAt(r.getCentreX(), r.getBottom() + 1), 0);
    }
}

TEST(VunkLookAndFeel, ImageTurnsToTheKnobsAngle)
{
    // Blue cap with a red pointer at twelve o'clock.
    auto knob = solidImage(121, 121, juce::Colours::blue);
    {
        juce::Graphics g(knob);
        g.setColour(juce::Colours::red);
        // Scaled by 80 / 121, the pointer covers roughly x 33 to 46 and y 0 to 19 of the drawn
        // knob, so the probe at (40, 10) falls well inside it.
        g.fillRect(50, 0, 21, 30);
    }
    VunkLookAndFeel lookAndFeel;
    lookAndFeel.knobImage = knob;

    const juce::Point<int> top{40, 10}, right{70, 40}, bottom{40, 70}, left{10, 40};
    // The range is one full turn starting at twelve o'clock and running clockwise. A proportion of
    // 0.25 gives pi / 2, which puts the pointer at three o'clock.
    const struct
    {
        float proportion;
        juce::Point<int> pointer;
    } cases[] = {{0.0f, top}, {0.25f, right}, {0.5f, bottom}, {0.75f, left}};

    for (const auto& c : cases)
    {
        juce::Slider slider;
        auto canvas = blankCanvas(80, 80);
        {
            juce::Graphics g(canvas);
            lookAndFeel.drawRotarySlider(g, 0, 0, 80, 80, c.proportion, 0.0f, 2.0f * pi, slider);
        }
        // All four directions are probed for each angle, so the pointer must appear in the
        // expected place and be absent from the other three.
        for (const auto& p : {top, right, bottom, left})
        {
            const auto colour = canvas.getPixelAt(p.x, p.y);
            const bool expectRed = p == c.pointer;
            EXPECT_EQ(colour.getRed() > 200 && colour.getBlue() < 50, expectRed)
                << c.proportion << " at " << p.toString();
        }
    }
}

TEST(VunkLookAndFeel, WithoutAnImageFallsBackToTheFrameworkKnob)
{
    VunkLookAndFeel lookAndFeel;
    // An empty image is invalid, which selects the fallback drawing.
    lookAndFeel.knobImage = {};
    juce::LookAndFeel_V4 framework;
    juce::Slider slider;

    auto ours = blankCanvas(80, 80);
    auto theirs = blankCanvas(80, 80);
    {
        juce::Graphics g(ours);
        lookAndFeel.drawRotarySlider(g, 0, 0, 80, 80, 0.4f, -2.5f, 2.5f, slider);
    }
    {
        juce::Graphics g(theirs);
        framework.drawRotarySlider(g, 0, 0, 80, 80, 0.4f, -2.5f, 2.5f, slider);
    }
    // Rules out two empty canvases, which would count as equal below.
    EXPECT_FALSE(isBlank(ours));
    EXPECT_TRUE(imagesEqual(ours, theirs));
}

TEST(VunkLookAndFeel, FontsMapToTheEmbeddedTypefaces)
{
    VunkLookAndFeel lookAndFeel;
    // A family without an entry of its own, here Arial, falls back to Montserrat Medium.
    const struct
    {
        const char* family;
        int style;
        juce::Typeface::Ptr expected;
    } cases[] = {
        {"Jost", juce::Font::bold, halvex::ui::jostBlackTypeface()},
        {"Montserrat", juce::Font::bold, halvex::ui::montserratBoldTypeface()},
        {"Montserrat Light", juce::Font::plain, halvex::ui::montserratLightTypeface()},
        {"Arial", juce::Font::plain, halvex::ui::montserratMediumTypeface()},
    };
    for (const auto& c : cases)
    {
        const juce::Font font(juce::FontOptions(c.family, 14.0f, c.style));
        // Compares addresses, so the look must hand out the very typeface object that the accessor
        // returns, not a second one loaded from the same data.
        EXPECT_EQ(lookAndFeel.getTypefaceForFont(font).get(), c.expected.get()) << c.family;
    }
}

//==============================================================================
TEST(SmallKnobLookAndFeel, DiscAndPointerDot)
{
    // The dot's centre sits at 0.625 of the disc radius: 0.625 * 32 = 20 px, or about 14.14 px
    // along each axis on a diagonal. Straight up, that puts it at y = 32 - 20 = 12.
    const float corner = 32.0f * std::sqrt(0.5f) * 0.625f; // dot offset at +-45 degrees
    // The angle is (proportion - 0.5) * (end - start), measured from straight up. The range 1.25
    // pi to 2.75 pi at proportion 0 gives -0.75 pi, the same place as for -0.75 pi to 0.75 pi.
    const struct
    {
        float proportion, start, end;
        juce::Point<float> dot;
    } cases[] = {
        {0.5f, -0.75f * pi, 0.75f * pi, {32.0f, 12.0f}},
        {0.0f, -0.75f * pi, 0.75f * pi, {32.0f - corner, 32.0f + corner}},
        {1.0f, -0.75f * pi, 0.75f * pi, {32.0f + corner, 32.0f + corner}},
        // Any range is centred on straight up.
        {0.5f, 1.25f * pi, 2.75f * pi, {32.0f, 12.0f}},
        {0.0f, 1.25f * pi, 2.75f * pi, {32.0f - corner, 32.0f + corner}},
        {0.5f, 0.0f, pi, {32.0f, 12.0f}},
    };
    const juce::Point<float> allDots[] = {
        {32.0f, 12.0f}, {32.0f - corner, 32.0f + corner}, {32.0f + corner, 32.0f + corner}};

    for (const auto& c : cases)
    {
        juce::Slider slider;
        auto canvas = blankCanvas(64, 64);
        {
            juce::Graphics g(canvas);
            halvex::ui::whiteSmallKnobLookAndFeel.drawRotarySlider(g, 0, 0, 64, 64, c.proportion,
                                                                   c.start, c.end, slider);
        }
        SCOPED_TRACE(c.dot.toString());
        // Rounds down to the pixel that contains the point, since dot positions are fractional.
        const auto at = [&](juce::Point<float> p)
        {
            return canvas.getPixelAt((int)std::floor(p.x), (int)std::floor(p.y));
        };

        EXPECT_EQ(at({32.0f, 32.0f}), halvex::ui::palette::light);
        EXPECT_EQ(at({1.5f, 32.0f}), halvex::ui::palette::light); // radius 32
        EXPECT_EQ(at({4.0f, 4.0f}).getAlpha(), 0);
        // Exactly one of the three possible positions may have the dot colour. The exact float
        // comparison works because both tables use the same expressions.
        for (const auto& dot : allDots)
            EXPECT_EQ(at(dot) == halvex::ui::palette::panel, dot == c.dot) << dot.toString();
        // Dot radius 4: 2.5 px from its centre is dot, 5.5 px is disc.
        EXPECT_EQ(at(c.dot.translated(2.5f, 0.0f)), halvex::ui::palette::panel);
        EXPECT_EQ(at(c.dot.translated(-2.5f, 0.0f)), halvex::ui::palette::panel);
        EXPECT_EQ(at(c.dot.translated(5.5f, 0.0f)), halvex::ui::palette::light);
        EXPECT_EQ(at(c.dot.translated(-5.5f, 0.0f)), halvex::ui::palette::light);
    }
}

TEST(SmallKnobLookAndFeel, FitsTheShorterSideCentredInTheArea)
{
    juce::Slider slider;
    auto canvas = blankCanvas(100, 60);
    {
        juce::Graphics g(canvas);
        // Disc of radius 20 at (50, 30): the dot sits 12.5 px above the centre.
        halvex::ui::whiteSmallKnobLookAndFeel.drawRotarySlider(g, 10, 10, 80, 40, 0.5f, -2.0f, 2.0f,
                                                               slider);
    }
    // The dot's centre is at y = 30 - 0.625 * 20 = 17.5, inside pixel row 17.
    EXPECT_EQ(canvas.getPixelAt(50, 17), halvex::ui::palette::panel);
    EXPECT_EQ(canvas.getPixelAt(50, 36), halvex::ui::palette::light);
    // The disc spans x 30 to 70 inside an area from 10 to 90. Columns 31 and 68 lie just within
    // it, while 28 and 71 are area that stays undrawn.
    EXPECT_EQ(canvas.getPixelAt(31, 30), halvex::ui::palette::light);
    EXPECT_EQ(canvas.getPixelAt(68, 30), halvex::ui::palette::light);
    EXPECT_EQ(canvas.getPixelAt(28, 30).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(71, 30).getAlpha(), 0);
}

TEST(SmallKnobLookAndFeel, SharedInstanceDrawsAKnobSetToIt)
{
    KnobFixture f;
    // Replaces the fixture's 80 x 80 bounds, so the knob fills the 64 x 64 canvas and the disc has
    // radius 32.
    f.knob.setBounds(0, 0, 64, 64);
    f.knob.setRotaryParameters(-0.75f * pi, 0.75f * pi, true);
    f.knob.setValue(0.5, juce::dontSendNotification);
    // One shared object serves the knob here, attached by address and not owned by it.
    f.knob.setLookAndFeel(&halvex::ui::whiteSmallKnobLookAndFeel);

    auto canvas = blankCanvas(64, 64);
    {
        juce::Graphics g(canvas);
        f.knob.paintEntireComponent(g, true);
    }
    f.knob.setLookAndFeel(nullptr);

    // At half range the dot points straight up, 20 px above the centre at (32, 12), and the lower
    // half shows plain disc.
    EXPECT_EQ(canvas.getPixelAt(32, 12), halvex::ui::palette::panel);
    EXPECT_EQ(canvas.getPixelAt(32, 44), halvex::ui::palette::light);
}
} // namespace

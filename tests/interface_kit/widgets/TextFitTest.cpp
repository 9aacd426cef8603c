// Every text a control can show lies whole inside its box: drawn without the
// component's clip, no ink falls outside the box and no glyph is dropped.

#include "interface_kit/look/DefaultLookAndFeelScope.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "support/TypefaceRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Gives text that overflows somewhere to land. Without this border the image edge would cut it off
// and the ink count would miss it.
constexpr int margin = 48;

struct Drawn
{
    juce::Image image;
    // Counted while painting, because a glyph dropped to make the text fit leaves no trace in the
    // pixels outside the box.
    int glyphs = 0;
};

// The component's own paint, unclipped, with a margin all round.
Drawn paintUnclipped(juce::Component& component)
{
    Drawn drawn{juce::Image(juce::Image::ARGB, component.getWidth() + 2 * margin,
                            component.getHeight() + 2 * margin, true, juce::SoftwareImageType())};
    // Stands between the component and the image: painting goes through it to the pixels while it
    // counts glyphs. The inner scope destroys the Graphics object before the count is read.
    TypefaceRecorder recorder(drawn.image);
    {
        juce::Graphics g(recorder);
        // Moves component point (0, 0) to (48, 48) in the image, which is why inkOutside adds the
        // margin to each box coordinate.
        g.setOrigin({margin, margin});
        component.paint(g);
    }
    drawn.glyphs = recorder.glyphCount;
    return drawn;
}

// Columns left and right of box (component coordinates) in its rows that hold ink.
int inkOutside(const juce::Image& image, juce::Rectangle<int> box)
{
    // For a box 60 pixels wide at x = 0 the image has 156 columns, and columns 0 to 47 and 108 to
    // 155 are searched. An alpha of 8 or less is taken as faint edge smoothing, not ink.
    int ink = 0;
    for (int y = box.getY() + margin; y < box.getBottom() + margin; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if ((x < box.getX() + margin || x >= box.getRight() + margin) &&
                image.getPixelAt(x, y).getAlpha() > 8)
                ++ink;
    return ink;
}

// Spaces leave no ink, so they are not required as glyphs: "-30.00 dB" has nine characters and
// needs eight. The caller accepts a higher count, so spaces that are drawn as glyphs do no harm.
int printedCharacters(const juce::String& text)
{
    return text.removeCharacters(" ").length();
}

// Checks every text, stopping at the first few faults.
void expectAllFit(juce::Component& component, juce::Rectangle<int> box,
                  const juce::StringArray& texts,
                  const std::function<void(const juce::String&)>& show, const char* what)
{
    // Failures are recorded without stopping, and the loop gives up at the fifth. A layout mistake
    // could otherwise report thousands of texts.
    int faults = 0;
    for (const auto& text : texts)
    {
        show(text);
        const auto drawn = paintUnclipped(component);
        const int outside = inkOutside(drawn.image, box);
        const bool whole = drawn.glyphs >= printedCharacters(text);
        if (outside > 0 || !whole)
        {
            ADD_FAILURE() << what << " \"" << text << "\": " << outside << " ink pixels outside, "
                          << drawn.glyphs << " glyphs";
            if (++faults >= 5)
                return;
        }
    }
}

juce::String gainText(double value)
{
    // A small negative value such as -0.001 rounds to "-0.00", which is replaced so that zero has
    // a single spelling.
    auto text = juce::String(value, 2);
    if (text == "-0.00")
        text = "0.00";
    return text + " dB";
}

TEST(TextFit, FaderCaptionShowsEveryGainWhole)
{
    const halvex::ui::DefaultLookAndFeelScope fonts;
    IOVerticalSlider fader("INPUT");
    fader.setSize(60, 266);
    fader.setRange(-30.0, 30.0, 0.01);
    fader.textFromValueFunction = [](double v)
    {
        return gainText(v);
    };
    fader.showsValue = true;
    fader.labelAlpha = 1.0f;

    juce::StringArray texts;
    std::vector<double> values;
    // Counts in whole hundredths and divides, so no rounding error builds up over the 6001 steps.
    // Values and texts are filled in parallel and share an index.
    for (int i = -3000; i <= 3000; ++i)
    {
        values.push_back(i / 100.0);
        texts.add(gainText(i / 100.0));
    }
    ASSERT_EQ(texts.size(), 6001);
    ASSERT_EQ(texts[0], "-30.00 dB");

    const auto geometry = fader.geometry();
    // A 60 by 60 square, centred vertically in the caption band, which begins trackWidth above the
    // height given by the geometry.
    const juce::Rectangle<int> box(
        0, geometry.h - fader.trackWidth + (geometry.captionBand - 60) / 2, 60, 60);
    // The show callback ignores its text and takes the next value instead. This works because
    // expectAllFit calls it once per text, in order.
    size_t next = 0;
    expectAllFit(
        fader, box, texts,
        [&](const juce::String&) { fader.setValue(values[next++], juce::dontSendNotification); },
        "fader");

    // The label too.
    fader.showsValue = false;
    expectAllFit(
        fader, box, {"INPUT"}, [](const juce::String&) {}, "fader label");
}

TEST(TextFit, DelayControlShowsEveryDelayWhole)
{
    // Declared before the control, so it is still in place when the control is destroyed.
    const halvex::ui::DefaultLookAndFeelScope fonts;
    MsDelayForPhaseControl control;
    control.setSize(60, 32);
    juce::StringArray texts;
    for (int i = 0; i <= 600; ++i)
        texts.add(juce::String(i / 100.0f, 2) + "ms");

    // Steps through the same hundredths as the texts, from 0.00 to 6.00, so each picture is
    // checked against its own text.
    int next = 0;
    expectAllFit(
        control, control.getLocalBounds(), texts,
        [&](const juce::String&) { control.valueMs = (float)next++ / 100.0f; }, "delay");
}

TEST(TextFit, KnobOverlaysShowEveryCaptionAndValueWhole)
{
    const halvex::ui::DefaultLookAndFeelScope fonts;
    SmallKnobTextOverlay overlay;
    overlay.setSize(64, 16);

    // Holds "OFF", every whole frequency from 10 to 20000 Hz and every percentage: 1 + 19991 + 101
    // = 20093 texts.
    juce::StringArray values{"OFF"};
    for (int hz = 10; hz <= 20000; ++hz)
        values.add(juce::String(hz) + " Hz");
    for (int percent = 0; percent <= 100; ++percent)
        values.add(juce::String(percent) + "%");

    overlay.valueAlpha = 1.0f;
    expectAllFit(
        overlay, overlay.getLocalBounds(), values,
        [&](const juce::String& text) { overlay.valueText = text; }, "knob value");

    // At 0 the caption is checked instead of the value. The value text left over from the last
    // step stays set.
    overlay.valueAlpha = 0.0f;
    expectAllFit(
        overlay, overlay.getLocalBounds(), {"hpf", "mix", "lpf"},
        [&](const juce::String& text) { overlay.caption = text; }, "knob caption");
}

TEST(TextFit, LimiterAndChannelModeButtonsShowEveryTextWhole)
{
    const halvex::ui::DefaultLookAndFeelScope fonts;
    BarButton button({}, juce::Font(halvex::ui::montserratFont(15.0f)));
    button.setSize(128, 32);
    button.filledStyle = true;
    expectAllFit(
        button, button.getLocalBounds(), {"OFF", "SAFE", "AGGRO", "STEREO", "DUAL MONO", "MONO"},
        [&](const juce::String& text) { button.setButtonText(text); }, "button");
}
} // namespace

/*
 * Implements a vertical fader with a round thumb and a caption that gives way to the value while
 * it is used. geometry() is the common source for painting, hit testing and the layout reported to
 * the framework, so the drawn thumb and the mouse mapping agree. Mouse handlers adjust the drag
 * settings, pass the event to the base slider and set the label state. The owner's tick then moves
 * that state from the held value through a fade-out to the caption's fade-in.
 */
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/look/ElapsedTime.h"
#include "interface_kit/look/FittedText.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/StripNegativeZero.h"

namespace
{
constexpr juce::uint32 holdValueMs = 1500;
constexpr float fadeMs = 250.0f;
constexpr int captionBox = 60;

using halvex::ui::elapsedSince;

float fadeProgress(juce::uint32 startMs, juce::uint32 nowMs)
{
    return juce::jlimit(0.0f, 1.0f, (float)elapsedSince(startMs, nowMs) / fadeMs);
}
} // namespace

int IOVerticalSlider::IoInteractionLnf::getSliderThumbRadius(juce::Slider& slider)
{
    // Any other slider given this look-and-feel keeps the standard radius.
    if (auto* fader = dynamic_cast<IOVerticalSlider*>(&slider))
        return fader->geometry().thumbRadius;
    return juce::LookAndFeel_V4::getSliderThumbRadius(slider);
}

juce::Slider::SliderLayout IOVerticalSlider::IoInteractionLnf::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    if (auto* fader = dynamic_cast<IOVerticalSlider*>(&slider))
    {
        const auto g = fader->geometry();
        // The framework divides by the region's height when it maps a click.
        layout.sliderBounds = {0, g.top, g.width, juce::jmax(1, g.travel)};
    }
    else
    {
        layout.sliderBounds = slider.getLocalBounds();
    }
    return layout;
}

IOVerticalSlider::IOVerticalSlider(const juce::String& caption) : label(caption)
{
    // The slider keeps a pointer to this member, which the destructor has to clear.
    setLookAndFeel(&lnf);
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus(false);
    setMouseDragSensitivity(dragExtent);
    // Assigning another onValueChange replaces this repaint.
    onValueChange = [this]
    {
        repaint();
    };
}

IOVerticalSlider::~IOVerticalSlider()
{
    // lnf goes before the slider base, which would still point at it.
    setLookAndFeel(nullptr);
}

void IOVerticalSlider::setTrackWidth(int px)
{
    trackWidth = px;
    // The slider region depends on the width; keep click mapping under the thumb.
    resized();
    repaint();
}

IOVerticalSlider::Geometry IOVerticalSlider::geometry() const
{
    // Height 300 with track width 40 gives a caption band of 60, h 240, thumb radius 32, top 32,
    // travel 168 and thumb diameter 60. The minimums keep h, top and travel from going negative
    // when the component is too short, where the caption band takes the height first.
    Geometry g;
    g.width = getWidth();
    g.height = getHeight();
    g.captionBand = juce::jmin(g.height, 60);
    g.h = g.height - g.captionBand;
    g.thumbRadius = juce::jmax(juce::roundToInt(0.75f * (float)trackWidth) + 2, 2);
    g.top = juce::jmin(g.h, g.thumbRadius);
    const int below = g.h - g.top;
    g.travel = below - juce::jmin(below, juce::jmax(g.thumbRadius, trackWidth));
    g.thumbDiameter = 1.5f * (float)trackWidth;
    return g;
}

void IOVerticalSlider::tick(juce::uint32 nowMs)
{
    // After release the value holds for 1500 ms, fades out over 250 ms, and the caption fades in
    // over another 250. Each stage is timed from the tick that opened it, so sparse ticks stretch
    // the sequence.
    switch (labelState)
    {
    case LabelState::idle:
    case LabelState::dragging:
        break;

    case LabelState::released:
        if (elapsedSince(labelStateMs, nowMs) >= holdValueMs)
        {
            labelState = LabelState::fadingOut;
            labelStateMs = nowMs;
        }
        break;

    case LabelState::fadingOut:
    {
        const float t = fadeProgress(labelStateMs, nowMs);
        labelAlpha = 1.0f - t;
        if (t >= 1.0f)
        {
            // The text is swapped at alpha 0, so the change from value to caption is not seen.
            showsValue = false;
            labelState = LabelState::fadingIn;
            labelStateMs = nowMs;
        }
        repaint();
        break;
    }

    case LabelState::fadingIn:
    {
        const float t = fadeProgress(labelStateMs, nowMs);
        labelAlpha = t;
        repaint();
        if (t >= 1.0f)
            labelState = LabelState::idle;
        break;
    }
    }
}

bool IOVerticalSlider::hitTest(int x, int y)
{
    const auto g = geometry();
    // The clickable rows reach one thumb radius beyond each end of the travel, 0 to 231 in the
    // example at geometry(), over the full width. Presses further down on the caption miss the
    // slider.
    return x >= 0 && x < g.width && y >= g.top - g.thumbRadius &&
           y < g.top + g.travel + g.thumbRadius;
}

void IOVerticalSlider::showValue()
{
    // Entering the dragging state also cancels any hold or fade in progress, so a new press shows
    // the value at full strength at once.
    showsValue = true;
    labelAlpha = 1.0f;
    labelState = LabelState::dragging;
    repaint();
}

void IOVerticalSlider::mouseDown(const juce::MouseEvent& e)
{
    const bool shift = e.mods.isShiftDown();
    // Shift adjusts from the current value instead of jumping to the click.
    setSliderSnapsToMousePosition(!shift);
    // Set before the base handler, which uses both settings for this press. The extent is the drag
    // distance for the full range and must be at least 1 pixel.
    setMouseDragSensitivity(juce::jmax(1, shift ? dragExtentShift : dragExtent));
    juce::Slider::mouseDown(e);
    showValue();
}

void IOVerticalSlider::mouseDrag(const juce::MouseEvent& e)
{
    // Read again on each move, so pressing or releasing Shift during a drag takes effect.
    setMouseDragSensitivity(juce::jmax(1, e.mods.isShiftDown() ? dragExtentShift : dragExtent));
    // A disabled fader does not move but still shows its value.
    if (isEnabled())
        juce::Slider::mouseDrag(e);
    showValue();
}

void IOVerticalSlider::mouseUp(const juce::MouseEvent& e)
{
    juce::Slider::mouseUp(e);
    setSliderSnapsToMousePosition(true);
    // Starts the hold that tick counts down; the label stays at full strength until then.
    labelState = LabelState::released;
    labelStateMs = juce::Time::getMillisecondCounter();
}

void IOVerticalSlider::paint(juce::Graphics& g)
{
    const auto geo = geometry();
    const float tw = geo.thumbDiameter;
    const float top = (float)geo.top;
    const float travel = (float)geo.travel;

    const double start = getMinimum();
    const double end = getMaximum();
    // An empty range puts the thumb at the bottom instead of dividing by zero.
    const float p = end > start
                        ? juce::jlimit(0.0f, 1.0f, (float)((getValue() - start) / (end - start)))
                        : 0.0f;

    const float cx = (float)(geo.width / 2);
    // Screen y grows downwards, so the minimum sits at top + travel. With top 32 and travel 168, p
    // 0.75 puts the centre at 74.
    const float centreY = top + travel - p * travel;
    const float thumbTop = centreY - tw * 0.5f;
    const int split = juce::roundToInt(centreY);

    {
        juce::Graphics::ScopedSaveState save(g);
        // Clipping at the thumb's centre line keeps the faint upper shadow out of the lower half,
        // and the block below does the reverse for the darker one.
        g.reduceClipRegion(0, 0, geo.width, split);
        const juce::Rectangle<float> shadow(cx - 0.675f * tw, thumbTop - 0.36f * tw, 1.35f * tw,
                                            0.45f * tw);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0x0d000000u),
                                                         shadow.getBottom(),
                                                         juce::Colour(0x00000000u), shadow.getY()));
        g.fillEllipse(shadow);
    }

    {
        juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(0, split, geo.width, geo.height - split);
        // For a thumb of 60 the shadow starts 54.6 below the thumb's top and ends 21.6 past its
        // bottom. The thumb is painted afterwards and covers the overlap.
        const juce::Rectangle<float> shadow(cx - 0.675f * tw, thumbTop + 0.91f * tw, 1.35f * tw,
                                            0.45f * tw);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0x66000000u), shadow.getY(),
                                                         juce::Colour(0x00000000u),
                                                         shadow.getBottom()));
        g.fillEllipse(shadow);
    }

    g.setColour(halvex::ui::palette::white);
    g.fillEllipse(cx - tw * 0.5f, thumbTop, tw, tw);

    const auto text =
        showsValue ? halvex::ui::stripNegativeZero(getTextFromValue(getValue())) : label;
    g.setFont(juce::Font(halvex::ui::montserratFont(18.0f)));
    g.setColour(halvex::ui::palette::white.withAlpha(juce::jlimit(0.0f, 1.0f, labelAlpha)));
    // The box is raised by the track width from its centred place in the caption band: height 300
    // and track width 40 put it at y 200 to 260.
    const juce::Rectangle<int> box((geo.width - captionBox) / 2,
                                   geo.h - trackWidth + (geo.captionBand - captionBox) / 2,
                                   captionBox, captionBox);
    halvex::ui::drawTextToFit(g, text, box.toFloat(), juce::Justification::centred);
}

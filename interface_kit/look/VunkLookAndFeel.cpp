/*
 * Turns a single knob bitmap to each rotary slider's angle and answers every font request with a
 * typeface. The constructor loads the fonts and the bitmap; the framework then calls the overrides
 * as it lays out text and paints.
 */
#include "interface_kit/look/VunkLookAndFeel.h"

#include "BinaryData.h"
#include "interface_kit/look/Fonts.h"

#include <algorithm>

VunkLookAndFeel::VunkLookAndFeel()
{
    halvex::ui::preloadEmbeddedTypefaces();
    knobImage = juce::ImageCache::getFromMemory(BinaryData::QAT_PEDALS_OD_KNOB_png,
                                                BinaryData::QAT_PEDALS_OD_KNOB_pngSize);
}

juce::Typeface::Ptr VunkLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    halvex::ui::preloadEmbeddedTypefaces();
    if (auto typeface = halvex::ui::typefaceForFont(font))
        return typeface;
    // Fallback when no embedded typeface matches the font.
    return halvex::ui::montserratMediumTypeface();
}

void VunkLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                       float proportion, float startAngle, float endAngle,
                                       juce::Slider& slider)
{
    if (!knobImage.isValid() || knobImage.getWidth() <= 0 || knobImage.getHeight() <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider(g, x, y, width, height, proportion, startAngle,
                                               endAngle, slider);
        return;
    }

    // Proportion 0.5 lands halfway between the two end angles.
    const float angle = startAngle + proportion * (endAngle - startAngle);
    const float iw = (float)knobImage.getWidth();
    const float ih = (float)knobImage.getHeight();
    const float s = std::min((float)width / iw, (float)height / ih);
    // The order matters: the rotation pivots on the centre in image pixels, before scaling. A 200
    // by 200 image in a 100 by 80 area gets scale 0.4 and is shifted 10 across to sit centred.
    const auto transform = juce::AffineTransform::rotation(angle, iw * 0.5f, ih * 0.5f)
                               .scaled(s)
                               .translated((float)x + ((float)width - s * iw) * 0.5f,
                                           (float)y + ((float)height - s * ih) * 0.5f);

    if (g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(knobImage, transform);
}

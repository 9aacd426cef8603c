#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The input and output gain fader: a white round thumb over the level meter
// that lies behind it, and a caption that shows the value while the fader is
// dragged and fades back to the label afterwards.
class IOVerticalSlider : public juce::Slider
{
public:
    class IoInteractionLnf : public juce::LookAndFeel_V4
    {
    public:
        int getSliderThumbRadius(juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    };

    enum class LabelState
    {
        idle,
        dragging,
        released,
        fadingOut,
        fadingIn
    };

    // Layout shared by hit test, slider layout and paint.
    struct Geometry
    {
        int width = 0;
        int height = 0;
        int captionBand = 0; // L
        int h = 0;
        int thumbRadius = 0; // r
        int top = 0;         // y of the range's maximum
        int travel = 0;      // the range's minimum lies at top + travel
        float thumbDiameter = 0.0f;
    };

    explicit IOVerticalSlider(const juce::String& caption);
    ~IOVerticalSlider() override;

    void setTrackWidth(int px);
    Geometry geometry() const;

    void tick(juce::uint32 nowMs);

    bool hitTest(int x, int y) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    juce::String label;
    int trackWidth = 16;
    int dragExtent = 500;
    int dragExtentShift = 4000;
    bool showsValue = false;
    float labelAlpha = 1.0f;
    LabelState labelState = LabelState::idle;
    juce::uint32 labelStateMs = 0;

private:
    void showValue();

    IoInteractionLnf lnf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IOVerticalSlider)
};

/*
 * Feeds made-up mouse events to real sliders and checks that endSliderDrag ends a held drag
 * exactly once. DragLog counts the starts and ends that a listener hears. The helper's return
 * value tells whether there was a drag to end.
 */
#include "interface_kit/widgets/SliderDragEnd.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Positions are relative to c. The event counts as dragged when at differs from downAt, so a press
// passes the same point twice.
juce::MouseEvent leftButtonAt(juce::Component& c, juce::Point<float> at, juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            now, downAt, now, 1, at != downAt);
}

// What a parameter attachment hears from its slider.
struct DragLog : juce::Slider::Listener
{
    int starts = 0, ends = 0;
    void sliderValueChanged(juce::Slider*) override {}
    void sliderDragStarted(juce::Slider*) override { ++starts; }
    void sliderDragEnded(juce::Slider*) override { ++ends; }
};

// Both kinds of slider the editor binds to parameters.
std::unique_ptr<juce::Slider> makeSlider(bool fader)
{
    std::unique_ptr<juce::Slider> slider;
    if (fader)
        slider = std::make_unique<IOVerticalSlider>("IN");
    else
    {
        slider = std::make_unique<InteractiveSlider>();
        slider->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    }
    // The slider needs a range and a size before a mouse movement can change its value.
    slider->setRange(0.0, 1.0);
    slider->setBounds(0, 0, 60, 200);
    return slider;
}

TEST(SliderDragEnd, EndsAHeldDragOnceAndLaterReleasesAddNothing)
{
    for (const bool fader : {false, true})
    {
        SCOPED_TRACE(fader ? "fader" : "knob");
        auto slider = makeSlider(fader);
        DragLog log;
        slider->addListener(&log);
        const juce::Point<float> down(30.0f, 100.0f);
        slider->mouseDown(leftButtonAt(*slider, down, down));
        slider->mouseDrag(leftButtonAt(*slider, down.translated(0.0f, -30.0f), down));
        // Without a started drag, the checks below would prove nothing.
        ASSERT_EQ(log.starts, 1);

        EXPECT_TRUE(endSliderDrag(*slider));
        EXPECT_EQ(log.ends, 1);
        // In JUCE, -1 means that no thumb is being dragged.
        EXPECT_EQ(slider->getThumbBeingDragged(), -1);

        // Nothing held any more: neither a second call, the button's own
        // release nor the slider going ends the drag again.
        EXPECT_FALSE(endSliderDrag(*slider));
        slider->mouseUp(leftButtonAt(*slider, down, down));
        // The log is still listening here, so an end sent while the slider is destroyed would be
        // counted.
        slider.reset();
        EXPECT_EQ(log.starts, 1);
        EXPECT_EQ(log.ends, 1);
    }
}

TEST(SliderDragEnd, DoesNothingWithoutAHeldDrag)
{
    auto slider = makeSlider(false);
    DragLog log;
    slider->addListener(&log);
    EXPECT_FALSE(endSliderDrag(*slider));
    EXPECT_EQ(log.ends, 0);
    // The log was declared after the slider and so is destroyed first; it must be taken off before
    // that.
    slider->removeListener(&log);
}
} // namespace

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle drawn as a bitmap. The footswitch sets it to draw only while held,
// so the pressed switch appears under the mouse and nowhere else.
class ToggleImageButton : public juce::Button
{
public:
    explicit ToggleImageButton(const juce::String& name);

    juce::Image onImage;
    juce::Image offImage;
    bool imageOnlyWhileDown = false;

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToggleImageButton)
};

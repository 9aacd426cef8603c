#pragma once

#include "interface_kit/widgets/EphemeralOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The white flash over a button that was pressed, in the button's shape. It
// moves into the button's parent, so one overlay serves the bar and the panels.
class ButtonFlash
{
public:
    // afterFlash runs after every flash, so an open dialog stays on top.
    ButtonFlash(juce::Component& window, std::function<void()> afterFlash);

    void flashButton(juce::Button* button, float alpha);
    // Twice, as a copy into the button's slot is shown.
    void flashTwice(juce::Button& button, float alpha);

    EphemeralOverlay& overlay() { return flashOverlay; }

private:
    void placeButtonFlash(juce::Button& button);

    juce::Component& window;
    std::function<void()> onFlashed;
    EphemeralOverlay flashOverlay;

    JUCE_DECLARE_NON_COPYABLE(ButtonFlash)
};

/*
 * Lays one shared overlay over a pressed button and starts its flash. Both flash methods first
 * call placeButtonFlash, which gives the overlay the button's shape, parent and bounds, and run
 * the callback last, once the overlay has been brought to the front.
 */
#include "editor/layers/ButtonFlash.h"

#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/BarButton.h"

ButtonFlash::ButtonFlash(juce::Component& windowToUse, std::function<void()> afterFlash)
    : window(windowToUse), onFlashed(std::move(afterFlash))
{
}

void ButtonFlash::placeButtonFlash(juce::Button& button)
{
    flashOverlay.fillColour = halvex::ui::palette::white;
    if (auto* bar = dynamic_cast<BarButton*>(&button))
    {
        flashOverlay.cornerRadius = bar->cornerRadius;
        flashOverlay.roundTopLeft = bar->roundTopLeft;
        flashOverlay.roundTopRight = bar->roundTopRight;
        flashOverlay.roundBottomRight = bar->roundBottomRight;
        flashOverlay.roundBottomLeft = bar->roundBottomLeft;
    }
    else
    {
        flashOverlay.cornerRadius = 12.0f;
        flashOverlay.roundTopLeft = flashOverlay.roundTopRight = true;
        flashOverlay.roundBottomRight = flashOverlay.roundBottomLeft = true;
    }

    // A button's bounds are relative to its parent, so the overlay must share that parent for them
    // to fit. A button without one falls back to the window.
    auto* parent = button.getParentComponent();
    if (parent == nullptr)
        parent = &window;
    if (flashOverlay.getParentComponent() != parent)
    {
        if (auto* previous = flashOverlay.getParentComponent())
            previous->removeChildComponent(&flashOverlay);
        parent->addAndMakeVisible(flashOverlay);
    }
    flashOverlay.setBounds(button.getBounds());
    // Brought forward without taking the keyboard focus.
    flashOverlay.toFront(false);
}

void ButtonFlash::flashButton(juce::Button* button, float alpha)
{
    if (button == nullptr)
        return;
    placeButtonFlash(*button);
    // The strength is held to 0..1 here, so 1.4 flashes as 1.0.
    flashOverlay.flash(60, 260, juce::jlimit(0.0f, 1.0f, alpha), 1);
    if (onFlashed)
        onFlashed();
}

void ButtonFlash::flashTwice(juce::Button& button, float alpha)
{
    placeButtonFlash(button);
    flashOverlay.flash(60, 260, alpha, 2);
    if (onFlashed)
        onFlashed();
}

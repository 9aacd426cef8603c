#pragma once

#include "interface_kit/look/HvxGlobalLNF.h"

// Call-out boxes whose content paints its own panel: the box itself shows no
// background, arrow or border.
class TransparentCalloutLookAndFeel : public HvxGlobalLNF
{
public:
    TransparentCalloutLookAndFeel() = default;

    void drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                  juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize(const juce::CallOutBox& box) override;
};

#pragma once

#include "interface_kit/look/HvxGlobalLNF.h"

#include <memory>

// Call-out boxes whose content paints its own panel: the box itself shows no
// background, arrow or border.
class TransparentCalloutLookAndFeel : public HvxGlobalLNF
{
public:
    TransparentCalloutLookAndFeel() = default;

    // The one instance every call-out shares, made on first use and kept
    // while anyone holds it. Message thread only.
    static std::shared_ptr<TransparentCalloutLookAndFeel> getShared();

    void drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                  juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize(const juce::CallOutBox& box) override;
};

/*
 * Leaves a call-out box without background or border and hands out one shared instance.
 */
#include "interface_kit/look/TransparentCalloutLookAndFeel.h"

void TransparentCalloutLookAndFeel::drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&,
                                                             const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLookAndFeel::getCallOutBoxBorderSize(const juce::CallOutBox&)
{
    return 0;
}

std::shared_ptr<TransparentCalloutLookAndFeel> TransparentCalloutLookAndFeel::getShared()
{
    // Held weakly, so the instance dies with its last holder and the next call makes a new one.
    static std::weak_ptr<TransparentCalloutLookAndFeel> shared;
    auto instance = shared.lock();
    if (instance == nullptr)
    {
        instance = std::make_shared<TransparentCalloutLookAndFeel>();
        shared = instance;
    }
    return instance;
}

#include "interface_kit/look/TransparentCalloutLookAndFeel.h"

void TransparentCalloutLookAndFeel::drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&,
                                                             const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLookAndFeel::getCallOutBoxBorderSize(const juce::CallOutBox&)
{
    return 0;
}

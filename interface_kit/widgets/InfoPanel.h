#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain container whose only drawing is a panel card (the default panel
// style with a corner radius of 12); its owner adds the children.
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InfoPanel)
};

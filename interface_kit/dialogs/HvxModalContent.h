#pragma once

#include "interface_kit/dialogs/DialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace HvxDialog
{
// Base of every dialog content: a rounded dark panel. Its look-and-feel is
// set on the dialog host, so the host and everything inside draw with it.
class HvxModalContent : public juce::Component
{
public:
    HvxModalContent();
    ~HvxModalContent() override;

    // Whether the host confirms on a plain Return.
    virtual bool acceptsReturnKey() const;

    void paint(juce::Graphics& g) override;

    LookAndFeel lookAndFeel;

    static constexpr float panelCornerRadius = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HvxModalContent)
};
} // namespace HvxDialog

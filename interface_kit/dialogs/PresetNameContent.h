#pragma once

#include "interface_kit/dialogs/TextInputContent.h"

namespace HvxDialog
{
// The preset name dialog: 480 x 192, the name field under the message,
// "SAVE" and "CANCEL" below.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent(const juce::String& title, const juce::String& message,
                      const juce::String& initialName);
    ~PresetNameContent() override;

    void resized() override;

    static constexpr int contentWidth = 480;
    static constexpr int contentHeight = 192;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetNameContent)
};
} // namespace HvxDialog

#pragma once

#include "interface_kit/look/HvxGlobalLNF.h"

namespace HvxDialog
{
// The dialogs' look: the kit's fonts, and rounded text fields whose white
// outline marks the focused field.
class LookAndFeel : public HvxGlobalLNF
{
public:
    LookAndFeel() = default;

    void fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                  juce::TextEditor& editor) override;
    void drawTextEditorOutline(juce::Graphics& g, int width, int height,
                               juce::TextEditor& editor) override;

    static constexpr float cornerRadius = 12.0f;
    static constexpr float focusOutlineWidth = 2.0f;
};
} // namespace HvxDialog

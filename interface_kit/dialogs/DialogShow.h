#pragma once

#include "interface_kit/dialogs/DialogResult.h"

#include <functional>

namespace HvxDialog
{
// A message with a confirming button ("OK" when confirmText is empty) and a
// cancel button, hidden when cancelText is empty. onResult gets 1 or 0.
void showConfirmDialog(juce::Component* parent, const juce::String& title,
                       const juce::String& message, const juce::String& confirmText,
                       const juce::String& cancelText, std::function<void(int)> onResult);

// The preset name dialog. onResult gets 1 or 0 with the field's text.
void showPresetNameDialog(juce::Component* parent, const juce::String& title,
                          const juce::String& message, const juce::String& initialName,
                          std::function<void(int, const juce::String&)> onResult);

// The builders: they wire only their own content class, and only with a host.
void wireConfirmContent(HvxModalContent* content, juce::Component* host,
                        std::function<void(int)> finish);
void wirePresetNameContent(HvxModalContent* content, juce::Component* host,
                           std::function<void(int)> finish);
} // namespace HvxDialog

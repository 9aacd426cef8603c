#pragma once

#include "interface_kit/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The A/B state menu: four rows of outline buttons; an item's action runs,
// then the menu is dismissed.
class HvxStateMenu : public juce::Component
{
public:
    using Action = std::function<void()>;

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;

    HvxStateMenu(const juce::String& title, bool canPaste, Action onCopyToOther, Action onCopy,
                 Action onPaste, Action onReset, Action dismiss);

    void paint(juce::Graphics&) override {}
    void resized() override;

    std::function<void()> onDismiss;

private:
    void addItemButton(BarButton& button, Action action, bool topLeft, bool topRight,
                       bool bottomLeft, bool bottomRight);
    // The action first, then the dismissal, through a copy: closing may
    // delete the menu.
    static void itemClicked(juce::Component::SafePointer<HvxStateMenu> menu, const Action& action);

    BarButton titleButton, copyButton, pasteButton, resetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HvxStateMenu)
};

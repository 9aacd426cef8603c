/*
 * Builds a column of four buttons and wires each to an action given by the caller. A click passes
 * through itemClicked, which runs the action and then asks the owner to dismiss the menu, if the
 * menu still exists.
 */
#include "editor/slots/StateMenu.h"

#include "editor/BarFont.h"

namespace
{
constexpr int stateMenuRowHeight = 32;

juce::Font itemFont()
{
    return barFont(18.0f);
}
} // namespace

HvxStateMenu::HvxStateMenu(const juce::String& title, bool canPaste, Action onCopyToOther,
                           Action onCopy, Action onPaste, Action onReset, Action dismiss)
    : onDismiss(std::move(dismiss)), titleButton(title, itemFont()),
      copyButton("Copy state", itemFont()), pasteButton("Paste state", itemFont()),
      resetButton("Reset to default", itemFont())
{
    setOpaque(false);
    // The first row rounds its top corners and the last its bottom ones, so the column has the
    // outline of one panel.
    addItemButton(titleButton, std::move(onCopyToOther), true, true, false, false);
    addItemButton(copyButton, std::move(onCopy), false, false, false, false);
    addItemButton(pasteButton, std::move(onPaste), false, false, false, false);
    addItemButton(resetButton, std::move(onReset), false, false, true, true);
    pasteButton.setEnabled(canPaste);
}

void HvxStateMenu::resized()
{
    auto area = getLocalBounds();
    // Four rows of 32 fill the menu height of 128. In a shorter area the last rows shrink, down to
    // zero.
    for (auto* button : {&titleButton, &copyButton, &pasteButton, &resetButton})
        button->setBounds(area.removeFromTop(juce::jmin(area.getHeight(), stateMenuRowHeight)));
}

void HvxStateMenu::addItemButton(BarButton& button, Action action, bool topLeft, bool topRight,
                                 bool bottomLeft, bool bottomRight)
{
    addAndMakeVisible(button);
    button.alwaysLightText = true;
    button.textJustification = juce::Justification::centredLeft;
    button.textInset = 16;
    button.outlineHoverFill = true;
    button.cornerRadius = 12.0f;
    // The bottom flags swap places here, because the button takes its corners clockwise.
    button.setRoundedCorners(topLeft, topRight, bottomRight, bottomLeft);
    juce::Component::SafePointer<HvxStateMenu> menu(this);
    button.onClick = [menu, action]
    {
        itemClicked(menu, action);
    };
}

void HvxStateMenu::itemClicked(juce::Component::SafePointer<HvxStateMenu> menu,
                               const Action& action)
{
    if (action)
        action();
    // The action may have deleted the menu, which leaves the pointer null and nothing to dismiss.
    if (auto* alive = menu.getComponent())
    {
        auto dismiss = alive->onDismiss;
        if (dismiss)
            dismiss();
    }
}

#include "editor/VyrAudioProcessorEditor.h"

namespace
{
constexpr int panelFadeMs = 200;
} // namespace

void VyrAudioProcessorEditor::openPanel(juce::Component& panel)
{
    // fadeIn makes the panel visible itself; it does nothing for a panel that
    // already shows at full alpha.
    animator.fadeIn(&panel, panelFadeMs);
    panel.setVisible(true);
}

void VyrAudioProcessorEditor::closePanel(juce::Component& panel)
{
    // The proxy image does the fading; the panel itself goes at once.
    if (panel.isShowing())
        animator.animateComponent(&panel, panel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);
    panel.setVisible(false);
}

void VyrAudioProcessorEditor::toggleInfoPanel()
{
    if (isClosing)
        return;
    if (infoPanel.isVisible())
    {
        closePanel(infoPanel);
        setGlobalMouseCloserActive(false);
    }
    else
    {
        applyBypassDimming();
        openPanel(infoPanel);
        setGlobalMouseCloserActive(true);
    }
    restackLayers();
}

void VyrAudioProcessorEditor::setAdvancedPanelOpen(bool open)
{
    if (isClosing)
        return;
    advancedToggleButton.setButtonText(open ? "-" : "+");
    if (open)
    {
        refreshParameterControls();
        openPanel(advancedPanel);
    }
    else
        closePanel(advancedPanel);
    restackLayers();
}

bool VyrAudioProcessorEditor::isOutsideInfoPanel(juce::Point<int> screenPoint) const
{
    if (!infoPanel.isVisible() || modalCount > 0)
        return false;
    return !infoPanel.getScreenBounds().contains(screenPoint) &&
           !infoHitbox.getScreenBounds().contains(screenPoint);
}

void VyrAudioProcessorEditor::setGlobalMouseCloserActive(bool shouldBeActive)
{
    if (shouldBeActive == globalMouseCloserActive)
        return;
    globalMouseCloserActive = shouldBeActive;
    if (shouldBeActive)
        juce::Desktop::getInstance().addGlobalMouseListener(&globalMouseCloser);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(&globalMouseCloser);
}

bool VyrAudioProcessorEditor::handleOutsideClick(const juce::MouseEvent& event)
{
    return handleOutsideClick(event, juce::Time::getMillisecondCounter());
}

bool VyrAudioProcessorEditor::handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs)
{
    const auto point = event.getScreenPosition();
    // The editor and the global listener both see a click on the editor.
    if (lastOutsideClick.valid && lastOutsideClick.timeMs == nowMs &&
        lastOutsideClick.point == point)
        return false;
    if (!isOutsideInfoPanel(point))
        return false;
    lastOutsideClick = {nowMs, point, true};
    asyncCloseInfoPanel();
    return true;
}

void VyrAudioProcessorEditor::asyncCloseInfoPanel()
{
    // Posted, so the panel closes after the mouse event, never inside it.
    juce::Component::SafePointer<VyrAudioProcessorEditor> editor(this);
    juce::MessageManager::callAsync(
        [editor]
        {
            auto* alive = editor.getComponent();
            if (alive != nullptr && !alive->isClosing && alive->infoPanel.isVisible())
                alive->toggleInfoPanel();
        });
}

void VyrAudioProcessorEditor::mouseDown(const juce::MouseEvent& event)
{
    if (isClosing)
        return;
    if (handleOutsideClick(event))
        return;
    // Keys reach the key listener after a click on an empty area.
    if (event.eventComponent == this && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

void VyrAudioProcessorEditor::HalvexGlobalMouseCloser::mouseDown(const juce::MouseEvent& event)
{
    if (auto* editor = owner.getComponent(); editor != nullptr && !editor->isClosing)
        editor->handleOutsideClick(event);
}

/*
 * Runs the info panel: its three buttons, the logo hitbox that toggles it and the closing click
 * outside it. The panel's own visibility is the open state, and toggleInfoPanel is the one place
 * here that changes it after construction. While the panel is open a global mouse listener feeds
 * clicks into handleOutsideClick, which posts the close instead of doing it directly. Before
 * destruction the callbacks are detached and the hitbox's look and feel is released.
 */
#include "editor/panels/InfoPanelView.h"

#include "editor/BarFont.h"
#include "editor/ComponentThreadAccess.h"
#include "editor/WebLinks.h"
#include "editor/layers/ButtonFlash.h"
#include "editor/panels/ButtonStyles.h"
#include "editor/panels/PanelFade.h"
#include "interface_kit/look/Fonts.h"

InfoPanelView::InfoPanelView(VyrAudioProcessor& p, juce::Component& windowToUse, Host& hostToUse,
                             ButtonFlash& flash)
    : processor(p), window(windowToUse), host(hostToUse), buttonFlash(flash),
      manual("MANUAL", barFont(15.0f)), website("WEBSITE", barFont(15.0f)),
      shortcuts("SHORTCUTS", barFont(15.0f))
{
    infoPanel.setOpaque(false);
    // Starts closed; toggleInfoPanel reads this flag to decide which way to go.
    infoPanel.setVisible(false);

    hitbox.setButtonText({});
    // Fully transparent in every state, so the hitbox takes clicks without painting button colours
    // over what lies beneath.
    const juce::Colour clear{0x00000000u};
    hitbox.setColour(juce::TextButton::buttonColourId, clear);
    hitbox.setColour(juce::TextButton::buttonOnColourId, clear);
    hitbox.setColour(juce::TextButton::textColourOffId, clear);
    hitbox.setColour(juce::TextButton::textColourOnId, clear);
    hitbox.setWantsKeyboardFocus(false);
    hitboxLookAndFeel = halvex::ui::createHitboxLookAndFeel();
    // The component does not own its look and feel, so the object must stay alive until
    // releaseLookAndFeel clears this pointer.
    hitbox.setLookAndFeel(hitboxLookAndFeel.get());
    hitbox.onClick = [this]
    {
        toggleInfoPanel();
    };

    for (auto* button : {&manual, &website, &shortcuts})
    {
        // As children of the panel the buttons show, hide and move with it.
        infoPanel.addAndMakeVisible(*button);
        button->addListener(this);
        button->filledStyle = true;
        button->accentStyle = true;
        button->setAutoContrastText(true);
    }
    shortcuts.getProperties().set("role", "shortcut");
    updateShortcutsButton();
}

InfoPanelView::~InfoPanelView() = default;

void InfoPanelView::layOut()
{
    hitbox.setBounds(16, 0, 128, 64);
    // The buttons below are placed relative to this panel. Manual at 56, 152 therefore sits at 64,
    // 224 in the panel's parent. A width of 128 with 56 on either side fills the 240, and the rows
    // are 40 apart.
    infoPanel.setBounds(8, 72, 240, 288);
    manual.setBounds(56, 152, 128, 32);
    website.setBounds(56, 192, 128, 32);
    shortcuts.setBounds(56, 232, 128, 32);
}

void InfoPanelView::buttonClicked(juce::Button* button)
{
    if (host.isClosing() || button == nullptr)
        return;
    buttonFlash.flashButton(button, 0.4f);

    if (button == &manual)
        WebLinks::open(WebLinks::manualsUrl());
    else if (button == &website)
        WebLinks::open(WebLinks::websiteUrl());
    else if (button == &shortcuts)
    {
        processor.setShortcutsEnabled(!processor.areShortcutsEnabled());
        // Reads the setting back from the processor, so the button shows what is stored there and
        // not what was asked for.
        updateShortcutsButton();
    }
}

void InfoPanelView::updateShortcutsButton()
{
    const bool on = processor.areShortcutsEnabled();
    shortcuts.setToggleState(on, juce::dontSendNotification);
    applyButtonStyle(shortcuts, toggleButtonStyle(on));
}

void InfoPanelView::toggleInfoPanel()
{
    if (host.isClosing())
        return;
    // closePanel hides the panel at once and leaves the fade to a proxy image, so this test is
    // already right if the hitbox is clicked again during the fade.
    if (infoPanel.isVisible())
    {
        panelFade::closePanel(animator, infoPanel);
        setGlobalMouseCloserActive(false);
    }
    else
    {
        host.applyBypassDimming();
        panelFade::openPanel(animator, infoPanel);
        setGlobalMouseCloserActive(true);
    }
    // Runs after both branches, because opening and closing each change which layers are visible.
    host.restackLayers();
}

bool InfoPanelView::isOutsideInfoPanel(juce::Point<int> screenPoint) const
{
    // While a modal is up, clicks belong to it and must not close the panel behind it.
    if (!infoPanel.isVisible() || host.modalCount() > 0)
        return false;
    // The hitbox counts as inside. Otherwise pressing it would post a close, and its own click
    // would then toggle the panel open again.
    return !infoPanel.getScreenBounds().contains(screenPoint) &&
           !hitbox.getScreenBounds().contains(screenPoint);
}

void InfoPanelView::setGlobalMouseCloserActive(bool shouldBeActive)
{
    // Keeps registration and removal paired: repeated calls with the same value do nothing, so the
    // listener is never added twice by this method.
    if (shouldBeActive == closerActive)
        return;
    closerActive = shouldBeActive;
    if (shouldBeActive)
        juce::Desktop::getInstance().addGlobalMouseListener(&mouseCloser);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(&mouseCloser);
}

bool InfoPanelView::handleOutsideClick(const juce::MouseEvent& event)
{
    return handleOutsideClick(event, juce::Time::getMillisecondCounter());
}

bool InfoPanelView::handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs)
{
    const auto point = event.getScreenPosition();
    // The window and the global listener both see a click on the window.
    if (lastOutsideClick.valid && lastOutsideClick.timeMs == nowMs &&
        lastOutsideClick.point == point)
        return false;
    if (!isOutsideInfoPanel(point))
        return false;
    // Stored only when a close is posted; clicks inside the panel leave the last record as it was.
    lastOutsideClick = {nowMs, point, true};
    asyncCloseInfoPanel();
    return true;
}

void InfoPanelView::asyncCloseInfoPanel()
{
    // Posted, so the panel closes after the mouse event, never inside it.
    callAsyncWhileAlive(window,
                        [this]
                        {
                            // Checked again because the panel may have closed, or the window begun
                            // closing, since the post. Without the visibility test the toggle
                            // would open a panel that had just been closed.
                            if (!host.isClosing() && infoPanel.isVisible())
                                toggleInfoPanel();
                        });
}

void InfoPanelView::detachCallbacks(bool mayTouchComponents)
{
    // On a thread that may not touch components, only the flag is reset; the listeners, the
    // animations and the click callback are left alone.
    if (!mayTouchComponents)
    {
        closerActive = false;
        return;
    }
    setGlobalMouseCloserActive(false);
    // Passing true moves animated components to their final positions instead of stopping them
    // midway.
    animator.cancelAllAnimations(true);
    hitbox.onClick = nullptr;
    for (auto* button : {&manual, &website, &shortcuts})
        button->removeListener(this);
}

void InfoPanelView::releaseLookAndFeel()
{
    // The pointer must be cleared before the object is deleted, or the hitbox would be left
    // pointing at freed memory.
    hitbox.setLookAndFeel(nullptr);
    hitboxLookAndFeel.reset();
}

InfoPanelView::HalvexGlobalMouseCloser::HalvexGlobalMouseCloser(juce::Component& windowToUse,
                                                                InfoPanelView& ownerToUse)
    : window(&windowToUse), owner(ownerToUse)
{
}

void InfoPanelView::HalvexGlobalMouseCloser::mouseDown(const juce::MouseEvent& event)
{
    // The window is held by a SafePointer, which turns null when it is deleted. Testing it first
    // means the owner is not reached once the window has gone.
    if (window != nullptr && !owner.host.isClosing())
        owner.handleOutsideClick(event);
}

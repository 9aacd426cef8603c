// The stack of open dialog hosts over the editor, their closing fades, and
// the bypass dimming that steps aside while a dialog is open.

#include "editor/VyrAudioProcessorEditor.h"

#include "editor/ComponentThreadAccess.h"
#include "interface_kit/dialogs/ModalTransitionHost.h"
#include "interface_kit/look/Palette.h"

#include <algorithm>

namespace
{
// The first text field of a dialog that can take the keys.
juce::Component* findTextField(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            if (field->isShowing() && field->isEnabled() && field->getWantsKeyboardFocus())
                return field;
        if (auto* nested = findTextField(*child))
            return nested;
    }
    return nullptr;
}

void postCloseModal(juce::Component* editor, juce::Component* host)
{
    juce::MessageManager::callAsync(
        [safeEditor = juce::Component::SafePointer<juce::Component>(editor),
         safeHost = juce::Component::SafePointer<juce::Component>(host)]
        {
            if (safeEditor != nullptr && safeHost != nullptr)
                VyrAudioProcessorEditor::closeModal(safeEditor.getComponent(),
                                                    safeHost.getComponent());
        });
}
} // namespace

void VyrAudioProcessorEditor::pushModal(std::unique_ptr<juce::Component> host)
{
    if (host == nullptr || !mayTouchComponentsNow())
        return; // the host goes with the pointer

    host->setVisible(true);
    addAndMakeVisible(*host);
    host->setBounds(getLocalBounds());
    host->toFront(true);
    host->grabKeyboardFocus();
    appendModal(std::move(host));
    modalStackChanged();
}

void VyrAudioProcessorEditor::appendModal(std::unique_ptr<juce::Component> host)
{
    if (host != nullptr)
        modalStack.push_back(std::move(host));
}

void VyrAudioProcessorEditor::modalStackChanged()
{
    modalCount = (int)modalStack.size();
    if (modalCount > 0)
    {
        topModal = modalStack.back().get();
        // The dialog host dims the editor itself.
        bypassDimOverlay.setVisible(false);
    }
    else
    {
        topModal = nullptr;
        if (!isClosing)
            applyBypassDimming();
    }

    if (auto* top = topModal.getComponent())
    {
        top->setBounds(getLocalBounds());
        // Focus already inside the dialog (its name field) stays where it is.
        const bool focusInside = top->hasKeyboardFocus(true);
        top->toFront(!focusInside);
        if (!focusInside)
            top->grabKeyboardFocus();
    }
}

void VyrAudioProcessorEditor::closeModal(juce::Component* host)
{
    closeModal(this, host);
}

void VyrAudioProcessorEditor::closeModal(juce::Component* editor, juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (!mayTouchComponentsNow())
    {
        postCloseModal(editor, host);
        return;
    }

    auto* owner = dynamic_cast<VyrAudioProcessorEditor*>(editor);
    if (owner == nullptr)
        return;

    if (auto* transition = dynamic_cast<halvex::ui::ModalTransitionHost*>(host))
    {
        transition->beginClose(
            [safeOwner = juce::Component::SafePointer<VyrAudioProcessorEditor>(owner),
             safeHost = juce::Component::SafePointer<juce::Component>(host)]
            {
                if (safeOwner != nullptr && safeHost != nullptr)
                    safeOwner->removeModal(safeHost.getComponent());
            });
        return;
    }
    owner->removeModal(host);
}

void VyrAudioProcessorEditor::removeModal(juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (!mayTouchComponentsNow())
    {
        // Through closeModal, so the host still fades out first.
        postCloseModal(this, host);
        return;
    }

    const auto found = std::find_if(modalStack.begin(), modalStack.end(),
                                    [host](const auto& entry) { return entry.get() == host; });
    if (found == modalStack.end())
        return;

    host->setLookAndFeel(nullptr);
    removeChildComponent(host);
    modalStack.erase(found);
    modalStackChanged();
}

void VyrAudioProcessorEditor::focusGained(FocusChangeType)
{
    // The window regaining the focus hands it to the editor itself (the
    // framework does so on Linux after every click in an embedded window);
    // behind an open dialog the keys belong to the dialog.
    if (!isClosing && modalCount > 0)
        focusTopModal();
}

// Re-stacking happens under the user's hands (automation, flashes, call-outs):
// a name field being typed into keeps the keys.
void VyrAudioProcessorEditor::raiseTopModal()
{
    if (modalCount <= 0 || topModal == nullptr)
        return;
    topModal->toFront(false);
    focusTopModal();
}

void VyrAudioProcessorEditor::focusTopModal()
{
    auto* top = topModal.getComponent();
    if (top == nullptr || top->hasKeyboardFocus(true))
        return;
    if (auto* field = findTextField(*top))
        field->grabKeyboardFocus();
    else
        top->grabKeyboardFocus();
}

void VyrAudioProcessorEditor::applyBypassDimming()
{
    if (isClosing)
        return;

    bypassDimOverlay.fillColour = halvex::ui::palette::black;
    bypassDimOverlay.repaint();
    bypassDimOverlay.setInterceptsMouseClicks(false, false);

    for (juce::Component* control :
         {static_cast<juce::Component*>(&bypassButton),
          static_cast<juce::Component*>(&previousPresetButton),
          static_cast<juce::Component*>(&nextPresetButton),
          static_cast<juce::Component*>(&presetDisplayButton),
          static_cast<juce::Component*>(&slotAButton), static_cast<juce::Component*>(&slotBButton),
          static_cast<juce::Component*>(&advancedToggleButton)})
        control->setInterceptsMouseClicks(true, true);

    const bool bypassed = bypassParameter != nullptr && bypassParameter->getValue() > 0.5f;
    bypassButton.setToggleState(bypassed, juce::dontSendNotification);
    ledImage.setVisible(!bypassed);
    bypassDimShown = bypassed;

    if (bypassed)
        bypassDimOverlay.showPersistent(0.72f);
    else
        bypassDimOverlay.fadeOut();

    restackLayers();
    repaint();
}

/*
 * Owns the open dialog hosts and keeps the last one in front with the keyboard focus. pushModal
 * parents a host, appends it and announces the change; closeModal lets a host that supports
 * transitions fade before removeModal deletes it. Both closing calls pass through mayActOnHostNow,
 * which posts the request when components may not be touched at once.
 */
#include "editor/modal/ModalStack.h"

#include "editor/ComponentThreadAccess.h"
#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/dialogs/ModalTransitionHost.h"

#include <algorithm>

namespace
{
// The first text field of a dialog that can take the keys.
juce::Component* findTextField(juce::Component& parent)
{
    // Depth first. A field that is hidden, disabled or refuses focus is passed over and the search
    // goes on.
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

// Through the window's dialog interface on the message thread, so the host
// still fades out first; nothing happens when either has gone by then.
void postCloseModal(juce::Component& window, juce::Component* host)
{
    juce::MessageManager::callAsync(
        [safeWindow = juce::Component::SafePointer<juce::Component>(&window),
         safeHost = juce::Component::SafePointer<juce::Component>(host)]
        {
            if (safeWindow == nullptr || safeHost == nullptr)
                return;
            if (auto* parent = dynamic_cast<HvxDialog::DialogParent*>(safeWindow.getComponent()))
                parent->closeModal(safeHost.getComponent());
        });
}
} // namespace

ModalStack::ModalStack(juce::Component& windowToUse, std::function<void(bool)> stackChanged)
    : window(windowToUse), onStackChanged(std::move(stackChanged))
{
}

ModalStack::~ModalStack() = default;

void ModalStack::pushModal(std::unique_ptr<juce::Component> host)
{
    if (host == nullptr || !mayTouchComponentsNow())
        return; // the host goes with the pointer

    // The host must be visible and in the window before it can take the focus.
    host->setVisible(true);
    window.addAndMakeVisible(*host);
    host->setBounds(window.getLocalBounds());
    host->toFront(true);
    host->grabKeyboardFocus();
    appendModal(std::move(host));
    modalStackChanged();
}

// Takes ownership and nothing more; parenting the host and calling modalStackChanged are left to
// the caller.
void ModalStack::appendModal(std::unique_ptr<juce::Component> host)
{
    if (host != nullptr)
        stack.push_back(std::move(host));
}

void ModalStack::modalStackChanged()
{
    if (onStackChanged)
        onStackChanged(!stack.empty());

    // Looked up after the callback, so a change the callback makes to the stack is respected.
    if (auto* topHost = topModal())
    {
        topHost->setBounds(window.getLocalBounds());
        // Focus already inside the dialog (its name field) stays where it is.
        const bool focusInside = topHost->hasKeyboardFocus(true);
        topHost->toFront(!focusInside);
        if (!focusInside)
            topHost->grabKeyboardFocus();
    }
}

// A removeModal call that has to be posted comes back as closeModal, so it fades the host where an
// immediate one would not.
bool ModalStack::mayActOnHostNow(juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
    if (mayTouchComponentsNow())
        return true;
    // Through closeModal, so the host still fades out first.
    postCloseModal(window, host);
    return false;
}

void ModalStack::closeModal(juce::Component* host)
{
    if (!mayActOnHostNow(host))
        return;

    if (auto* transition = dynamic_cast<halvex::ui::ModalTransitionHost*>(host))
    {
        // The end of the fade comes later, when the host may already be gone, so both pointers are
        // checked again.
        transition->beginClose(
            [safeWindow = juce::Component::SafePointer<juce::Component>(&window),
             safeHost = juce::Component::SafePointer<juce::Component>(host), this]
            {
                if (safeWindow != nullptr && safeHost != nullptr)
                    removeModal(safeHost.getComponent());
            });
        return;
    }
    removeModal(host);
}

void ModalStack::removeModal(juce::Component* host)
{
    if (!mayActOnHostNow(host))
        return;

    // The host is compared by address, so one that is not in the stack is ignored.
    const auto found = std::find_if(stack.begin(), stack.end(),
                                    [host](const auto& entry) { return entry.get() == host; });
    if (found == stack.end())
        return;

    host->setLookAndFeel(nullptr);
    window.removeChildComponent(host);
    // This deletes the host, so the pointer must not be used afterwards. With A below B, removing
    // B makes A the top dialog, and the call below gives it the focus.
    stack.erase(found);
    modalStackChanged();
}

void ModalStack::clear(bool mayTouchComponents)
{
    if (mayTouchComponents)
    {
        for (auto& host : stack)
        {
            host->setLookAndFeel(nullptr);
            window.removeChildComponent(host.get());
        }
        stack.clear();
        modalStackChanged();
        return;
    }
    // The hosts are deleted without detaching them by hand, and the callback does not run.
    stack.clear();
}

void ModalStack::raiseTopModal()
{
    auto* topHost = topModal();
    if (topHost == nullptr)
        return;
    topHost->toFront(false);
    focusTopModal();
}

// Unlike modalStackChanged, this prefers a usable text field over the host itself, and leaves
// focus already inside the dialog alone.
void ModalStack::focusTopModal()
{
    auto* topHost = topModal();
    if (topHost == nullptr || topHost->hasKeyboardFocus(true))
        return;
    if (auto* field = findTextField(*topHost))
        field->grabKeyboardFocus();
    else
        topHost->grabKeyboardFocus();
}

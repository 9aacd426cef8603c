#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The dialog hosts open over the window, bottom to top. The window is the
// hosts' parent and the kit's dialog parent; it hands every call of that
// interface on to this stack.
class ModalStack
{
public:
    // stackChanged runs after every change, told whether a dialog is open.
    ModalStack(juce::Component& window, std::function<void(bool anyOpen)> stackChanged);
    ~ModalStack();

    // Adds a host over everything, with the keys, and takes it.
    void pushModal(std::unique_ptr<juce::Component> host);
    void appendModal(std::unique_ptr<juce::Component> host);
    void modalStackChanged();
    // Fades a host out, then removes it; from any thread.
    void closeModal(juce::Component* host);
    void removeModal(juce::Component* host);
    // Drops every host at once, as the window goes.
    void clear(bool mayTouchComponents);

    int modalCount() const { return (int)stack.size(); }
    juce::Component* topModal() const { return stack.empty() ? nullptr : stack.back().get(); }
    const std::vector<std::unique_ptr<juce::Component>>& hosts() const { return stack; }

    // Keyboard focus behind an open dialog goes on to the dialog.
    void focusTopModal();
    // The top dialog to the front; a name field being typed into keeps the keys.
    void raiseTopModal();

private:
    // False when the host is gone or the call was posted to the message thread.
    bool mayActOnHostNow(juce::Component* host);

    juce::Component& window;
    std::function<void(bool)> onStackChanged;
    std::vector<std::unique_ptr<juce::Component>> stack;

    JUCE_DECLARE_NON_COPYABLE(ModalStack)
};

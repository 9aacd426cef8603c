#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace HvxDialog
{
// What a component must offer to have dialogs shown over it: the stack of
// open dialog hosts it owns. A parent without it gets no dialogs. The kit
// knows its parent only through this, never through the editor's class.
//
// The editor implements it over its own stack: appendModal appends to
// modalStack, modalStackChanged is its own, and closeModal(host) forwards to
// its static closeModal(editor, host).
class DialogParent
{
public:
    virtual ~DialogParent() = default;

    // Takes ownership of a host that was already added as the topmost child;
    // the last host appended is on top.
    virtual void appendModal(std::unique_ptr<juce::Component> host) = 0;

    // Called after every change of the stack.
    virtual void modalStackChanged() = 0;

    // Starts closing a host; it is removed from the stack and deleted once
    // its fade has ended.
    virtual void closeModal(juce::Component* host) = 0;
};
} // namespace HvxDialog

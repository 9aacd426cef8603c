#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace HvxDialog
{
class HvxModalContent;

constexpr int resultCancel = 0;
constexpr int resultConfirm = 1;

// Wires a content's controls to the finish function object.
using ContentBuilder =
    std::function<void(HvxModalContent* content, juce::Component* host, std::function<void(int)>)>;

// The caller's view of the answer.
using ContentResultHandler = std::function<void(HvxModalContent* content, int result)>;

// Hands one result to the caller and then has the parent close the host.
struct DialogResultState
{
    juce::Component::SafePointer<juce::Component> parent;
    juce::Component::SafePointer<juce::Component> host;
    HvxModalContent* content = nullptr; // owned by the host
    ContentResultHandler onResult;

    // Message thread only. Does nothing once the parent or the host is gone.
    void deliver(int result) const;
};
} // namespace HvxDialog

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Tells the window when a component around it shows or hides. The framework
// tells a component of its own visibility only, and a host may hide the view
// it put the window in rather than the window itself.
class ParentVisibilityWatch : private juce::ComponentListener
{
public:
    ParentVisibilityWatch(juce::Component& window, std::function<void()> onChange);
    ~ParentVisibilityWatch() override;

    // Watches the window's parents as they are now.
    void followParents();
    // Stops watching; from the message thread, or a thread holding its lock.
    void stop();
    // Stops watching without touching the parents, on a thread that may not.
    void forget() { parents.clear(); }

private:
    void componentVisibilityChanged(juce::Component& parent) override;

    juce::Component& window;
    std::function<void()> changed;
    std::vector<juce::Component::SafePointer<juce::Component>> parents;

    JUCE_DECLARE_NON_COPYABLE(ParentVisibilityWatch)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts the repaints a visible component asks for (a repaint of a visible
// component tells its cached image first).
struct RepaintCounter : juce::CachedComponentImage
{
    int count = 0;
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}
};

// Installs a counter on the component, which then owns it.
inline RepaintCounter& countRepaints(juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage(counter);
    counter->count = 0; // installing it repaints once
    return *counter;
}

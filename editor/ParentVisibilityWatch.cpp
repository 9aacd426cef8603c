/*
 * Listens to every component above the window and reports when one shows or hides; the list is a
 * snapshot, so followParents must run again after the window changes parents.
 */
#include "editor/ParentVisibilityWatch.h"

ParentVisibilityWatch::ParentVisibilityWatch(juce::Component& windowToWatch,
                                             std::function<void()> onChange)
    : window(windowToWatch), changed(std::move(onChange))
{
}

ParentVisibilityWatch::~ParentVisibilityWatch()
{
    stop();
}

void ParentVisibilityWatch::followParents()
{
    stop();
    for (auto* parent = window.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
    {
        parent->addComponentListener(this);
        parents.emplace_back(parent);
    }
}

void ParentVisibilityWatch::stop()
{
    // A parent deleted since then reads as null and is skipped.
    for (auto& parent : parents)
        if (parent != nullptr)
            parent->removeComponentListener(this);
    parents.clear();
}

void ParentVisibilityWatch::componentVisibilityChanged(juce::Component&)
{
    if (changed)
        changed();
}

/*
 * Keeps one slot's state behind a lock, handing out copies so that readers hold no reference into
 * it.
 */
#include "editor/slots/StateClipboard.h"

StateClipboard::Contents StateClipboard::read() const
{
    const juce::ScopedLock hold(lock);
    return {stateBlob, presetName, slotDirty, slotHasBaseline, baseline};
}

void StateClipboard::write(Contents contents)
{
    const juce::ScopedLock hold(lock);
    // Swapping leaves the old data in the parameter, which is freed after the lock is released.
    stateBlob.swapWith(contents.stateBlob);
    presetName.swapWith(contents.presetName);
    slotDirty = contents.slotDirty;
    slotHasBaseline = contents.slotHasBaseline;
    baseline.swap(contents.baseline);
}

juce::MemoryBlock StateClipboard::readStateBlob() const
{
    const juce::ScopedLock hold(lock);
    return stateBlob;
}

StateClipboard& stateClipboard()
{
    static StateClipboard clipboard;
    return clipboard;
}

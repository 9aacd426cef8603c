/*
 * Moves complete parameter states between the live tree and the blobs stored for two slots. The
 * active slot is read from the live tree and the other from its blob; writing to the active slot
 * also applies the new state. Each operation that touches slot data holds a guard scope for its
 * whole run, and since that lock is recursive, the larger operations are built from the smaller
 * ones. Preset name, baseline and dirty state are kept beside the blob and are updated in separate
 * steps.
 */
#include "processor/state/SlotOperations.h"

#include "processor/presets/DefaultPresetKey.h"
#include "processor/state/DocumentNames.h"
#include "processor/state/ExactStateRecall.h"
#include "processor/state/StateDocuments.h"

SlotOperations::SlotOperations(juce::AudioProcessorValueTreeState& tree, SlotStore& store,
                               SlotChangeTracking& changeTracking,
                               SlotOperationGuard& operationGuard, PendingChanges& pending)
    : parameters(tree), slots(store), tracking(changeTracking), guard(operationGuard),
      changes(pending)
{
}

bool SlotOperations::isValidStateBlob(const juce::MemoryBlock& blob)
{
    return isValidSlotBlob(blob);
}

void SlotOperations::makeStateBlob(juce::MemoryBlock& blob)
{
    // copyState returns a separate copy, so the property set and the stripping below do not reach
    // the live tree.
    auto state = parameters.copyState();
    state.setProperty(ParameterDocumentNames::sentinelVersion, 1, nullptr);
    stripTransientProperties(state);
    // A failed write leaves an empty blob, which is how callers learn of it, as there is no return
    // value.
    if (!writeTreeAsBinary(state, blob))
        blob.reset();
}

// Replaces the live parameters with the blob's. It touches neither the active slot number nor any
// baseline; callers settle those. A refused blob leaves the live state alone and returns false,
// though the change is still announced.
bool SlotOperations::runApplyProcedure(const juce::MemoryBlock& blob)
{
    bool applied = false;
    {
        const SlotOperationGuard::ApplyScope applying(guard);
        auto loaded = parseSlotBlob(blob);
        if (loaded.isValid())
        {
            // The bypass is global: the slot never carries it, the live value stays.
            const auto live = parameters.copyState();
            // The same migration runs in the tracking's storedValues, so a blob is compared by the
            // values it would have once applied.
            migrateState(loaded);
            stripTransientProperties(loaded);
            copyParamChild(live, loaded, ParameterIds::bypass);
            replaceStateExactly(parameters, loaded, {ParameterIds::bypass});
            applied = true;
        }
    }
    // Outside the inner block, so this apply scope has already ended when the change is announced.
    changes.markChanged();
    return applied;
}

bool SlotOperations::applyStateBlob(const juce::MemoryBlock& blob)
{
    const SlotOperationGuard::Scope serialised(guard);
    return runApplyProcedure(blob);
}

void SlotOperations::switchToSlot(int target)
{
    // Held before the active slot is read, so that it cannot change before the switch begins. The
    // change scope below takes the same lock again, and a switch to the slot already active never
    // opens it.
    const SlotOperationGuard::Scope serialised(guard);
    target = SlotStore::clampSlot(target);
    const int active = slots.getActiveSlot();
    if (target == active)
        return;

    // From here on no notification charges either slot, so the outgoing
    // slot's flag, taken from the settings it leaves behind, stays true to them.
    const SlotOperationGuard::ActiveSlotChange changingSlot(guard);
    juce::MemoryBlock outgoing;
    makeStateBlob(outgoing);
    slots.setBlob(active, outgoing);
    // Judged from the blob just saved and not from the live values, which automation may have
    // moved since.
    tracking.recomputeStoredSlotDirty(active, outgoing);
    const auto incoming = slots.getBlob(target);

    // If the incoming blob is refused, the slot number does not move: the old slot stays active,
    // with its blob and flag already brought up to date.
    if (!runApplyProcedure(incoming))
        return;

    slots.setActiveSlot(target);
    // A slot that never had a baseline takes the values just loaded and starts clean. One that has
    // a baseline keeps it, and the recompute that follows finds what differs from it.
    tracking.ensureSlotBaseline(target);
    tracking.recomputeSlotDirty(target);
    tracking.clearDirtyGuard();
    changes.markChanged();
}

bool SlotOperations::getSlotStateBlob(int slot, juce::MemoryBlock& blob)
{
    const SlotOperationGuard::Scope serialised(guard);
    if (SlotStore::clampSlot(slot) == slots.getActiveSlot())
    {
        makeStateBlob(blob);
        // The size is zero when the live state could not be written.
        return blob.getSize() > 0 && isValidStateBlob(blob);
    }
    blob = slots.getBlob(slot);
    return isValidStateBlob(blob);
}

bool SlotOperations::getSlotStateTree(int slot, juce::ValueTree& tree)
{
    const SlotOperationGuard::Scope serialised(guard);
    // Emptied first, so a caller that ignores a false result holds an invalid tree and not its
    // earlier contents.
    tree = {};
    juce::MemoryBlock blob;
    if (!getSlotStateBlob(slot, blob))
        return false;
    auto parsed = parseSlotBlob(blob);
    if (!parsed.isValid())
        return false;
    stripTransientProperties(parsed);
    tree = parsed;
    return true;
}

// Stores a stripped rewrite of the blob, not the bytes passed in, and parses before storing, so a
// refused blob leaves the slot untouched. The slot's name, baseline and dirty bits are not updated
// here; copySlot and resetSlotToDefault set them afterwards.
bool SlotOperations::setSlotStateBlob(int slot, const juce::MemoryBlock& blob)
{
    const SlotOperationGuard::Scope serialised(guard);
    slot = SlotStore::clampSlot(slot);
    auto tree = parseSlotBlob(blob);
    if (!tree.isValid())
        return false;
    stripTransientProperties(tree);
    juce::MemoryBlock stripped;
    if (!writeTreeAsBinary(tree, stripped))
        return false;

    slots.setBlob(slot, stripped);

    if (slot != slots.getActiveSlot())
    {
        changes.markChanged();
        return true;
    }
    // The active slot's settings are the live ones, so storing alone would leave the two apart.
    return runApplyProcedure(stripped);
}

bool SlotOperations::readSlotCopy(int slot, SlotCopy& copy)
{
    const SlotOperationGuard::Scope serialised(guard);
    slot = SlotStore::clampSlot(slot);
    // The values are read back from the blob just taken, not from the parameters again, so
    // settings and dirty bits describe the same moment.
    if (!getSlotStateBlob(slot, copy.blob) || !tracking.storedValues(copy.blob, copy.values))
        return false;
    copy.presetKey = slots.getPresetName(slot).trim();
    copy.baseline = slots.getBaseline(slot);
    copy.hasBaseline = slots.hasBaseline(slot);
    // The active slot's own flag may not have caught up with the live values
    // the blob took; the blob's values decide.
    copy.dirtyBits = copy.hasBaseline ? tracking.dirtyBits(copy.values, copy.baseline) : 0;
    copy.dirty = copy.dirtyBits != 0;
    return true;
}

bool SlotOperations::copySlot(int sourceSlot, int destinationSlot)
{
    // One scope spans the read and the write, so no other operation can alter the source or switch
    // slots between them.
    const SlotOperationGuard::Scope serialised(guard);
    sourceSlot = SlotStore::clampSlot(sourceSlot);
    destinationSlot = SlotStore::clampSlot(destinationSlot);
    if (sourceSlot == destinationSlot)
        return true;

    SlotCopy copy;
    if (!readSlotCopy(sourceSlot, copy) || !setSlotStateBlob(destinationSlot, copy.blob))
        return false;
    // The baseline travels with the settings, so the copy differs from it just as the source did:
    // a value of 0.7 over a baseline of 0.5 is still a change in the destination.
    setSlotMetadata(destinationSlot, copy.presetKey, copy.dirty, copy.hasBaseline,
                    juce::Array<float>(copy.baseline.data(), SlotStore::numTracked));
    // setSlotMetadata publishes the flag but does not write the single bits, so they are set here.
    slots.setDirtyBits(destinationSlot, copy.dirtyBits);
    // Live now: automation may already have moved what was applied.
    if (destinationSlot == slots.getActiveSlot())
        tracking.recomputeSlotDirty(destinationSlot);
    return true;
}

bool SlotOperations::copyActiveSlotToOther()
{
    const SlotOperationGuard::Scope serialised(guard);
    const int active = slots.getActiveSlot();
    // The slots are numbered 0 and 1, so 1 - active is the other one.
    return copySlot(active, 1 - active);
}

bool SlotOperations::resetSlotToDefault(int slot)
{
    const SlotOperationGuard::Scope serialised(guard);
    slot = SlotStore::clampSlot(slot);
    auto state = parameters.copyState();
    // The defaults go into the copied state; the live parameters move only if the slot turns out
    // to be active, when setSlotStateBlob applies the blob.
    resetParamValuesToDefaults(state, parameters);
    stripTransientProperties(state);
    juce::MemoryBlock blob;
    if (!writeTreeAsBinary(state, blob))
        return false;

    // Built from the parameters' own defaults because the slot may not be active, in which case
    // the live values say nothing about it. A missing parameter gets 0, as in
    // currentNormalisedValue.
    SlotStore::Baseline defaults{};
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        auto* parameter = tracking.getBaselineParameter(i);
        defaults[static_cast<size_t>(i)] =
            parameter != nullptr ? juce::jlimit(0.0f, 1.0f, parameter->getDefaultValue()) : 0.0f;
    }

    if (!setSlotStateBlob(slot, blob))
        return false;

    slots.setPresetName(slot, PresetKeys::factoryDefault);
    slots.setBaseline(slot, defaults);
    slots.setHasBaseline(slot, true);
    slots.publishDirty(slot, false);
    changes.markChanged();
    return true;
}

void SlotOperations::setSlotMetadata(int slot, const juce::String& presetKey, bool dirty,
                                     bool hasBaseline, const juce::Array<float>& values)
{
    const SlotOperationGuard::Scope serialised(guard);
    slots.setPresetName(slot, presetKey);
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        // Entries missing from a short array become 0, and so do negative, infinite and NaN
        // values; larger ones are capped, so 1.2 is stored as 1 and -0.1 as 0.
        const float v = i < values.size() ? values[i] : 0.0f;
        slots.setBaselineValue(slot, i, (std::isfinite(v) && v >= 0.0f) ? std::min(v, 1.0f) : 0.0f);
    }
    slots.setHasBaseline(slot, hasBaseline);
    // Without a baseline there is nothing to differ from, so the dirty argument is then ignored.
    slots.publishDirty(slot, hasBaseline && dirty);
    changes.markChanged();
}

void SlotOperations::setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey)
{
    const SlotOperationGuard::Scope serialised(guard);
    slots.setPresetName(slot, presetKey);
    // The live values become the baseline, so the slot counts as unchanged from the preset just
    // named; those values must be in place before this call.
    tracking.rebaselineSlot(slot);
}

void SlotOperations::seedEmptySlotBlobs()
{
    const SlotOperationGuard::Scope serialised(guard);
    // Tested first so that the live state is not copied and written out when no slot needs it.
    if (!slots.hasEmptyBlob())
        return;
    juce::MemoryBlock blob;
    makeStateBlob(blob);
    slots.fillEmptyBlobs(blob);
}

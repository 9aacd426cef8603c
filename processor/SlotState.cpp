/*
 * Keeps two complete parameter states, slots 0 and 1, and moves them in and out of the live
 * parameters. The active slot lives in the parameters, and switchToSlot saves it to its blob on
 * leaving; the other slot's values exist only as its blob. Blobs coming in are parsed and
 * stripped, and runApplyProcedure puts them live with change tracking muted. slotOperationLock is
 * held across a whole operation and is taken again by nested calls, while spin locks guard the
 * blobs and the names.
 */
#include "ExactStateRecall.h"
#include "StateDocuments.h"
#include "VyrAudioProcessor.h"

namespace
{
constexpr const char* defaultPresetKey = "Factory/Default";

juce::String keyOrDefault(const juce::String& key)
{
    const auto trimmed = key.trim();
    return trimmed.isEmpty() ? juce::String(defaultPresetKey) : trimmed;
}
} // namespace

bool VyrAudioProcessor::isValidStateBlob(const juce::MemoryBlock& blob)
{
    return isValidSlotBlob(blob);
}

// Leaves the blob empty on failure, which getSlotStateBlob tests for.
void VyrAudioProcessor::makeStateBlob(juce::MemoryBlock& blob)
{
    auto state = parameters.copyState();
    state.setProperty("filterOffSentinelsVersion", 1, nullptr);
    stripTransientProperties(state);
    if (!writeTreeAsBinary(state, blob))
        blob.reset();
}

// Each way out of runApplyProcedure must come through here: while either flag stays set,
// parameterChanged updates no dirty bits.
void VyrAudioProcessor::endStateLoad()
{
    parameterEchoSuppressed.store(false);
    stateLoadInProgress.store(false);
    changePending.store(true);
    messageThreadPoller.raise();
}

// Callers hold slotOperationLock. A blob that doesn't parse returns before the parameters are
// touched.
bool VyrAudioProcessor::runApplyProcedure(const juce::MemoryBlock& blob)
{
    stateLoadInProgress.store(true);
    parameterEchoSuppressed.store(true);

    auto loaded = parseSlotBlob(blob);
    if (!loaded.isValid())
    {
        endStateLoad();
        return false;
    }

    // The bypass is global: the slot never carries it, the live value stays.
    const auto live = parameters.copyState();
    migrateState(loaded);
    stripTransientProperties(loaded);
    copyParamChild(live, loaded, ParameterIds::bypass);
    replaceStateExactly(parameters, loaded, {ParameterIds::bypass});

    endStateLoad();
    return true;
}

bool VyrAudioProcessor::applyStateBlob(const juce::MemoryBlock& blob)
{
    const juce::ScopedLock serialised(slotOperationLock);
    return runApplyProcedure(blob);
}

void VyrAudioProcessor::switchToSlotA()
{
    switchToSlot(0);
}

void VyrAudioProcessor::switchToSlotB()
{
    switchToSlot(1);
}

void VyrAudioProcessor::switchToSlot(int target)
{
    const juce::ScopedLock serialised(slotOperationLock);
    const int active = getActiveSlot();
    if (target == active)
        return;

    {
        // The outgoing slot is captured before anything is applied, because its latest edits exist
        // only in the live parameters.
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        makeStateBlob(slotBlob(active));
    }
    juce::MemoryBlock incoming;
    {
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        incoming = slotBlob(target);
    }

    // On failure the old slot stays active with its values unchanged.
    if (!runApplyProcedure(incoming))
        return;

    isStateA.store(target == 0);
    // Only now do the live parameters hold the target's values. A first visit takes them as its
    // baseline and starts clean; later visits keep the baseline and work out the dirty bits
    // against it.
    ensureSlotBaseline(target);
    recomputeSlotDirty(target);
    clearDirtyGuard();
    markChanged();
}

bool VyrAudioProcessor::getSlotStateBlob(int slot, juce::MemoryBlock& blob)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    // The active slot is serialised from the live parameters, since its stored blob may lag behind
    // them.
    if (slot == getActiveSlot())
    {
        makeStateBlob(blob);
        return blob.getSize() > 0 && isValidStateBlob(blob);
    }
    {
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        blob = slotBlob(slot);
    }
    return isValidStateBlob(blob);
}

bool VyrAudioProcessor::getSlotStateTree(int slot, juce::ValueTree& tree)
{
    const juce::ScopedLock serialised(slotOperationLock);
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

bool VyrAudioProcessor::setSlotStateBlob(int slot, const juce::MemoryBlock& blob)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    auto tree = parseSlotBlob(blob);
    if (!tree.isValid())
        return false;
    stripTransientProperties(tree);
    // The slot stores the re-serialised tree, not the caller's bytes, so transient properties
    // don't come back with it.
    juce::MemoryBlock stripped;
    if (!writeTreeAsBinary(tree, stripped))
        return false;

    {
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        slotBlob(slot) = stripped;
    }

    // An inactive slot is done once stored; the active one must also reach the parameters.
    if (slot != getActiveSlot())
    {
        markChanged();
        return true;
    }
    return runApplyProcedure(stripped);
}

bool VyrAudioProcessor::copySlot(int sourceSlot, int destinationSlot)
{
    const juce::ScopedLock serialised(slotOperationLock);
    sourceSlot = clampSlot(sourceSlot);
    destinationSlot = clampSlot(destinationSlot);
    if (sourceSlot == destinationSlot)
        return true;

    juce::MemoryBlock blob;
    if (!getSlotStateBlob(sourceSlot, blob))
        return false;

    // Name and baseline are read before the destination is written and applied only after that
    // succeeds, so a refused blob leaves the destination's own in place. The lock also makes
    // handleAsyncUpdate put off its recheck until both are set.
    juce::Array<float> baseline;
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        baseline.add(getSlotBaselineValue(sourceSlot, i));
    juce::String keyA, keyB;
    getSlotPresetNames(keyA, keyB);
    const auto key = (sourceSlot == 0 ? keyA : keyB).trim();
    const bool dirty = isSlotDirty(sourceSlot);
    const bool hasBaseline = slotHasBaselineValues(sourceSlot);

    if (!setSlotStateBlob(destinationSlot, blob))
        return false;
    setSlotMetadata(destinationSlot, keyOrDefault(key), dirty, hasBaseline, baseline);
    return true;
}

bool VyrAudioProcessor::copyActiveSlotToOther()
{
    const juce::ScopedLock serialised(slotOperationLock);
    const int active = getActiveSlot();
    return copySlot(active, 1 - active);
}

bool VyrAudioProcessor::resetSlotToDefault(int slot)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    auto state = parameters.copyState();
    resetParamValuesToDefaults(state, parameters);
    stripTransientProperties(state);
    juce::MemoryBlock blob;
    if (!writeTreeAsBinary(state, blob))
        return false;

    // The baseline is filled from the defaults directly: rebaselineSlot would read the live
    // parameters, which belong to the other slot when this one is inactive.
    float defaults[ParameterIds::numSlotTracked];
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
    {
        auto* parameter = baselineParameters[static_cast<size_t>(i)];
        defaults[i] =
            parameter != nullptr ? juce::jlimit(0.0f, 1.0f, parameter->getDefaultValue()) : 0.0f;
    }

    if (!setSlotStateBlob(slot, blob))
        return false;

    setSlotPresetName(slot, defaultPresetKey);
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        slotBaselines[static_cast<size_t>(slot)][static_cast<size_t>(i)].store(defaults[i]);
    slotHasBaseline[static_cast<size_t>(slot)].store(true);
    slotDirty[static_cast<size_t>(slot)].store(false);
    markChanged();
    return true;
}

void VyrAudioProcessor::setSlotMetadata(int slot, const juce::String& presetKey, bool dirty,
                                        bool hasBaseline, const juce::Array<float>& values)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    setSlotPresetName(slot, presetKey);
    const auto s = static_cast<size_t>(slot);
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
    {
        const float v = i < values.size() ? values[i] : 0.0f;
        // Normalised values must lie in 0 to 1: 1.7 is stored as 1, while -0.2, NaN and infinity
        // become 0, as does a value missing from the array.
        const float stored = (std::isfinite(v) && v >= 0.0f) ? std::min(v, 1.0f) : 0.0f;
        slotBaselines[s][static_cast<size_t>(i)].store(stored);
    }
    slotHasBaseline[s].store(hasBaseline);
    // Without a baseline there is nothing to differ from, so the slot can't be dirty.
    slotDirty[s].store(hasBaseline && dirty);
    markChanged();
}

void VyrAudioProcessor::setSlotPresetName(int slot, const juce::String& presetKey)
{
    // The key is built before the spin lock is taken, which keeps the locked part to one
    // assignment.
    const auto key = keyOrDefault(presetKey);
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    (clampSlot(slot) == 0 ? slotPresetNameA : slotPresetNameB) = key;
}

void VyrAudioProcessor::setSlotPresetNames(const juce::String& keyA, const juce::String& keyB)
{
    const auto a = keyOrDefault(keyA);
    const auto b = keyOrDefault(keyB);
    // One lock for both names, so getSlotPresetNames can't return a half-updated pair.
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    slotPresetNameA = a;
    slotPresetNameB = b;
}

void VyrAudioProcessor::getSlotPresetNames(juce::String& keyA, juce::String& keyB) const
{
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    keyA = slotPresetNameA;
    keyB = slotPresetNameB;
}

juce::String VyrAudioProcessor::getSlotPresetName(int slot) const
{
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    return clampSlot(slot) == 0 ? slotPresetNameA : slotPresetNameB;
}

void VyrAudioProcessor::setSlotPresetNameAndRebaseline(int slot, const juce::String& presetKey)
{
    const juce::ScopedLock serialised(slotOperationLock);
    slot = clampSlot(slot);
    setSlotPresetName(slot, presetKey);
    rebaselineSlot(slot);
}

void VyrAudioProcessor::seedEmptySlotBlobs()
{
    const juce::ScopedLock serialised(slotOperationLock);
    bool anyEmpty;
    {
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        anyEmpty = slotBlobA.isEmpty() || slotBlobB.isEmpty();
    }
    if (anyEmpty)
    {
        // The blob is built with the spin lock released, and emptiness is tested again for each
        // slot so that one already filled keeps its content.
        juce::MemoryBlock blob;
        makeStateBlob(blob);
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        if (slotBlobA.isEmpty())
            slotBlobA = blob;
        if (slotBlobB.isEmpty())
            slotBlobB = blob;
    }
    firstPrepareDone = true;
}

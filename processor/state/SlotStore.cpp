/*
 * Moves slot data in and out of shared storage in two ways. Blobs and preset keys are copied whole
 * under their own spin lock, so callers get copies and no reference outlives the lock. Dirty bits
 * and baseline values are atomics, updated one word or one float at a time. No method here holds
 * both locks, so there is no lock order to keep.
 */
#include "processor/state/SlotStore.h"

#include "processor/presets/DefaultPresetKey.h"
namespace
{
juce::String keyOrDefault(const juce::String& key)
{
    // Trimming comes first so that a key of spaces alone counts as blank; " Warm " is kept as
    // "Warm".
    const auto trimmed = key.trim();
    return trimmed.isEmpty() ? juce::String(PresetKeys::factoryDefault) : trimmed;
}
} // namespace

juce::MemoryBlock SlotStore::getBlob(int slot) const
{
    const juce::SpinLock::ScopedLockType lock(slotBlobLock);
    return clampSlot(slot) == 0 ? slotBlobA : slotBlobB;
}

void SlotStore::setBlob(int slot, const juce::MemoryBlock& blob)
{
    const juce::SpinLock::ScopedLockType lock(slotBlobLock);
    (clampSlot(slot) == 0 ? slotBlobA : slotBlobB) = blob;
}

void SlotStore::setBlobs(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // One hold covers both writes, so hasEmptyBlob cannot see one new blob beside an old one.
    const juce::SpinLock::ScopedLockType lock(slotBlobLock);
    slotBlobA = a;
    slotBlobB = b;
}

bool SlotStore::hasEmptyBlob() const
{
    const juce::SpinLock::ScopedLockType lock(slotBlobLock);
    return slotBlobA.isEmpty() || slotBlobB.isEmpty();
}

bool SlotStore::fillEmptyBlobs(const juce::MemoryBlock& blob)
{
    const juce::SpinLock::ScopedLockType lock(slotBlobLock);
    // Noted before the fills, which would otherwise hide it.
    const bool anyEmpty = slotBlobA.isEmpty() || slotBlobB.isEmpty();
    if (slotBlobA.isEmpty())
        slotBlobA = blob;
    if (slotBlobB.isEmpty())
        slotBlobB = blob;
    return anyEmpty;
}

juce::String SlotStore::getPresetName(int slot) const
{
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    return clampSlot(slot) == 0 ? slotPresetNameA : slotPresetNameB;
}

void SlotStore::setPresetName(int slot, const juce::String& presetKey)
{
    // Prepared before the lock is taken, which keeps the string work out of the spin lock.
    const auto key = keyOrDefault(presetKey);
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    (clampSlot(slot) == 0 ? slotPresetNameA : slotPresetNameB) = key;
}

void SlotStore::setPresetNames(const juce::String& keyA, const juce::String& keyB)
{
    const auto a = keyOrDefault(keyA);
    const auto b = keyOrDefault(keyB);
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    slotPresetNameA = a;
    slotPresetNameB = b;
}

void SlotStore::getPresetNames(juce::String& keyA, juce::String& keyB) const
{
    const juce::SpinLock::ScopedLockType lock(slotNameLock);
    keyA = slotPresetNameA;
    keyB = slotPresetNameB;
}

juce::uint32 SlotStore::updateDirtyBit(int slot, int bit, bool set) noexcept
{
    auto& bits = slotDirtyBits[index(slot)];
    // The bit must lie in 0..31. From bits 5, setting bit 3 (mask 8) gives 13 and clearing bit 0
    // gives 4.
    const juce::uint32 mask = 1u << bit;
    auto current = bits.load();
    juce::uint32 updated;
    // A failed exchange reloads current, so the next pass applies the mask to the other thread's
    // result.
    do
        updated = set ? (current | mask) : (current & ~mask);
    while (!bits.compare_exchange_weak(current, updated));
    return updated;
}

float SlotStore::getBaselineValue(int slot, int i) const noexcept
{
    if (i < 0 || i >= numTracked)
        return 0.0f;
    return slotBaselines[index(slot)][static_cast<size_t>(i)].load();
}

void SlotStore::setBaselineValue(int slot, int i, float value) noexcept
{
    if (i >= 0 && i < numTracked)
        slotBaselines[index(slot)][static_cast<size_t>(i)].store(value);
}

SlotStore::Baseline SlotStore::getBaseline(int slot) const noexcept
{
    Baseline values{};
    for (int i = 0; i < numTracked; ++i)
        values[static_cast<size_t>(i)] = getBaselineValue(slot, i);
    return values;
}

void SlotStore::setBaseline(int slot, const Baseline& values) noexcept
{
    // Each value is atomic but the set is not: a concurrent reader may see a mix. The has-baseline
    // flag is set separately.
    for (int i = 0; i < numTracked; ++i)
        setBaselineValue(slot, i, values[static_cast<size_t>(i)]);
}

#pragma once

#include "processor/parameters/ParameterIds.h"
#include "processor/presets/DefaultPresetKey.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// What the A/B slots hold: each slot's parameter blob, preset key, baseline,
// dirty bits and dirty flag, and which slot is active. The flags and
// baselines are atomics, read without a lock on any thread; blobs and keys
// sit behind spin locks of their own. Slot arguments are clamped: below 0 is
// A, above 1 is B.
class SlotStore
{
public:
    static constexpr int numTracked = ParameterIds::numSlotTracked;
    using Baseline = std::array<float, numTracked>;

    static int clampSlot(int slot) noexcept { return slot < 0 ? 0 : (slot > 1 ? 1 : slot); }

    int getActiveSlot() const noexcept { return isStateA.load() ? 0 : 1; }
    void setActiveSlot(int slot) noexcept { isStateA.store(clampSlot(slot) == 0); }

    juce::MemoryBlock getBlob(int slot) const;
    void setBlob(int slot, const juce::MemoryBlock& blob);
    void setBlobs(const juce::MemoryBlock& a, const juce::MemoryBlock& b);
    // Fills the slots that have no blob yet; true when any was empty.
    bool fillEmptyBlobs(const juce::MemoryBlock& blob);
    bool hasEmptyBlob() const;

    // A blank key stands for the factory default.
    juce::String getPresetName(int slot) const;
    void setPresetName(int slot, const juce::String& presetKey);
    void setPresetNames(const juce::String& keyA, const juce::String& keyB);
    void getPresetNames(juce::String& keyA, juce::String& keyB) const;

    bool isDirty(int slot) const noexcept { return slotDirty[index(slot)].load(); }
    // Publishes the flag; true when it changed.
    bool publishDirty(int slot, bool dirty) noexcept
    {
        return slotDirty[index(slot)].exchange(dirty) != dirty;
    }
    juce::uint32 getDirtyBits(int slot) const noexcept { return slotDirtyBits[index(slot)].load(); }
    void setDirtyBits(int slot, juce::uint32 bits) noexcept
    {
        slotDirtyBits[index(slot)].store(bits);
    }
    // Sets or clears one bit without losing a concurrent update of another;
    // the bits after the update.
    juce::uint32 updateDirtyBit(int slot, int bit, bool set) noexcept;

    bool hasBaseline(int slot) const noexcept { return slotHasBaseline[index(slot)].load(); }
    void setHasBaseline(int slot, bool has) noexcept { slotHasBaseline[index(slot)].store(has); }
    // 0 outside 0..12.
    float getBaselineValue(int slot, int i) const noexcept;
    void setBaselineValue(int slot, int i, float value) noexcept;
    Baseline getBaseline(int slot) const noexcept;
    void setBaseline(int slot, const Baseline& values) noexcept;

    std::atomic<bool> isStateA{true};
    std::array<std::atomic<bool>, 2> slotDirty{};
    // Read by parameter notifications on any thread while slot operations
    // write them.
    std::array<std::array<std::atomic<float>, numTracked>, 2> slotBaselines{};
    std::array<std::atomic<bool>, 2> slotHasBaseline{};

private:
    static size_t index(int slot) noexcept { return static_cast<size_t>(clampSlot(slot)); }

    std::array<std::atomic<juce::uint32>, 2> slotDirtyBits{};
    mutable juce::SpinLock slotBlobLock;
    juce::MemoryBlock slotBlobA, slotBlobB;
    mutable juce::SpinLock slotNameLock;
    juce::String slotPresetNameA{PresetKeys::factoryDefault},
        slotPresetNameB{PresetKeys::factoryDefault};
};

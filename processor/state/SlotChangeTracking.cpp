/*
 * Compares the tracked parameters with the baseline of a slot, holds the result as one bit per
 * parameter, and publishes a slot as dirty while any bit is set. Whole-slot passes rebuild all the
 * bits, from the live values or from a stored blob. A parameter notification instead updates one
 * bit of the active slot without a lock, and the slot charge gate drops its finding if a slot
 * change began meanwhile. A slot without a baseline is not compared at all.
 */
#include "processor/state/SlotChangeTracking.h"

#include "processor/state/DocumentNames.h"
#include "processor/state/StateDocuments.h"
#include "processor/state/WrappingDeadline.h"

namespace
{
// How long a guard counts as open when nobody clears it, so a forgotten one cannot silence
// notifications for good.
constexpr juce::uint32 guardWindowMs = 200;
} // namespace

SlotChangeTracking::SlotChangeTracking(juce::AudioProcessorValueTreeState& tree, SlotStore& store,
                                       SlotOperationGuard& operationGuard, PendingChanges& pending)
    : parameters(tree), slots(store), guard(operationGuard), changes(pending)
{
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        const auto index = static_cast<size_t>(i);
        baselineParameterIds[index] = ParameterIds::slotTracked[i];
        // getParameter gives null for an id the tree does not have. The entry keeps its place, so
        // index i means the same parameter in the ids, the pointers, the rules and the dirty bits;
        // the methods below check for null.
        baselineParameters[index] = parameters.getParameter(baselineParameterIds[index]);
        compareRules[index] = compareRuleFor(baselineParameterIds[index]);
    }
}

float SlotChangeTracking::currentNormalisedValue(int index) const noexcept
{
    auto* parameter = baselineParameters[static_cast<size_t>(index)];
    return parameter != nullptr ? juce::jlimit(0.0f, 1.0f, parameter->getValue()) : 0.0f;
}

bool SlotChangeTracking::valuesEqual(int index, float a, float b) const noexcept
{
    const auto i = static_cast<size_t>(index);
    // With no parameter there is no display rule to apply, so the raw values are compared within a
    // small tolerance: 0.5 and 0.5000005 are equal, 0.5 and 0.50001 are not.
    if (baselineParameters[i] == nullptr)
        return std::abs(a - b) <= 0.000001f;
    return parameterValuesEqual(*baselineParameters[i], compareRules[i], a, b);
}

void SlotChangeTracking::openDirtyGuard() noexcept
{
    // Unsigned addition wraps with the counter: 4294967200 + 200 gives 104. Deadlines are
    // therefore compared through isDeadlineAfter, not with a plain greater-than.
    const juce::uint32 deadline = juce::Time::getMillisecondCounter() + guardWindowMs;
    auto current = dirtyGuardUntilMs.load();
    // Only ever raised while a guard is open; a fresh guard takes the new deadline.
    while (!dirtyGuardActive.load() || isDeadlineAfter(deadline, current))
    {
        // A failed exchange reloads current, so the loop condition is tested again against what
        // the other thread wrote; if that deadline is later and the guard is open, it stands.
        if (dirtyGuardUntilMs.compare_exchange_weak(current, deadline))
        {
            // Raised after the deadline is stored, so a reader does not pair a newly opened guard
            // with the previous deadline.
            dirtyGuardActive.store(true);
            break;
        }
    }
}

void SlotChangeTracking::clearDirtyGuard() noexcept
{
    dirtyGuardActive.store(false);
    dirtyGuardUntilMs.store(0);
}

bool SlotChangeTracking::isDirtyGuardActive() const noexcept
{
    return dirtyGuardActive.load() &&
           isDeadlineAfter(dirtyGuardUntilMs.load(), juce::Time::getMillisecondCounter());
}

// The new baseline is the live values, whichever slot is named, so this fits a slot whose settings
// are the live ones. Guards do not nest: the clear at the end also closes one the caller had
// opened.
void SlotChangeTracking::rebaselineSlot(int slot)
{
    const SlotOperationGuard::Scope serialised(guard);
    openDirtyGuard();
    for (int i = 0; i < SlotStore::numTracked; ++i)
        slots.setBaselineValue(slot, i, currentNormalisedValue(i));
    slots.setHasBaseline(slot, true);
    slots.setDirtyBits(slot, 0);
    slots.publishDirty(slot, false);
    clearDirtyGuard();
    changes.markChanged();
}

void SlotChangeTracking::ensureSlotBaseline(int slot)
{
    if (!slots.hasBaseline(slot))
        rebaselineSlot(slot);
}

void SlotChangeTracking::recomputeSlotDirty(int slot)
{
    if (!slots.hasBaseline(slot))
        return;
    // The live values are gathered first and compared afterwards, the same comparison a stored
    // blob goes through.
    SlotStore::Baseline live{};
    for (int i = 0; i < SlotStore::numTracked; ++i)
        live[static_cast<size_t>(i)] = currentNormalisedValue(i);
    publishDirtyBits(slot, dirtyBits(live, slots.getBaseline(slot)));
}

void SlotChangeTracking::publishDirtyBits(int slot, juce::uint32 bits)
{
    slots.setDirtyBits(slot, bits);
    // The bits are stored every time, but the change is announced only when publishDirty returns
    // true.
    if (slots.publishDirty(slot, bits != 0))
        changes.markChanged();
}

SlotStore::Baseline SlotChangeTracking::storedValues(const juce::ValueTree& tree) const
{
    SlotStore::Baseline values{};
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        const auto index = static_cast<size_t>(i);
        auto* parameter = baselineParameters[index];
        // The value stays 0 here, and dirtyBits skips the same index, so a missing parameter
        // cannot make a slot dirty.
        if (parameter == nullptr)
            continue;
        const auto child =
            tree.getChildWithProperty(ParameterDocumentNames::id, baselineParameterIds[index]);
        const auto value = child.isValid() ? static_cast<float>(static_cast<double>(
                                                 child.getProperty(ParameterDocumentNames::value)))
                                           : 0.0f;
        // Stored values are plain, not normalised, so they are snapped into the range before
        // conversion. A missing child goes the same way as plain 0: on a linear range from -12 to
        // 12 it becomes 0.5, not 0.
        const auto& range = parameter->getNormalisableRange();
        values[index] = range.convertTo0to1(range.snapToLegalValue(value));
    }
    return values;
}

bool SlotChangeTracking::storedValues(const juce::MemoryBlock& blob,
                                      SlotStore::Baseline& values) const
{
    auto tree = parseSlotBlob(blob);
    if (!tree.isValid())
        return false;
    migrateState(tree);
    values = storedValues(tree);
    return true;
}

// Bit i stands for tracked parameter i: if only parameters 0 and 3 differ, the result is 1 + 8 =
// 9.
juce::uint32 SlotChangeTracking::dirtyBits(const SlotStore::Baseline& values,
                                           const SlotStore::Baseline& baseline) const noexcept
{
    juce::uint32 bits = 0;
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        const auto index = static_cast<size_t>(i);
        if (baselineParameters[index] != nullptr && !valuesEqual(i, values[index], baseline[index]))
            bits |= 1u << i;
    }
    return bits;
}

void SlotChangeTracking::recomputeStoredSlotDirty(int slot, const juce::MemoryBlock& blob)
{
    SlotStore::Baseline values{};
    // A refused blob leaves the slot's bits and flag as they were.
    if (!slots.hasBaseline(slot) || !storedValues(blob, values))
        return;
    publishDirtyBits(slot, dirtyBits(values, slots.getBaseline(slot)));
}

int SlotChangeTracking::indexOfParameter(const juce::String& parameterID) const noexcept
{
    // The tree passes each parameter's own identifier object: its address
    // finds it without comparing text.
    for (int i = 0; i < SlotStore::numTracked; ++i)
    {
        auto* parameter = baselineParameters[static_cast<size_t>(i)];
        if (parameter != nullptr && &parameter->paramID == &parameterID)
            return i;
    }
    // Callers may pass an equal id held in another string object, which only a text comparison
    // finds.
    for (int i = 0; i < SlotStore::numTracked; ++i)
        if (baselineParameterIds[static_cast<size_t>(i)] == parameterID)
            return i;
    return -1;
}

void SlotChangeTracking::parameterChanged(const juce::String& parameterID)
{
    // Every notification, ignored or not, queues a recheck on the message thread.
    struct RecheckOnExit
    {
        PendingChanges& changes;
        ~RecheckOnExit() { changes.requestDirtyRecheck(); }
    } recheck{changes};

    // Taken before the active slot is read: a switch or restore that begins
    // after this voids what the comparison finds.
    auto& gate = guard.chargeGate();
    const auto ticket = gate.takeTicket();
    // Returning early loses nothing for good, because the recheck queued on exit still follows.
    if (!ticket.open || guard.stateLoadInProgress() || isDirtyGuardActive())
        return;

    const int index = indexOfParameter(parameterID);
    if (index < 0 || baselineParameters[static_cast<size_t>(index)] == nullptr)
        return;

    const int s = slots.getActiveSlot();
    if (!slots.hasBaseline(s))
        return;

    // Compared before the gate is entered, so the recorded part stays short for a change that may
    // be waiting on it.
    const bool equal =
        valuesEqual(index, currentNormalisedValue(index), slots.getBaselineValue(s, index));
    bool flipped = false;
    gate.recordIf(ticket,
                  [&]
                  {
                      const auto bits = slots.updateDirtyBit(s, index, !equal);
                      // The flag follows all the bits of the slot: moving one parameter back to
                      // its baseline leaves the slot dirty while another still differs.
                      flipped = slots.publishDirty(s, bits != 0);
                  });
    // Announced after the record has finished, so this call does not hold up a waiting change.
    if (flipped)
        changes.markChanged();
}

/*
 * Saves and restores the whole session as one XML document in JUCE's binary form, holding two
 * encoded slots plus attributes for preset names, dirty flags, baselines, bypass and shortcuts.
 * Saving first writes the live parameters into the active slot, then copies both slots out.
 * Restoring decodes each slot into a separate record, fills an unusable slot from the other,
 * applies the active one and only then publishes the rest. slotOperationLock serialises both
 * directions, while slotBlobLock is held just long enough to copy or assign the blobs.
 */
#include "HostStateBlock.h"
#include "LeadingInteger.h"
#include "ParameterCompare.h"
#include "PresetKeySafety.h"
#include "SafeXml.h"
#include "StateDocuments.h"
#include "VyrAudioProcessor.h"

namespace
{
// The whole host block may have 4 MiB and the text of one slot 2097152 characters; both limits are
// checked before the data they cover is decoded.
constexpr size_t maxStateBlockBytes = 0x400000;
constexpr int maxSlotBlobTextLength = 0x200000;
constexpr const char* stateRootTag = "VYRStateV1";
constexpr const char* pluginVersion = "1.5.0";

const char* slotSuffix(int slot)
{
    return slot == 0 ? "A" : "B";
}
} // namespace

// Returns false for blank, overlong or undecodable text, and writes to out only on success, so the
// caller's block is otherwise untouched.
bool decodeSlotBlobText(const juce::String& text, juce::MemoryBlock& out)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.length() > maxSlotBlobTextLength)
        return false;
    juce::MemoryBlock decoded;
    if (!decodeBase64Bounded(trimmed, maxSlotBlobBytes, decoded))
        return false;
    out = std::move(decoded);
    return true;
}

// What one slot yields on restore, held apart from the processor until everything has been
// checked. Baselines are normalised values from 0 to 1, and bit i of dirtyBits belongs to tracked
// parameter i, so the tracked count must not exceed 32. hasBaseline doubles as the success mark:
// it becomes true only at the very end of readSlotFromState.
struct VyrAudioProcessor::SlotRestoreData
{
    juce::MemoryBlock blob;
    juce::String presetName;
    float baseline[ParameterIds::numSlotTracked]{};
    juce::uint32 dirtyBits = 0;
    bool dirty = false;
    bool hasBaseline = false;
};

// The order of the values is the only link to their parameters, and readSlotFromState splits at
// the same comma. A baseline of 0.5 is written as 0.500000000; nine decimals keep the rounding
// small.
juce::String VyrAudioProcessor::formatSlotBaseline(int slot) const
{
    juce::StringArray values;
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
        values.add(juce::String(getSlotBaselineValue(slot, i), 9));
    return values.joinIntoString(",");
}

void VyrAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const juce::ScopedLock serialised(slotOperationLock);
    const int active = getActiveSlot();
    juce::XmlElement root(stateRootTag);
    root.setAttribute("isStateA", active == 0 ? 1 : 0);
    auto* bypass = parameters.getParameter(ParameterIds::bypass);
    root.setAttribute("globalBypassOn", bypass != nullptr && bypass->getValue() >= 0.5f ? 1 : 0);
    root.setAttribute("uiShortcutsEnabled", areShortcutsEnabled() ? 1 : 0);

    juce::MemoryBlock live;
    // The live blob is built before the spin lock is taken, so other threads spin only during the
    // assignment.
    makeStateBlob(live);
    juce::MemoryBlock blobA, blobB;
    {
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        slotBlob(active) = live;
    }
    {
        // The slow base64 encoding further down works on these copies, outside the lock.
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        blobA = slotBlobA;
        blobB = slotBlobB;
    }

    juce::String keyA, keyB;
    getSlotPresetNames(keyA, keyB);
    // A restore keeps only plain relative keys; writing the others as the
    // default also keeps control characters out of the document, which no
    // XML reader accepts back.
    root.setAttribute("slotPresetA", safePresetKeyOrDefault(keyA));
    root.setAttribute("slotPresetB", safePresetKeyOrDefault(keyB));
    root.setAttribute("slotDirtyA", isSlotDirty(0) ? 1 : 0);
    root.setAttribute("slotDirtyB", isSlotDirty(1) ? 1 : 0);
    root.setAttribute("slotHasBaselineA", slotHasBaselineValues(0) ? 1 : 0);
    root.setAttribute("slotHasBaselineB", slotHasBaselineValues(1) ? 1 : 0);
    root.setAttribute("slotBaselineA01", formatSlotBaseline(0));
    root.setAttribute("slotBaselineB01", formatSlotBaseline(1));

    root.createNewChildElement("STATE_A")->addTextElement(blobA.toBase64Encoding());
    root.createNewChildElement("STATE_B")->addTextElement(blobB.toBase64Encoding());
    root.setAttribute("pluginVersion", pluginVersion);

    copyXmlToBinary(root, destData);
}

// Turns one stored slot into a checked record without changing the processor. Each early return
// leaves hasBaseline false, which the caller reads as an unusable slot. The blob is not the host's
// bytes but a fresh encoding of the migrated and completed tree.
VyrAudioProcessor::SlotRestoreData
VyrAudioProcessor::readSlotFromState(const juce::XmlElement& root, int slot) const
{
    SlotRestoreData record;
    const juce::String suffix = slotSuffix(slot);

    const juce::XmlElement* stateElement = nullptr;
    // The first child with a matching tag wins, whatever its letter case; later duplicates are
    // ignored.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase("STATE_" + suffix))
        {
            stateElement = child;
            break;
        }
    if (stateElement == nullptr)
        return record;

    juce::MemoryBlock encoded;
    if (!decodeSlotBlobText(stateElement->getAllSubText(), encoded))
        return record;

    auto xml = getXmlFromBinarySafely(encoded.getData(), encoded.getSize());
    if (xml == nullptr || !validateStateXml(*xml, parameters))
        return record;

    auto tree = juce::ValueTree::fromXml(*xml);
    migrateState(tree);
    if (!completeParameterTree(tree, parameters, {ParameterIds::bypass}))
        return record;

    stripTransientProperties(tree);
    auto completed = tree.createXml();
    if (completed == nullptr)
        return record;
    copyXmlToBinary(*completed, record.blob);
    // Migration and completion can make the tree larger than what was decoded, so the size limit
    // is checked again on the result.
    if (record.blob.getSize() < 1 || record.blob.getSize() > maxSlotBlobBytes)
        return record;

    const auto presetAttribute = "slotPreset" + suffix;
    record.presetName = root.hasAttribute(presetAttribute)
                            ? root.getStringAttribute(presetAttribute)
                            : juce::String("Factory/Default");
    record.dirty = leadingInteger(root.getStringAttribute("slotDirty" + suffix)) != 0;

    const auto hasBaselineAttribute = "slotHasBaseline" + suffix;
    bool baselineUsable = root.hasAttribute(hasBaselineAttribute) &&
                          leadingInteger(root.getStringAttribute(hasBaselineAttribute)) != 0;
    if (baselineUsable)
    {
        juce::StringArray tokens;
        tokens.addTokens(root.getStringAttribute("slotBaseline" + suffix + "01"), ",", "");
        baselineUsable = tokens.size() == ParameterIds::numSlotTracked;
        // The loop runs only when the token count equals numSlotTracked, so i stays inside
        // record.baseline. One unreadable token ends it and rejects the whole list; entries
        // already written are overwritten further down. A readable 1.2 is clamped to 1.0.
        for (int i = 0; baselineUsable && i < tokens.size(); ++i)
        {
            double value = 0.0;
            baselineUsable = parseStrictNumber(tokens[i], value);
            record.baseline[i] = static_cast<float>(juce::jlimit(0.0, 1.0, value));
        }
    }
    // Without a usable baseline the slot's own values become its baseline, so a stored dirty flag
    // would have nothing to refer to.
    if (!baselineUsable)
        record.dirty = false;

    // Recomputes the difference bits from the slot's own values instead of taking them from the
    // document. A missing parameter counts as 0 before snapping, so in a range from 30 to 5000 it
    // becomes 30 and normalises to 0. A difference in parameter 3 sets bit value 8.
    for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
    {
        const auto& identifier = baselineParameterIds[static_cast<size_t>(i)];
        auto* parameter = baselineParameters[static_cast<size_t>(i)];
        float own = 0.0f;
        if (parameter != nullptr)
        {
            const auto child = tree.getChildWithProperty("id", identifier);
            const auto value =
                child.isValid()
                    ? static_cast<float>(static_cast<double>(child.getProperty("value")))
                    : 0.0f;
            const auto& range = parameter->getNormalisableRange();
            own = range.convertTo0to1(range.snapToLegalValue(value));
        }
        if (!baselineUsable)
            record.baseline[i] = own;
        if (!parameterValuesEqual(parameters, identifier, own, record.baseline[i]))
            record.dirtyBits |= 1u << i;
    }

    record.hasBaseline = true;
    return record;
}

// Damaged input leaves the current session as it was: up to applyStateBlob the work is done on
// local records, and every failure returns.
void VyrAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || static_cast<size_t>(sizeInBytes) > maxStateBlockBytes)
        return;
    auto root = getXmlFromBinarySafely(data, static_cast<size_t>(sizeInBytes));
    if (root == nullptr || !root->getTagName().equalsIgnoreCase(stateRootTag))
        return;

    const juce::ScopedLock serialised(slotOperationLock);
    auto a = readSlotFromState(*root, 0);
    auto b = readSlotFromState(*root, 1);
    if (!a.hasBaseline && !b.hasBaseline)
        return;

    bool activeA = root->getBoolAttribute("isStateA", true);
    // If only one slot is usable, it is copied into the other with its name, baseline and flags,
    // and it becomes the active one. With A damaged and B intact, both slots hold B and B is
    // active, even if the document names A.
    if (!a.hasBaseline)
    {
        a = b;
        activeA = false;
    }
    else if (!b.hasBaseline)
    {
        b = a;
        activeA = true;
    }

    // Applied before anything is published, so a refusal keeps the former names, baselines and
    // blobs.
    if (!applyStateBlob(activeA ? a.blob : b.blob))
        return;

    // Keys from a host block lead to files: only plain relative keys are kept.
    setSlotPresetNames(safePresetKeyOrDefault(a.presetName), safePresetKeyOrDefault(b.presetName));
    // Shortcuts are on when the document does not mention them.
    setShortcutsEnabled(!root->hasAttribute("uiShortcutsEnabled") ||
                        leadingInteger(root->getStringAttribute("uiShortcutsEnabled")) != 0);

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto& record = slot == 0 ? a : b;
        const auto s = static_cast<size_t>(slot);
        for (int i = 0; i < ParameterIds::numSlotTracked; ++i)
            slotBaselines[s][static_cast<size_t>(i)].store(record.baseline[i]);
        // Stored after the baseline values, so a thread that sees this flag turn true finds them
        // already filled in.
        slotHasBaseline[s].store(true);
        slotDirtyBits[s].store(record.dirtyBits);
        slotDirty[s].store(record.dirty);
    }
    {
        // Both blobs are replaced under one lock, so a reader holding it cannot find a new A
        // beside an old B.
        const juce::SpinLock::ScopedLockType lock(slotBlobLock);
        slotBlobA = a.blob;
        slotBlobB = b.blob;
    }
    isStateA.store(activeA);
    // Only the active slot is compared afresh, now that its values are live; the other keeps the
    // flags restored above.
    recomputeSlotDirty(activeA ? 0 : 1);
    clearDirtyGuard();

    // Bypass is stored once for both slots and is set after the slot has been applied, so the
    // document's value has the last word. Without the attribute this step does nothing.
    if (root->hasAttribute("globalBypassOn"))
        if (auto* bypass = parameters.getParameter(ParameterIds::bypass))
            bypass->setValueNotifyingHost(root->getBoolAttribute("globalBypassOn") ? 1.0f : 0.0f);

    markChanged();
}

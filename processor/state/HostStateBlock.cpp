/*
 * Turns both slots and the global settings into one framed XML block for the host, and back.
 * Writing first stores the live parameters in the active slot, then emits both blobs with their
 * bookkeeping. Restoring parses and checks both slots into separate records before anything
 * changes, applies the active blob to the parameters, and only then fills the slot store. A slot
 * that cannot be read takes the other's contents, and with neither readable the block is refused.
 * A block without the bypass attribute leaves the current bypass alone.
 */
#include "processor/state/HostStateBlock.h"

#include "processor/presets/DefaultPresetKey.h"
#include "processor/presets/PresetKeySafety.h"
#include "processor/state/DocumentNames.h"
#include "processor/state/DocumentVocabularies.h"
#include "processor/state/LeadingInteger.h"
#include "processor/state/SafeXml.h"
#include "processor/state/StateDocuments.h"

#include <cstring>

namespace
{
namespace names = HostStateNames;

// 4 MiB for the whole block, framing included, checked before any parsing.
constexpr size_t maxStateBlockBytes = 0x400000;
// 2 MiB of encoded text for one slot; the decoded bytes have their own limit, maxSlotBlobBytes.
constexpr int maxSlotBlobTextLength = 0x200000;
constexpr const char* pluginVersion = "1.5.0";
} // namespace

bool decodeSlotBlobText(const juce::String& text, juce::MemoryBlock& out)
{
    // The decoder expects a digit first and refuses characters outside its alphabet, so white
    // space around the text has to go.
    const auto trimmed = text.trim();
    // Counted in bytes (the framework's own count walks every character):
    // anything but ASCII is refused by the decoding anyway.
    if (trimmed.isEmpty() ||
        std::strlen(trimmed.toRawUTF8()) > static_cast<size_t>(maxSlotBlobTextLength))
        return false;
    // Decoded into a local block, so a refused text leaves the caller's block as it was.
    juce::MemoryBlock decoded;
    if (!decodeBase64Bounded(trimmed, maxSlotBlobBytes, decoded))
        return false;
    out = std::move(decoded);
    return true;
}

// Only references are kept, so all seven arguments must outlive this object.
HostStateBlock::HostStateBlock(juce::AudioProcessorValueTreeState& tree, SlotStore& store,
                               SlotChangeTracking& changeTracking, SlotOperations& slotOperations,
                               SlotOperationGuard& operationGuard, PendingChanges& pending,
                               std::atomic<bool>& shortcuts)
    : parameters(tree), slots(store), tracking(changeTracking), operations(slotOperations),
      guard(operationGuard), changes(pending), uiShortcutsEnabled(shortcuts)
{
}

// What readSlot found for one slot. hasBaseline doubles as the mark of success: it is set last, so
// a record returned early counts as refused even if its blob is already filled.
struct HostStateBlock::SlotRestoreData
{
    juce::MemoryBlock blob;
    juce::String presetName;
    SlotStore::Baseline baseline{};
    juce::uint32 dirtyBits = 0;
    bool dirty = false;
    bool hasBaseline = false;
};

// Gives the tracked values in index order with nine decimals, 0.5 as 0.500000000. readSlot matches
// them by position and wants exactly numTracked of them, so changing the count or order changes
// what saved baselines mean.
juce::String HostStateBlock::formatSlotBaseline(int slot) const
{
    juce::StringArray values;
    for (int i = 0; i < SlotStore::numTracked; ++i)
        values.add(juce::String(slots.getBaselineValue(slot, i), 9));
    return values.joinIntoString(",");
}

void HostStateBlock::write(juce::MemoryBlock& destData)
{
    const SlotOperationGuard::Scope serialised(guard);
    const int active = slots.getActiveSlot();
    juce::XmlElement root(names::root);
    root.setAttribute(names::isStateA, active == 0 ? 1 : 0);
    auto* bypass = parameters.getParameter(ParameterIds::bypass);
    root.setAttribute(names::globalBypassOn,
                      bypass != nullptr && bypass->getValue() >= 0.5f ? 1 : 0);
    root.setAttribute(names::uiShortcutsEnabled, uiShortcutsEnabled.load() ? 1 : 0);

    // The active slot's stored blob can lag behind the live parameters, so it is refreshed before
    // both blobs are fetched. The other slot goes out as stored.
    juce::MemoryBlock live;
    operations.makeStateBlob(live);
    slots.setBlob(active, live);
    const auto blobA = slots.getBlob(0);
    const auto blobB = slots.getBlob(1);

    juce::String keyA, keyB;
    slots.getPresetNames(keyA, keyB);
    // A restore keeps only plain relative keys; writing the others as the
    // default also keeps control characters out of the document, which no
    // XML reader accepts back.
    root.setAttribute(names::slotPreset[0], safePresetKeyOrDefault(keyA));
    root.setAttribute(names::slotPreset[1], safePresetKeyOrDefault(keyB));
    root.setAttribute(names::slotDirty[0], slots.isDirty(0) ? 1 : 0);
    root.setAttribute(names::slotDirty[1], slots.isDirty(1) ? 1 : 0);
    root.setAttribute(names::slotHasBaseline[0], slots.hasBaseline(0) ? 1 : 0);
    root.setAttribute(names::slotHasBaseline[1], slots.hasBaseline(1) ? 1 : 0);
    root.setAttribute(names::slotBaseline[0], formatSlotBaseline(0));
    root.setAttribute(names::slotBaseline[1], formatSlotBaseline(1));

    // The framework's text form is the byte count, a dot, then the encoded characters, which is
    // what decodeSlotBlobText takes apart.
    root.createNewChildElement(names::slotState[0])->addTextElement(blobA.toBase64Encoding());
    root.createNewChildElement(names::slotState[1])->addTextElement(blobB.toBase64Encoding());
    root.setAttribute(names::pluginVersion, pluginVersion);

    juce::AudioProcessor::copyXmlToBinary(root, destData);
}

// Goes from text to bytes, to XML, to a checked, migrated and completed tree, and back to a blob.
// It fills only the returned record, so restore can still refuse the block after both slots are
// read.
HostStateBlock::SlotRestoreData HostStateBlock::readSlot(const juce::XmlElement& root,
                                                         int slot) const
{
    SlotRestoreData record;
    const auto index = slot == 0 ? 0 : 1;

    const juce::XmlElement* stateElement = nullptr;
    // The first child with the slot's tag wins; a repeated one is ignored, even if the first turns
    // out unreadable.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(names::slotState[index]))
        {
            stateElement = child;
            break;
        }
    if (stateElement == nullptr)
        return record;

    juce::MemoryBlock encoded;
    if (!decodeSlotBlobText(stateElement->getAllSubText(), encoded))
        return record;

    // The decoded bytes are a framed XML document of their own, so they are parsed again, this
    // time with the stricter parameter vocabulary.
    auto xml =
        getXmlFromBinarySafely(encoded.getData(), encoded.getSize(), parameterDocumentVocabulary());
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
    // The blob is rebuilt from the tree rather than kept as received, so the slot store holds the
    // migrated and completed form.
    juce::AudioProcessor::copyXmlToBinary(*completed, record.blob);
    // Checked again because migration and completion can make the document larger than the bytes
    // that passed the first limit.
    if (record.blob.getSize() < 1 || record.blob.getSize() > maxSlotBlobBytes)
        return record;

    const auto* presetAttribute = names::slotPreset[index];
    // The key is taken as it stands; restore replaces an unacceptable one before it reaches the
    // slot store.
    record.presetName = root.hasAttribute(presetAttribute)
                            ? root.getStringAttribute(presetAttribute)
                            : juce::String(PresetKeys::factoryDefault);
    record.dirty = leadingInteger(root.getStringAttribute(names::slotDirty[index])) != 0;

    const auto* hasBaselineAttribute = names::slotHasBaseline[index];
    // A baseline counts only if its flag is set, the number of values is right and each one
    // parses. A single bad value discards them all.
    bool baselineUsable = root.hasAttribute(hasBaselineAttribute) &&
                          leadingInteger(root.getStringAttribute(hasBaselineAttribute)) != 0;
    if (baselineUsable)
    {
        juce::StringArray tokens;
        tokens.addTokens(root.getStringAttribute(names::slotBaseline[index]), ",", "");
        baselineUsable = tokens.size() == SlotStore::numTracked;
        for (int i = 0; baselineUsable && i < tokens.size(); ++i)
        {
            double value = 0.0;
            baselineUsable = parseStrictNumber(tokens[i], value);
            // Out-of-range values are clamped, 1.2 to 1.0. Values stored before a bad token do no
            // harm, since the whole baseline is then overwritten below.
            record.baseline[static_cast<size_t>(i)] =
                static_cast<float>(juce::jlimit(0.0, 1.0, value));
        }
    }
    // Without its baseline a saved dirty flag refers to nothing, so the slot counts as unchanged
    // and its own values become the baseline.
    if (!baselineUsable)
        record.dirty = false;

    const auto own = tracking.storedValues(tree);
    if (!baselineUsable)
        record.baseline = own;
    // The bits come from comparing values, not from the saved flag, which travels separately in
    // the record.
    record.dirtyBits = tracking.dirtyBits(own, record.baseline);

    record.hasBaseline = true;
    return record;
}

void HostStateBlock::restore(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || static_cast<size_t>(sizeInBytes) > maxStateBlockBytes)
        return;
    auto root =
        getXmlFromBinarySafely(data, static_cast<size_t>(sizeInBytes), hostStateVocabulary());
    // The vocabulary would also accept a slot tag as the outermost element, so the root's name has
    // to be checked here.
    if (root == nullptr || !root->getTagName().equalsIgnoreCase(names::root))
        return;

    const SlotOperationGuard::Scope serialised(guard);
    auto a = readSlot(*root, 0);
    auto b = readSlot(*root, 1);
    if (!a.hasBaseline && !b.hasBaseline)
        return;

    bool activeA = root->getBoolAttribute(names::isStateA, true);
    // The readable slot is copied over the other and becomes the active one, whatever the block
    // says. If only B can be read, both slots hold B's state and B is active.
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

    {
        const SlotOperationGuard::ActiveSlotChange changingSlots(guard);
        // Applied before the slot store is touched: if the blob is refused, names, baselines and
        // the active slot keep their former values.
        if (!operations.applyStateBlob(activeA ? a.blob : b.blob))
            return;

        // Keys from a host block lead to files: only plain relative keys are kept.
        slots.setPresetNames(safePresetKeyOrDefault(a.presetName),
                             safePresetKeyOrDefault(b.presetName));
        // A block without this attribute turns the shortcuts on.
        uiShortcutsEnabled.store(
            !root->hasAttribute(names::uiShortcutsEnabled) ||
            leadingInteger(root->getStringAttribute(names::uiShortcutsEnabled)) != 0);

        for (int slot = 0; slot < 2; ++slot)
        {
            const auto& record = slot == 0 ? a : b;
            slots.setBaseline(slot, record.baseline);
            slots.setHasBaseline(slot, true);
            slots.setDirtyBits(slot, record.dirtyBits);
            slots.publishDirty(slot, record.dirty);
        }
        slots.setBlobs(a.blob, b.blob);
        slots.setActiveSlot(activeA ? 0 : 1);
        // Comes after the baselines, blobs and active slot are in place, so the recheck runs
        // against the restored data.
        tracking.recomputeSlotDirty(activeA ? 0 : 1);
        tracking.clearDirtyGuard();
    }

    // The bypass belongs to no slot: set once the change has ended, so what
    // the host changes in answer to its notification is charged as usual.
    if (root->hasAttribute(names::globalBypassOn))
        if (auto* bypass = parameters.getParameter(ParameterIds::bypass))
            bypass->setValueNotifyingHost(root->getBoolAttribute(names::globalBypassOn) ? 1.0f
                                                                                        : 0.0f);

    // The refusals above return before this, so a refused block raises no editor update here.
    changes.markChanged();
}

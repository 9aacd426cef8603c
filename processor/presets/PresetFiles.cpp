/*
 * Loads and saves preset files, confined to the presets folder. A load reads the bytes within a
 * size limit, parses and validates them, completes the tree and only then replaces the live
 * parameters and reports the key. A save copies the live state, writes it to a temporary file and
 * puts that in place of the target, turning each kind of failure into a PresetResult code.
 */
#include "processor/presets/PresetManager.h"
#include "processor/presets/VerifiedFileWriting.h"
#include "processor/state/DocumentVocabularies.h"
#include "processor/state/ExactStateRecall.h"
#include "processor/state/SafeXml.h"
#include "processor/state/StateDocuments.h"

namespace
{
// A preset is far smaller; anything bigger is not one of ours.
constexpr juce::int64 maxPresetFileBytes = static_cast<juce::int64>(maxSlotBlobBytes);
} // namespace

// With an empty presets folder nothing counts as inside, so loads and saves are refused when no
// application-data folder was found. The folder itself is not its own child.
bool PresetManager::isInsidePresetsFolder(const juce::File& file) const
{
    return presetsFolder.getFullPathName().isNotEmpty() && file.isAChildOf(presetsFolder);
}

juce::String PresetManager::keyForFile(const juce::File& file) const
{
    auto key = file.getRelativePathFrom(presetsFolder).replaceCharacter('\\', '/');
    // Exactly one suffix, the same one resolvePresetFile adds back.
    if (key.endsWith(".hvx"))
        key = key.dropLastCharacters(4);
    return key;
}

bool PresetManager::loadPresetFile(const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || !file.existsAsFile() || !isInsidePresetsFolder(file))
        return false;

    // Read here, with a size bound, and parse the text: the framework's file
    // reader would follow a DOCTYPE to other files or pipes.
    const auto size = file.getSize();
    // Tested before reading, so an oversized file is never brought into memory.
    if (size <= 0 || size > maxPresetFileBytes)
        return false;
    juce::MemoryBlock bytes;
    // A length that differs from the size just measured means the read was cut short or the file
    // changed meanwhile.
    if (!file.loadFileAsData(bytes) || static_cast<juce::int64>(bytes.getSize()) != size)
        return false;
    return loadPresetBytes(bytes, keyForFile(file));
}

bool PresetManager::loadPresetBytes(const juce::MemoryBlock& bytes, const juce::String& key)
{
    // Checked again because callers can pass bytes that did not come through loadPresetFile.
    if (bytes.getSize() < 1 || static_cast<juce::int64>(bytes.getSize()) > maxPresetFileBytes)
        return false;

    // Held through the report too: the callback names and rebaselines the
    // active slot, and the live tree validated against must not be replaced
    // meanwhile.
    const SlotOperationGuard::Scope serialised(guard);
    auto xml = parseXmlBytesSafely(static_cast<const char*>(bytes.getData()), bytes.getSize(),
                                   parameterDocumentVocabulary());
    // Each check that can refuse the preset comes before replaceStateExactly, so a refused
    // document never reaches that step.
    if (xml == nullptr || !validateStateXml(*xml, parameters))
        return false;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid() || tree.getType() != parameters.state.getType())
        return false;
    if (!completeParameterTree(tree, parameters, {}))
        return false;
    removeTransientRootProperties(tree);

    {
        // This scope closes before the callback runs: the report is still serialised by the guard,
        // but no longer counts as a state being applied.
        const SlotOperationGuard::ApplyScope applying(guard);
        replaceStateExactly(parameters, tree, {});
    }

    if (onPresetLoaded)
        onPresetLoaded(key);
    return true;
}

PresetResult PresetManager::prepareTargetFolder(const juce::File& target)
{
    if (!isInsidePresetsFolder(target))
        return {PresetResult::writeAccessDenied, "Write access denied for preset target."};
    const auto folder = target.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return {PresetResult::createParentFailed, "Failed to create preset parent directory."};
    // Checked again after creation, since the path must really be a folder before a file is
    // written into it.
    if (!folder.isDirectory())
        return {PresetResult::createParentFailed, "Failed to create preset parent directory."};
    // An existing target must itself be writable; for a new one the folder is asked instead. A
    // directory bearing the target's name is refused.
    if (!(target.existsAsFile() ? target : folder).hasWriteAccess() || target.isDirectory())
        return {PresetResult::writeAccessDenied, "Write access denied for preset target."};
    return {PresetResult::ok, {}};
}

PresetResult PresetManager::savePresetFile(const juce::File& target)
{
    auto prepared = prepareTargetFolder(target);
    if (!prepared.succeeded())
        return prepared;

    auto state = parameters.copyState();
    // Works on the copy, so the live state keeps these properties.
    removeTransientRootProperties(state);
    auto xml = state.createXml();
    if (xml == nullptr)
        return {PresetResult::serialiseFailed, "Could not serialise preset state."};

    juce::MemoryOutputStream text;
    xml->writeTo(text, juce::XmlElement::TextFormat());
    const auto temporary =
        temporaryFileFor ? temporaryFileFor(target) : temporarySiblingFor(target);
    switch (writeVerified(target, text.getData(), text.getDataSize(), temporary))
    {
    case VerifiedWrite::written:
        break;
    // Both cases mean that no temporary could be opened, so they share one code.
    case VerifiedWrite::folderUnusable:
    case VerifiedWrite::openFailed:
        return {PresetResult::openTempFailed, "Failed to open temporary preset file."};
    case VerifiedWrite::writeFailed:
        return {PresetResult::writeTempFailed, "Failed while writing temporary preset file."};
    case VerifiedWrite::replaceFailed:
        return {PresetResult::replaceFailed,
                "Failed to replace preset target with temporary file."};
    }
    return {PresetResult::ok, {}};
}

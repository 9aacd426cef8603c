/*
 * Puts a byte block in a file's place by writing a temporary, replacing the target with it and
 * reading the target back to compare. writeBytesVerified picks a sibling as the temporary and
 * hands over to writeVerified, which checks arguments, folder, written size, replace and final
 * content in that order and names the stage that failed.
 */
#include "processor/presets/VerifiedFileWriting.h"

juce::File temporarySiblingFor(const juce::File& target)
{
    const auto random = juce::String::toHexString(juce::Random::getSystemRandom().nextInt64());
    // The hex text has no leading zeros, so 0xabc is padded to 0000000000000abc and the name
    // always has 5 + 16 + 4 = 25 characters.
    return target.getSiblingFile(".vyr-" + random.paddedLeft('0', 16) + ".tmp");
}

bool fileHasContent(const juce::File& file, const void* bytes, size_t count)
{
    // A count of zero gives false even when the file is empty, matching writeVerified, which
    // refuses to write nothing.
    if (file.getFullPathName().isEmpty() || !file.existsAsFile() || bytes == nullptr || count == 0)
        return false;
    if (file.getSize() != static_cast<juce::int64>(count))
        return false;

    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    juce::MemoryBlock content;
    if (in.readIntoMemoryBlock(content) != count || content.getSize() != count)
        return false;
    return std::memcmp(content.getData(), bytes, count) == 0;
}

bool replaceTargetWithTemporary(const juce::TemporaryFile& temporary)
{
    return temporary.overwriteTargetFileWithTemporary();
}

VerifiedWrite writeVerified(const juce::File& target, const void* bytes, size_t count,
                            const juce::File& temporaryLocation,
                            bool (*replace)(const juce::TemporaryFile&))
{
    if (bytes == nullptr || count == 0)
        return VerifiedWrite::writeFailed;
    const auto folder = target.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return VerifiedWrite::folderUnusable;
    if (!folder.hasWriteAccess())
        return VerifiedWrite::folderUnusable;

    juce::TemporaryFile temporary(target, temporaryLocation);
    {
        // The inner block closes the stream before the size is read and the file is renamed; an
        // open file can block the rename on Windows.
        juce::FileOutputStream out(temporary.getFile(), 32768);
        if (!out.openedOk())
            return VerifiedWrite::openFailed;
        if (!out.write(bytes, count))
            return VerifiedWrite::writeFailed;
        // Up to 32768 bytes may still sit in the stream's buffer after a successful write, so a
        // full disk may show only in the status after this flush.
        out.flush();
        if (out.getStatus().failed())
            return VerifiedWrite::writeFailed;
    }
    // A short write must never replace a good file.
    if (temporary.getFile().getSize() != static_cast<juce::int64>(count))
        return VerifiedWrite::writeFailed;
    if (!replace(temporary))
        return VerifiedWrite::replaceFailed;
    // Its size alone would take an old file of the same length for the new one.
    return fileHasContent(target, bytes, count) ? VerifiedWrite::written
                                                : VerifiedWrite::replaceFailed;
}

bool writeBytesVerified(const juce::File& file, const void* bytes, size_t count)
{
    return writeVerified(file, bytes, count, temporarySiblingFor(file)) == VerifiedWrite::written;
}

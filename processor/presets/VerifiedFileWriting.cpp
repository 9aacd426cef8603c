#include "processor/presets/VerifiedFileWriting.h"

juce::File temporarySiblingFor(const juce::File& target)
{
    const auto random = juce::String::toHexString(juce::Random::getSystemRandom().nextInt64());
    return target.getSiblingFile(".vyr-" + random.paddedLeft('0', 16) + ".tmp");
}

bool fileHasContent(const juce::File& file, const void* bytes, size_t count)
{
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

bool writeBytesVerified(const juce::File& file, const void* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return false;
    const auto folder = file.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return false;
    if (!folder.hasWriteAccess())
        return false;

    juce::TemporaryFile temporary(file, temporarySiblingFor(file));
    {
        juce::FileOutputStream out(temporary.getFile(), 32768);
        if (!out.openedOk())
            return false;
        if (!out.write(bytes, count))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // A short write must never replace a good file.
    if (temporary.getFile().getSize() != static_cast<juce::int64>(count))
        return false;
    if (!temporary.overwriteTargetFileWithTemporary())
        return false;
    return file.existsAsFile() && file.getSize() == static_cast<juce::int64>(count);
}

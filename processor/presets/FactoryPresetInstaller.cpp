/*
 * Writes the presets embedded in the module's binary data into the presets folder and keeps them
 * current. Seeding checks that an embedded document parses as a preset and writes its text below
 * the factory folder; the installation copies the raw bytes named by a table and compares them
 * with what is on disk. A manifest in the presets folder records the paths of the last
 * installation that ended without a problem, so that a preset dropped from the table can be
 * deleted later. The outcome of each installation goes into a process-wide flag.
 */
#include "processor/presets/PresetManager.h"
#include "processor/presets/VerifiedFileWriting.h"
#include "processor/state/DocumentVocabularies.h"
#include "processor/state/SafeXml.h"

#include "BinaryData.h"

namespace
{
// Set by claimFactorySeeding and never cleared, so it holds for as long as the module stays
// loaded.
std::atomic<bool> factoryPresetsSeeded{false};
std::atomic<bool> factoryInstallFailed{false};

constexpr const char* manifestName = ".Halvex-shipped-presets-v1.txt";

struct EmbeddedBytes
{
    const char* data = nullptr;
    int size = 0;
};

EmbeddedBytes namedResource(const char* resourceName)
{
    EmbeddedBytes bytes;
    bytes.data = BinaryData::getNamedResource(resourceName, bytes.size);
    return bytes;
}

bool isPresetResourceName(const juce::String& name)
{
    // Embedded resources are named by C++ identifiers, so the dot is lost: "Default.hvx" is stored
    // as "Default_hvx".
    return name.endsWithIgnoreCase("_hvx");
}

juce::String utf8Text(const EmbeddedBytes& bytes)
{
    // A result of npos marks bytes that are not valid UTF-8. They give an empty string, which
    // isPresetDocument refuses.
    const auto valid = validUtf8Length(bytes.data, static_cast<size_t>(bytes.size));
    if (bytes.data == nullptr || valid == std::string::npos)
        return {};
    return juce::String::fromUTF8(bytes.data, static_cast<int>(valid));
}
} // namespace

bool isFactoryInstallFailed() noexcept
{
    return factoryInstallFailed.load();
}

void setFactoryInstallFailed(const FactoryInstallReport& report) noexcept
{
    // Each installation overwrites the flag, so a later run without problems clears an earlier
    // failure. A manifest that was not written counts as a failure by itself.
    factoryInstallFailed.store(report.missingResources != 0 || report.failedWrites != 0 ||
                               report.failedRemovals != 0 || !report.manifestWritten);
}

bool PresetManager::claimFactorySeeding() noexcept
{
    // The exchange succeeds only for the caller that still finds false, so when several managers
    // are constructed at once, on whatever threads, exactly one is told to seed.
    bool expected = false;
    return factoryPresetsSeeded.compare_exchange_strong(expected, true);
}

juce::Array<FactoryPresetFile> makeFactoryPresetTable()
{
    juce::Array<FactoryPresetFile> table;
    for (const char* name :
         {"Bass But Bigger.hvx", "Bass Grind.hvx", "Clanky Bass.hvx", "Default.hvx",
          "El Basico.hvx", "Fat Snare.hvx", "Guitar Presence.hvx", "Huge Drum Rooms.hvx",
          "Kick Click.hvx", "Kick Drum Enlarger.hvx", "Low End Mess.hvx", "Push Dem Mids.hvx",
          "Rat Parade.hvx", "Vyrageddon.hvx"})
        table.add({name, juce::String("Factory/") + name});
    return table;
}

// Table rows and old manifest lines both pass through here, so they can be compared as plain
// strings: "\Factory//Default.hvx" becomes "Factory/Default.hvx".
juce::String normalisePresetRelativePath(const juce::String& path)
{
    auto s = path.trim().replaceCharacter('\\', '/');
    while (s.startsWithChar('/'))
        s = s.substring(1);
    // One pass is not enough for longer runs: "a///b" first becomes "a//b" and only then "a/b".
    while (s.contains("//"))
        s = s.replace("//", "/");
    return s;
}

// Expects a normalised path and guards both writing and deletion. "Factory/Default.hvx" passes;
// "User/Mine.hvx" and "Default.hvx" do not. Since a folder is required, blank manifest lines and
// the manifest's own name are refused too.
bool isEligibleFactoryPath(const juce::String& path)
{
    return path.isNotEmpty() && path.containsChar('/') && !path.endsWithChar('/') &&
           !path.contains("..") && !path.containsChar(':') && !path.startsWithIgnoreCase("User/");
}

juce::File PresetManager::getManifestFile() const
{
    return presetsFolder.getFullPathName().isEmpty() ? juce::File()
                                                     : presetsFolder.getChildFile(manifestName);
}

bool PresetManager::isPresetDocument(const juce::String& text) const
{
    if (text.isEmpty())
        return false;
    auto xml = parseXmlSafely(text, parameterDocumentVocabulary());
    if (xml == nullptr)
        return false;
    // Well-formed XML is not enough: the root must have the same type as the live parameter state.
    const auto tree = juce::ValueTree::fromXml(*xml);
    return tree.isValid() && tree.getType() == parameters.state.getType();
}

juce::StringArray PresetManager::listEmbeddedPresetFiles() const
{
    juce::StringArray names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String resource = BinaryData::namedResourceList[i];
        const char* original =
            BinaryData::getNamedResourceOriginalFilename(BinaryData::namedResourceList[i]);
        if (!isPresetResourceName(resource) || original == nullptr)
            continue;
        const auto bytes = namedResource(BinaryData::namedResourceList[i]);
        if (bytes.data == nullptr || bytes.size < 1 || !isPresetDocument(utf8Text(bytes)))
            continue;
        if (!names.contains(original))
            names.add(original);
    }
    names.sort(true);
    return names;
}

juce::String PresetManager::getEmbeddedPresetText(const juce::String& sourceFileName) const
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String resource = BinaryData::namedResourceList[i];
        const char* original =
            BinaryData::getNamedResourceOriginalFilename(BinaryData::namedResourceList[i]);
        if (!isPresetResourceName(resource) || original == nullptr ||
            !sourceFileName.equalsIgnoreCase(original))
            continue;
        const auto bytes = namedResource(BinaryData::namedResourceList[i]);
        // The first resource with a matching file name decides. If it is empty or not a preset,
        // the result is empty and the search does not go on.
        if (bytes.data == nullptr || bytes.size < 1)
            return {};
        const auto text = utf8Text(bytes);
        return isPresetDocument(text) ? text : juce::String();
    }
    return {};
}

bool PresetManager::seedFactoryPresetFile(const juce::String& sourceFileName,
                                          const juce::String& text, bool force)
{
    if (factoryFolder.getFullPathName().isEmpty())
        return false;
    const auto target = factoryFolder.getChildFile(sourceFileName);
    // The name is resolved before the test, so "../x.hvx" ends up outside the factory folder and
    // is refused.
    if (!target.isAChildOf(factoryFolder))
        return false;
    // Without force, a file already present counts as success and keeps its content, even when the
    // text is empty. With force, it is replaced.
    if (!force && target.existsAsFile())
        return true;
    if (text.isEmpty())
        return false;

    if (!prepareTargetFolder(target).succeeded())
        return false;
    return writeBytesVerified(target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

FactoryInstallReport
PresetManager::installFactoryPresets(const juce::File& folder,
                                     const juce::Array<FactoryPresetFile>& table)
{
    FactoryInstallReport report;
    // Both ways out of the installation go through here, so the process-wide flag always matches
    // the returned report.
    const auto finish = [&report]
    {
        setFactoryInstallFailed(report);
        return report;
    };

    // An unusable folder ends the run before any row is tried, and one failed write stands for the
    // whole installation.
    if (folder.getFullPathName().isEmpty() ||
        (!folder.isDirectory() && !folder.createDirectory().wasOk()) || !folder.isDirectory() ||
        !folder.hasWriteAccess())
    {
        report.failedWrites = 1;
        return finish();
    }

    const auto manifest = folder.getChildFile(manifestName);
    const auto users = folder.getChildFile("User");
    // The installer never touches anything in the user folder, whatever a
    // path looks like before it is resolved.
    const auto isFactoryTarget = [&](const juce::File& file)
    {
        return file.isAChildOf(folder) && file != users && !file.isAChildOf(users);
    };

    // Read before the end of the run, where the manifest may be replaced. With no manifest the
    // list stays empty and nothing is removed.
    juce::StringArray oldList;
    if (manifest.existsAsFile())
        oldList.addLines(manifest.loadFileAsString());

    juce::StringArray newList;
    for (const auto& row : table)
    {
        const auto path = normalisePresetRelativePath(row.targetPath);
        if (!isEligibleFactoryPath(path))
        {
            ++report.failedWrites;
            continue;
        }
        newList.addIfNotAlreadyThere(path);

        // This lookup goes by identifier, while the table holds file names such as "Default.hvx".
        // The loop below therefore finds the resource by its original file name, ignoring case.
        auto bytes = namedResource(row.resourceFileName.toRawUTF8());
        if (bytes.data == nullptr || bytes.size < 1)
        {
            for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            {
                const char* original =
                    BinaryData::getNamedResourceOriginalFilename(BinaryData::namedResourceList[i]);
                if (original != nullptr && row.resourceFileName.equalsIgnoreCase(original))
                {
                    bytes = namedResource(BinaryData::namedResourceList[i]);
                    break;
                }
            }
        }
        if (bytes.data == nullptr || bytes.size < 1)
        {
            ++report.missingResources;
            continue;
        }

        const auto target = folder.getChildFile(path);
        if (!isFactoryTarget(target))
        {
            ++report.failedWrites;
            continue;
        }
        const auto size = static_cast<size_t>(bytes.size);
        // Equal bytes are left alone. A factory file with any other content is overwritten, so
        // changes made to it last only until the next installation.
        if (fileHasContent(target, bytes.data, size))
            continue;
        if (!writeBytesVerified(target, bytes.data, size))
            ++report.failedWrites;
    }

    // Old presets are deleted only once every row is in place, so a partly failed update does not
    // also take away what was there before.
    if (report.missingResources == 0 && report.failedWrites == 0)
    {
        for (const auto& line : oldList)
        {
            const auto path = normalisePresetRelativePath(line);
            // A path is removed when the old manifest lists it and the table no longer does. Files
            // the manifest never listed are not touched.
            if (!isEligibleFactoryPath(path) || newList.contains(path))
                continue;
            const auto file = folder.getChildFile(path);
            if (isFactoryTarget(file) && file.existsAsFile() && !file.deleteFile())
                ++report.failedRemovals;
        }
    }

    // After any failure the old manifest stays as it is, so a file that could not be deleted is
    // still listed and is tried again next time.
    if (report.missingResources == 0 && report.failedWrites == 0 && report.failedRemovals == 0)
    {
        // Sorting makes the text independent of the order of the table, so reordering rows does
        // not cause a rewrite.
        newList.sortNatural();
        auto text = newList.joinIntoString("\n");
        if (!newList.isEmpty())
            text << "\n";
        // Hosts construct a processor for every scan and instance: an
        // unchanged manifest is left alone rather than rewritten and synced.
        const auto bytes = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();
        report.manifestWritten =
            fileHasContent(manifest, bytes, size) || writeBytesVerified(manifest, bytes, size);
        if (!report.manifestWritten)
            ++report.failedWrites;
    }

    return finish();
}

bool PresetManager::loadDefaultPreset()
{
    const auto file = factoryFolder.getChildFile("Default.hvx");
    if (factoryFolder.getFullPathName().isEmpty() || !file.existsAsFile())
        return false;
    loadPresetFile(file);
    return true;
}

// Does nothing when no application-data folder was found, because factoryFolder is empty then.
void PresetManager::writeDefaultPresetFromCurrentState()
{
    if (factoryFolder.getFullPathName().isNotEmpty())
        savePresetFile(factoryFolder.getChildFile("Default.hvx"));
}

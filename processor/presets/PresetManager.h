#pragma once

#include "processor/presets/PresetResult.h"
#include "processor/state/SlotOperationGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// One row of the factory table: an embedded preset and where it goes,
// relative to the presets folder.
struct FactoryPresetFile
{
    juce::String resourceFileName;
    juce::String targetPath;
};

struct FactoryInstallReport
{
    int missingResources = 0;
    int failedWrites = 0;
    int failedRemovals = 0;
    bool manifestWritten = false;
};

juce::Array<FactoryPresetFile> makeFactoryPresetTable();
juce::String normalisePresetRelativePath(const juce::String& path);
bool isEligibleFactoryPath(const juce::String& normalisedPath);

// Process-wide: whether the last factory installation had a problem (the
// preset browser shows a warning then).
bool isFactoryInstallFailed() noexcept;
void setFactoryInstallFailed(const FactoryInstallReport& report) noexcept;

// The presets on disk: factory presets installed from the module's embedded
// documents, user presets beside them, and loading and saving by key.
class PresetManager
{
public:
    // A preset load holds a scope of the guard, so it never lands in the
    // middle of a slot operation or a host save, and counts as a state being
    // applied while it replaces the parameters.
    PresetManager(juce::AudioProcessorValueTreeState& parameters, const juce::String& maker,
                  const juce::String& product, SlotOperationGuard& guard,
                  std::function<void(const juce::String&)> onPresetLoaded);
    ~PresetManager();

    FactoryInstallReport installFactoryPresets(const juce::File& presetsFolder,
                                               const juce::Array<FactoryPresetFile>& table);
    bool seedFactoryPresetFile(const juce::String& sourceFileName, const juce::String& text,
                               bool force);
    juce::StringArray listEmbeddedPresetFiles() const;
    juce::String getEmbeddedPresetText(const juce::String& sourceFileName) const;
    bool isPresetDocument(const juce::String& text) const;
    bool loadDefaultPreset();
    void writeDefaultPresetFromCurrentState();

    // Where a save writes its temporary before it replaces the target (tests
    // put something in the way there).
    void setTemporaryFileLocation(std::function<juce::File(const juce::File&)> location)
    {
        temporaryFileFor = std::move(location);
    }

    bool loadPresetFile(const juce::File& file);
    // The document of a preset file, already read; the key names it.
    bool loadPresetBytes(const juce::MemoryBlock& bytes, const juce::String& key);
    PresetResult savePresetFile(const juce::File& target);
    PresetResult prepareTargetFolder(const juce::File& target);

    juce::StringArray listPresetKeys() const;
    juce::File resolvePresetFile(const juce::String& key) const;
    PresetResult saveUserPreset(const juce::String& name, juce::String& outKey);

    // Whether a file lies inside the presets folder: every load, save and
    // delete goes through this.
    bool isInsidePresetsFolder(const juce::File& file) const;
    juce::String keyForFile(const juce::File& file) const;

    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }
    juce::File getManifestFile() const;

    // Only the first store constructed in a process seeds the factory folder.
    static bool claimFactorySeeding() noexcept;

private:
    juce::AudioProcessorValueTreeState& parameters;
    SlotOperationGuard& guard;
    std::function<void(const juce::String&)> onPresetLoaded;
    std::function<juce::File(const juce::File&)> temporaryFileFor;
    juce::File presetsFolder, factoryFolder, userFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManager)
};

// The processor's teardown: the store goes before anything it was given.
void resetPresetManager(std::unique_ptr<PresetManager>& owner);

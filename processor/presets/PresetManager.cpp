/*
 * Sets up the preset store: finds the folders, seeds and installs the factory presets, and makes
 * sure a default preset exists. Seeding runs for one manager per process, the installation for
 * each one that has an application-data folder.
 */
#include "processor/presets/PresetManager.h"

#include "processor/platform/ApplicationDataFolder.h"

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& tree, const juce::String& maker,
                             const juce::String& product, SlotOperationGuard& operationGuard,
                             std::function<void(const juce::String&)> loadedCallback)
    : parameters(tree), guard(operationGuard), onPresetLoaded(std::move(loadedCallback))
{
    const auto base = halvex::rt::getUserApplicationDataFolder();
    if (base.getFullPathName().isEmpty())
    {
        // Nothing is created anywhere without the user's own folder.
        FactoryInstallReport report;
        // The folder members stay empty after this return, and the file methods test for that.
        report.failedWrites = 1;
        setFactoryInstallFailed(report);
        return;
    }

    presetsFolder = base.getChildFile(maker).getChildFile(product).getChildFile("Presets");
    presetsFolder.createDirectory();
    factoryFolder = presetsFolder.getChildFile("Factory");
    userFolder = presetsFolder.getChildFile("User");
    factoryFolder.createDirectory();
    userFolder.createDirectory();

    if (claimFactorySeeding())
        for (const auto& name : listEmbeddedPresetFiles())
            seedFactoryPresetFile(name, getEmbeddedPresetText(name),
                                  name.equalsIgnoreCase("Default.hvx"));

    installFactoryPresets(presetsFolder, makeFactoryPresetTable());

    // Last resort when neither step above produced the file: the current parameters become the
    // default.
    if (!factoryFolder.getChildFile("Default.hvx").existsAsFile())
        writeDefaultPresetFromCurrentState();
}

PresetManager::~PresetManager() = default;

void resetPresetManager(std::unique_ptr<PresetManager>& owner)
{
    owner.reset();
}

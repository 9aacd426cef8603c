#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One VYR instance loaded from the built VST3 bundle through the framework's
// VST3 hosting, as a host loads it.
namespace windowhost
{
class HostedPlugin
{
public:
    // The bundle named by VYR_VST3_BUNDLE; null with the reason in `error`.
    static std::unique_ptr<HostedPlugin> load(juce::String& error);

    juce::AudioPluginInstance& instance() { return *plugin; }

    // The parameter the host shows under this name, or null.
    juce::AudioProcessorParameter* parameter(const juce::String& name) const;
    // Its normalised value; NaN for a name the host does not show.
    float value(const juce::String& name) const;
    float defaultValue(const juce::String& name) const;
    // Sets it as a host's automation would.
    void setValue(const juce::String& name, float normalised);

    ~HostedPlugin();

private:
    explicit HostedPlugin(std::unique_ptr<juce::AudioPluginInstance>);
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace windowhost

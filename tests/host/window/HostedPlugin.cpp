/*
 * Loads a VST3 bundle named by an environment variable and gives access to its parameters by the
 * names shown to a host. load is the only way to get an instance, since the constructor is
 * private, so a HostedPlugin always starts with a created plug-in. The readers and setValue go
 * through parameter and search the list on each call.
 */
#include "host/window/HostedPlugin.h"

#include <cmath>
#include <cstdlib>

namespace windowhost
{
std::unique_ptr<HostedPlugin> HostedPlugin::load(juce::String& error)
{
    const char* bundle = std::getenv("VYR_VST3_BUNDLE");
    // isDirectory also turns down a path to a single file, as a VST3 bundle is a folder.
    if (bundle == nullptr || !juce::File(bundle).isDirectory())
    {
        error = "no VST3 bundle at VYR_VST3_BUNDLE";
        return nullptr;
    }
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle);
    if (types.size() != 1)
    {
        error = "the bundle holds " + juce::String(types.size()) + " plug-ins";
        return nullptr;
    }
    auto plugin = format.createInstanceFromDescription(*types[0], 48000.0, 256, error);
    if (plugin == nullptr)
        return nullptr;
    return std::unique_ptr<HostedPlugin>(new HostedPlugin(std::move(plugin)));
}

HostedPlugin::HostedPlugin(std::unique_ptr<juce::AudioPluginInstance> p) : plugin(std::move(p)) {}

HostedPlugin::~HostedPlugin() = default;

juce::AudioProcessorParameter* HostedPlugin::parameter(const juce::String& name) const
{
    for (auto* p : plugin->getParameters())
        if (p->getName(100) == name)
            return p;
    return nullptr;
}

float HostedPlugin::value(const juce::String& name) const
{
    auto* p = parameter(name);
    return p != nullptr ? p->getValue() : std::nanf("");
}

float HostedPlugin::defaultValue(const juce::String& name) const
{
    auto* p = parameter(name);
    return p != nullptr ? p->getDefaultValue() : std::nanf("");
}

void HostedPlugin::setValue(const juce::String& name, float normalised)
{
    if (auto* p = parameter(name))
    {
        // The begin and end calls bracket the change, so listeners see it as one complete gesture.
        p->beginChangeGesture();
        p->setValueNotifyingHost(normalised);
        p->endChangeGesture();
    }
}
} // namespace windowhost

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The parameter document ("VYRParamsV1" with one "PARAM" per parameter) and
// the stateless operations every reader and writer of it shares. None of them
// touches the live tree: they work on trees their caller owns.

inline constexpr size_t maxSlotBlobBytes = 0x100000;

// A trimmed decimal number with optional sign, fraction and exponent, and a
// finite value.
bool parseStrictNumber(const juce::String& text, double& value);

bool validateStateChildren(const juce::XmlElement& root,
                           const juce::AudioProcessorValueTreeState& parameters);
bool validateStateXml(const juce::XmlElement& root,
                      const juce::AudioProcessorValueTreeState& parameters);

bool completeParameterTree(juce::ValueTree& tree,
                           const juce::AudioProcessorValueTreeState& parameters,
                           const juce::StringArray& excluded);

void setParamValue(juce::ValueTree& tree, const juce::String& identifier, double value);
void resetParamValuesToDefaults(juce::ValueTree& tree,
                                const juce::AudioProcessorValueTreeState& parameters);
// The root's transient properties, which a preset file never keeps.
void removeTransientRootProperties(juce::ValueTree& tree);
// Those and the bypass, which no slot keeps.
void stripTransientProperties(juce::ValueTree& tree);
void removeParamChildren(juce::ValueTree& tree, const juce::String& identifier);
bool copyParamChild(const juce::ValueTree& source, juce::ValueTree& destination,
                    const juce::String& identifier);

using SentinelVisitor = std::function<void(const juce::ValueTree&)>;
void migrateFilterSentinels(const SentinelVisitor& visitor, juce::ValueTree node);
void migrateState(juce::ValueTree& tree);

bool writeTreeAsBinary(const juce::ValueTree& tree, juce::MemoryBlock& out);

// 1 to 1,048,576 bytes of the framework's binary XML of a "VYRParamsV1" tree.
bool isValidSlotBlob(const juce::MemoryBlock& blob);

// The "VYRParamsV1" tree of a blob, or an invalid tree.
juce::ValueTree parseSlotBlob(const juce::MemoryBlock& blob);

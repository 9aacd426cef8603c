/*
 * Turns parameter documents from binary XML into trees and back, and checks, repairs and edits
 * them on the way. parseSlotBlob vouches only for the size, the XML and the root type; ids and
 * numbers are checked by validateStateXml on XML or completeParameterTree on a tree. migrateState
 * marks a tree once converted, so a second call leaves it alone. Tree handles share their node, so
 * edits made through a child handle land in the caller's tree, and none of them is recorded for
 * undo.
 */
#include "processor/state/StateDocuments.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/state/DocumentNames.h"
#include "processor/state/DocumentVocabularies.h"
#include "processor/state/SafeXml.h"

#include <cmath>
#include <map>

namespace
{
const juce::Identifier paramType{ParameterDocumentNames::parameter};
const juce::Identifier idProperty{ParameterDocumentNames::id};
const juce::Identifier valueProperty{ParameterDocumentNames::value};
const juce::Identifier sentinelVersion{ParameterDocumentNames::sentinelVersion};
constexpr const char* stateType = ParameterDocumentNames::root;

bool isDigit(juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// The parameter reports its default as 0..1, while documents store real units, so it is converted
// and then snapped to a value the range allows.
float snappedDefault(const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    const float normalised = juce::jlimit(0.0f, 1.0f, parameter.getDefaultValue());
    return range.snapToLegalValue(range.convertFrom0to1(normalised));
}
} // namespace

// Checks the whole text against the grammar before converting, because the converter alone would
// accept a numeric prefix such as the 12 in "12abc". On failure value keeps what it held.
bool parseStrictNumber(const juce::String& input, double& value)
{
    const auto text = input.trim();
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;
    // Digits on both sides of the point count together, so ".5" and "5." pass while "." and "-"
    // fail.
    int digits = 0;
    while (isDigit(*p))
    {
        ++p;
        ++digits;
    }
    if (*p == '.')
    {
        ++p;
        while (isDigit(*p))
        {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!isDigit(*p))
            return false;
        while (isDigit(*p))
            ++p;
    }
    if (!p.isEmpty())
        return false;

    // Conversion restarts from the beginning, since p now stands at the end. A huge exponent can
    // satisfy the grammar and still overflow, hence the finite check.
    auto start = text.getCharPointer();
    const double parsed = juce::CharacterFunctions::readDoubleValue(start);
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool validateStateChildren(const juce::XmlElement& root,
                           const juce::AudioProcessorValueTreeState& parameters)
{
    // A repeated id is accepted only if its numbers are equal: "1" and "1.0" agree, "1" and "2"
    // refuse the document.
    std::map<juce::String, double> firstValues;
    for (auto* child : root.getChildIterator())
    {
        // Blank text between elements is tolerated as formatting; other text is refused.
        if (child->isTextElement())
        {
            if (child->getText().trim().isNotEmpty())
                return false;
            continue;
        }
        if (child->getTagName() != paramType.toString())
            return false;
        for (auto* grandChild : child->getChildIterator())
            if (!grandChild->isTextElement())
                return false;
        if (!child->hasAttribute(ParameterDocumentNames::id) ||
            !child->hasAttribute(ParameterDocumentNames::value))
            return false;
        const auto identifier = child->getStringAttribute(ParameterDocumentNames::id);
        if (identifier.isEmpty() || parameters.getParameter(identifier) == nullptr)
            return false;
        double value = 0.0;
        if (!parseStrictNumber(child->getStringAttribute(ParameterDocumentNames::value), value))
            return false;
        const auto [existing, inserted] = firstValues.emplace(identifier, value);
        if (!inserted && !juce::exactlyEqual(existing->second, value))
            return false;
    }
    return true;
}

bool validateStateXml(const juce::XmlElement& root,
                      const juce::AudioProcessorValueTreeState& parameters)
{
    if (root.getTagName() != parameters.state.getType().toString())
        return false;
    return validateStateChildren(root, parameters);
}

bool completeParameterTree(juce::ValueTree& tree,
                           const juce::AudioProcessorValueTreeState& parameters,
                           const juce::StringArray& excluded)
{
    if (!tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    // Work goes into a copy, so an unreadable number leaves the caller's tree as it was. On
    // success the caller's handle is pointed at the copy.
    auto copy = tree.createCopy();
    juce::StringArray present;
    // The index advances only past children that stay, because a removal moves the next child into
    // the same position.
    for (int index = 0; index < copy.getNumChildren();)
    {
        auto child = copy.getChild(index);
        if (child.getType() != paramType)
        {
            ++index;
            continue;
        }
        const auto identifier = child.getProperty(idProperty).toString();
        auto* parameter = parameters.getParameter(identifier);
        // The first entry for an id wins. Dropped entries never reach the number check, so a bad
        // number in one of them does not fail the document.
        if (parameter == nullptr || excluded.contains(identifier) || present.contains(identifier))
        {
            copy.removeChild(index, nullptr);
            continue;
        }
        double value = 0.0;
        if (!parseStrictNumber(child.getProperty(valueProperty).toString(), value))
            return false;
        const auto& range = parameter->getNormalisableRange();
        // Clamping happens in double, before the narrowing: 1e300 would not fit a float, but
        // becomes the range's end first.
        const auto clamped =
            juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value);
        child.setProperty(valueProperty, range.snapToLegalValue(static_cast<float>(clamped)),
                          nullptr);
        present.add(identifier);
        ++index;
    }

    // Parameters the document lacks get their default, so each ranged one that is not excluded
    // ends up with an entry.
    for (auto* p : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
        if (ranged == nullptr)
            continue;
        const auto identifier = ranged->getParameterID();
        if (excluded.contains(identifier) || present.contains(identifier))
            continue;
        setParamValue(copy, identifier, snappedDefault(*ranged));
    }

    tree = copy;
    return true;
}

void setParamValue(juce::ValueTree& tree, const juce::String& identifier, double value)
{
    auto child = tree.getChildWithProperty(idProperty, identifier);
    if (!child.isValid())
    {
        // The handle still refers to the node after it is appended, so the value set below reaches
        // the tree.
        child = juce::ValueTree(paramType);
        child.setProperty(idProperty, identifier, nullptr);
        tree.appendChild(child, nullptr);
    }
    child.setProperty(valueProperty, value, nullptr);
}

void resetParamValuesToDefaults(juce::ValueTree& tree,
                                const juce::AudioProcessorValueTreeState& parameters)
{
    // Entries with an unknown id keep their value. The recursion also reaches entries nested below
    // other nodes.
    for (auto child : tree)
    {
        if (child.getType() == paramType)
            if (auto* parameter = parameters.getParameter(child.getProperty(idProperty).toString()))
                child.setProperty(valueProperty, snappedDefault(*parameter), nullptr);
        resetParamValuesToDefaults(child, parameters);
    }
}

void removeTransientRootProperties(juce::ValueTree& tree)
{
    tree.removeProperty(ParameterDocumentNames::isStateA, nullptr);
    tree.removeProperty(ParameterDocumentNames::presetName, nullptr);
}

void stripTransientProperties(juce::ValueTree& tree)
{
    removeTransientRootProperties(tree);
    removeParamChildren(tree, ParameterIds::bypass);
}

void removeParamChildren(juce::ValueTree& tree, const juce::String& identifier)
{
    // Walking backwards keeps the remaining indices valid after a removal, and every duplicate
    // goes.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild(i);
        if (child.getType() == paramType && child.getProperty(idProperty).toString() == identifier)
            tree.removeChild(i, nullptr);
    }
}

bool copyParamChild(const juce::ValueTree& source, juce::ValueTree& destination,
                    const juce::String& identifier)
{
    // Cleared before the search, so a source without the entry leaves the destination without it
    // too, and the result is false.
    removeParamChildren(destination, identifier);
    for (const auto& child : source)
    {
        if (child.getType() == paramType && child.getProperty(idProperty).toString() == identifier)
        {
            // Copied because a node can have only one parent; the source must keep its own.
            destination.appendChild(child.createCopy(), nullptr);
            return true;
        }
    }
    return false;
}

void migrateFilterSentinels(const SentinelVisitor& visitor, juce::ValueTree node)
{
    if (node.getType() == paramType)
    {
        const auto identifier = node.getProperty(idProperty).toString();
        // 10.00005 is within the tolerance and becomes 0. Near 20000 floats lie about 0.002 apart,
        // so only a value that rounds to exactly 20000 becomes 20001.
        const auto v = static_cast<float>(static_cast<double>(node.getProperty(valueProperty)));
        if (identifier == ParameterIds::hpfHz && std::abs(v - 10.0f) <= 0.0001f)
            node.setProperty(valueProperty, 0.0, nullptr);
        else if (identifier == ParameterIds::lpfHz && std::abs(v - 20000.0f) <= 0.0001f)
            node.setProperty(valueProperty, 20001.0, nullptr);
    }
    // Descent goes through the visitor, which calls back into this function for each child.
    for (const auto& child : node)
        visitor(child);
}

void migrateState(juce::ValueTree& tree)
{
    // Only the property's presence counts, not its value. Without this guard, a 10 stored after
    // the conversion would turn into 0 on the next load.
    if (!tree.isValid() || tree.hasProperty(sentinelVersion))
        return;
    // Declared before it is assigned because the lambda captures it by reference to call itself;
    // it outlives the walk.
    SentinelVisitor migrateFilterSentinelsLambda;
    migrateFilterSentinelsLambda = [&migrateFilterSentinelsLambda](const juce::ValueTree& node)
    {
        migrateFilterSentinels(migrateFilterSentinelsLambda, node);
    };
    migrateFilterSentinelsLambda(tree);
    tree.setProperty(sentinelVersion, 1, nullptr);
}

bool writeTreeAsBinary(const juce::ValueTree& tree, juce::MemoryBlock& out)
{
    auto xml = tree.createXml();
    if (xml == nullptr)
    {
        out.reset();
        return false;
    }
    // Cleared on both paths, so a failure never leaves the caller with an earlier blob.
    out.reset();
    juce::AudioProcessor::copyXmlToBinary(*xml, out);
    return out.getSize() > 0;
}

juce::ValueTree parseSlotBlob(const juce::MemoryBlock& blob)
{
    // The size is checked before any parsing, which bounds the work an oversized blob can cause.
    if (blob.getSize() < 1 || blob.getSize() > maxSlotBlobBytes)
        return {};
    auto xml =
        getXmlFromBinarySafely(blob.getData(), blob.getSize(), parameterDocumentVocabulary());
    if (xml == nullptr)
        return {};
    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid() || tree.getType().toString() != stateType)
        return {};
    return tree;
}

bool isValidSlotBlob(const juce::MemoryBlock& blob)
{
    return parseSlotBlob(blob).isValid();
}

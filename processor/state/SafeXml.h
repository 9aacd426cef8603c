#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Parsing of documents that come from outside (host state, slot blobs, the
// clipboard, preset files). The framework's parser was not built for hostile
// input (it can loop forever or read past the text), so these documents go
// through expat and the framework's XmlElement is built from its events.

// Deepest nesting any of the plug-in's formats uses: a root and its children.
inline constexpr int maxDocumentDepth = 2;

// The framework looks attributes up by walking a list, so a crafted element
// with a huge attribute count would cost quadratic time; ours carry at most 12.
inline constexpr int maxAttributesPerElement = 64;

inline constexpr int defaultMaxDocumentNodes = 1024;

// The names a kind of document may carry, compared exactly unless an
// element says otherwise: each element name with the attribute names it may
// have. Every name that reaches the framework goes into its global string
// pool, whose sorted insert makes a document full of names of its own cost
// quadratic time, so a name outside the list is never built: an attribute is
// read past, and so is a child element (with everything inside it) where its
// parent allows; any other element outside the list refuses the document.
struct XmlVocabulary
{
    struct Element
    {
        std::string_view name;
        std::vector<std::string_view> attributes;
        // Its name in any ASCII letter case (attribute names stay exact).
        bool anyLetterCase = false;
        // Child elements outside the vocabulary are read past, not refused.
        bool readsPastForeignChildren = false;
    };
    std::vector<Element> elements;
    // Elements and text nodes together, of those built.
    int maxNodes = defaultMaxDocumentNodes;
};

// What a document may carry that it does not build: attributes and elements
// outside its vocabulary, together. No version writes more than a few, and
// expat keeps every distinct name it meets until the document ends.
inline constexpr int maxForeignItemsPerDocument = 1024;
// How deep a foreign element may nest, the root counting as 1.
inline constexpr int maxForeignDepth = 16;

// Without a vocabulary, any names are read, but no more than this many
// distinct ones in a document.
inline constexpr int maxDistinctNamesWithoutVocabulary = 64;

// Refused: malformed XML, broken UTF-8, any DOCTYPE or entity declaration,
// nesting deeper than maxDepth, too many attributes, an element outside the
// vocabulary that its parent does not read past, more nodes or foreign items
// than allowed. expat reads past a leading UTF-8 byte-order mark; the text
// ends at the first zero byte.
std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length,
                                                      const XmlVocabulary& vocabulary,
                                                      int maxDepth = maxDocumentDepth);
std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length,
                                                      int maxDepth = maxDocumentDepth);

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text,
                                                 const XmlVocabulary& vocabulary);
std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// The framework's binary XML form ("VC2!", length, UTF-8 text).
std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes,
                                                         const XmlVocabulary& vocabulary);
std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes);

// The length of the well-formed UTF-8 text at the start of the bytes (up to a
// terminating zero), or std::string::npos when a sequence is broken.
size_t validUtf8Length(const char* bytes, size_t length);

// The framework's memory-block text form ("<byte count>.<base-64>"), with the
// byte count read and bounded before any memory is sized from it.
bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out);

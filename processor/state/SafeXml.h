#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

// Parsing of documents that come from outside (host state, slot blobs, the
// clipboard, preset files). The framework's parser was not built for hostile
// input (it can loop forever or read past the text), so these documents go
// through expat and the framework's XmlElement is built from its events.

// Deepest nesting any of the plug-in's formats uses: a root and its children.
inline constexpr int maxDocumentDepth = 2;

// The framework looks attributes up by walking a list, so a crafted element
// with a huge attribute count would cost quadratic time; ours carry at most 12.
inline constexpr int maxAttributesPerElement = 64;

// Refused: malformed XML, broken UTF-8, any DOCTYPE or entity declaration,
// nesting deeper than maxDepth, too many attributes. A leading UTF-8
// byte-order mark is skipped; the text ends at the first zero byte.
std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length,
                                                      int maxDepth = maxDocumentDepth);

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// The framework's binary XML form ("VC2!", length, UTF-8 text).
std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes);

// The length of the well-formed UTF-8 text at the start of the bytes (up to a
// terminating zero), or std::string::npos when a sequence is broken.
size_t validUtf8Length(const char* bytes, size_t length);

// The framework's memory-block text form ("<byte count>.<base-64>"), with the
// byte count read and bounded before any memory is sized from it.
bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out);

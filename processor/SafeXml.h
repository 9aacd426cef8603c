#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include <memory>

// Parsing of documents that come from outside (host state, slot blobs, the
// clipboard, preset files). The framework's parser recurses once per nesting
// level and follows a DOCTYPE, so documents are screened before it sees them.

// Deepest nesting any of the plug-in's formats uses: a root and its children.
inline constexpr int maxDocumentDepth = 2;

// True when the text holds no DOCTYPE or other markup declaration, nests
// elements no deeper than maxDepth, and its tags are well delimited.
bool isSafeXmlText(const juce::String& text, int maxDepth = maxDocumentDepth);

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text);

// The length of the well-formed UTF-8 text at the start of the bytes (up to a
// terminating zero), or std::string::npos when a sequence is broken.
size_t validUtf8Length(const char* bytes, size_t length);

// Raw bytes that must be valid UTF-8 before anything parses them.
std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length);

// The framework's binary XML form ("VC2!", length, UTF-8 text), screened.
std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes);

// The framework's memory-block text form ("<byte count>.<base-64>"), with the
// byte count read and bounded before any memory is sized from it.
bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out);

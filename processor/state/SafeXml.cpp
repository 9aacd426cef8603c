/*
 * Parses XML with expat into the framework's element tree under limits on names, nodes, attributes
 * and depth, and decodes the framework's memory-block text. The parsing entry points all end in
 * parseBytes, the binary ones after parseBinary has taken off the 8-byte header. There an
 * ElementBuilder receives expat's events and keeps a stack of open elements. One refusal anywhere
 * makes the result null, so callers never see a partial tree. The UTF-8 check and the base64
 * decoder at the end work without the parser.
 */
#include "processor/state/SafeXml.h"

#include <expat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// Builds the element tree from expat's events the way the framework's own
// parser lays it out: one text element per run of character data that is
// not only white space (comments do not break a run), one per CDATA section.
class ElementBuilder
{
public:
    // Expat gets this object's address as its user data, so the builder must stay where it is
    // until parsing ends. The parser is borrowed, not owned.
    ElementBuilder(XML_Parser p, const XmlVocabulary* names, int depthLimit)
        : parser(p), vocabulary(names), maxDepth(depthLimit)
    {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ElementBuilder::onStart, &ElementBuilder::onEnd);
        XML_SetCharacterDataHandler(parser, &ElementBuilder::onText);
        XML_SetCdataSectionHandler(parser, &ElementBuilder::onCdataStart,
                                   &ElementBuilder::onCdataEnd);
        // Refusing at the start of a document type declaration means no entity declared there is
        // ever expanded. Predefined entities and character references still work.
        XML_SetStartDoctypeDeclHandler(parser, &ElementBuilder::onDoctype);
        XML_SetEntityDeclHandler(parser, &ElementBuilder::onEntityDeclaration);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    bool refused() const noexcept { return wasRefused; }

    std::unique_ptr<juce::XmlElement> takeRoot()
    {
        // A tree is handed out only if nothing was refused and each opened element was closed.
        if (wasRefused || !open.empty())
            return {};
        return std::move(root);
    }

private:
    // An element still open, with its finished children in document order.
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        // Null without a vocabulary; otherwise it points into the vocabulary, which must therefore
        // outlive the parse.
        const XmlVocabulary::Element* rule;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static ElementBuilder& self(void* data) { return *static_cast<ElementBuilder*>(data); }

    // Stopping is final, but expat may still deliver a few events, such as the end of an empty
    // element. The handlers that build the tree therefore test wasRefused themselves.
    void refuse()
    {
        wasRefused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    // Counted before the node is built.
    bool admitsAnotherNode()
    {
        // Text elements count as well as tags. With a limit of 64 the 64th node is admitted and
        // the 65th refuses the document.
        if (++nodes <= (vocabulary != nullptr ? vocabulary->maxNodes : defaultMaxDocumentNodes))
            return true;
        refuse();
        return false;
    }

    // Without a vocabulary, a name already seen or one more distinct name.
    bool admitsOpenName(const char* name)
    {
        // Element and attribute names share one set, so a name used as both counts once. The
        // number is bounded because the framework keeps such names in a pool shared by the whole
        // process.
        if (seenNames.count(name) != 0)
            return true;
        if (static_cast<int>(seenNames.size()) >= maxDistinctNamesWithoutVocabulary)
            return false;
        seenNames.emplace(name);
        return true;
    }

    // Decides whether a tag may be built and hands back the vocabulary entry it matched. The entry
    // stays null without a vocabulary and on refusal.
    bool admitsElement(const char* name, const XmlVocabulary::Element*& rule)
    {
        rule = nullptr;
        if (vocabulary == nullptr)
            return admitsOpenName(name);
        for (const auto& element : vocabulary->elements)
            if (element.anyLetterCase ? equalsIgnoringAsciiCase(element.name, name)
                                      : element.name == name)
            {
                rule = &element;
                return true;
            }
        return false;
    }

    static bool equalsIgnoringAsciiCase(std::string_view expected, const char* name)
    {
        // Folds only A to Z, independent of the locale; other bytes must match exactly.
        const auto lower = [](char c)
        {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        size_t i = 0;
        // The end of the name is tested before its character is compared, so a shorter name is
        // never read past its end. STATE_A matches state_a, but STATE_AB passes the loop and fails
        // below on its eighth character.
        for (; i < expected.size(); ++i)
            if (name[i] == '\0' || lower(name[i]) != lower(expected[i]))
                return false;
        return name[i] == '\0';
    }

    // Attribute names must match in exact letter case, even on elements whose tag may come in any
    // case.
    static bool isListed(const XmlVocabulary::Element& rule, const char* name)
    {
        for (const auto& attribute : rule.attributes)
            if (attribute == name)
                return true;
        return false;
    }

    bool admitsForeignItems(int count)
    {
        // One total for the whole document, fed by dropped attributes and by skipped elements with
        // theirs.
        foreignItems += count;
        if (foreignItems <= maxForeignItemsPerDocument)
            return true;
        refuse();
        return false;
    }

    // An element outside the vocabulary whose parent reads past it: it and
    // everything inside it are counted, never built.
    void skip(const XML_Char** attributes)
    {
        // The level is raised before any refusal so that onEnd can lower it again. Built and
        // skipped levels add up: with two elements open, the first foreign one stands at depth 3.
        if (static_cast<int>(open.size()) + ++skipDepth > maxForeignDepth)
            return refuse();
        int count = 0;
        for (auto** a = attributes; a[0] != nullptr; a += 2)
            ++count;
        if (count > maxAttributesPerElement)
            return refuse();
        // An element with three attributes costs four items.
        admitsForeignItems(1 + count);
    }

    // Turns the text gathered so far into one child of the innermost open element. It runs at each
    // tag and CDATA boundary, because expat may deliver a single run in several pieces.
    void flushText()
    {
        if (open.empty())
        {
            pendingText.clear();
            return;
        }
        const auto text =
            juce::String::fromUTF8(pendingText.data(), static_cast<int>(pendingText.size()));
        pendingText.clear();
        // White space between tags is dropped without using up a node, while a CDATA section is
        // kept even when blank or empty.
        if ((inCdata || text.containsNonWhitespaceChars()) && admitsAnotherNode())
            open.back().children.push_back(
                std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(text)));
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& b = self(data);
        if (b.wasRefused)
            return;
        // Inside a foreign element even known names are skipped, since they have no built parent
        // to belong to.
        if (b.skipDepth > 0)
            return b.skip(attributes);
        // Text before a child has to become an earlier sibling. Text, element, text gives three
        // children in that order.
        b.flushText();
        // The flush can itself exceed the node limit.
        if (b.wasRefused)
            return;

        // Every name is judged before the element is built.
        const XmlVocabulary::Element* rule = nullptr;
        if (!b.admitsElement(name, rule))
        {
            // A foreign root has no parent to read past it and is refused. With a vocabulary each
            // open element matched an entry, so the parent's rule is not null here.
            if (b.vocabulary != nullptr && !b.open.empty() &&
                b.open.back().rule->readsPastForeignChildren)
                return b.skip(attributes);
            return b.refuse();
        }
        // The size is taken before this element is added, so a limit of 3 admits three nested
        // levels and refuses the fourth.
        if (static_cast<int>(b.open.size()) >= b.maxDepth)
            return b.refuse();
        int count = 0, foreign = 0;
        // Expat passes names and values alternately, ended by a null name, hence the steps of two.
        for (auto** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++count > maxAttributesPerElement)
                return b.refuse();
            // Without a vocabulary there is no foreign attribute: each name either fits the limit
            // on distinct names or refuses the document.
            if (rule == nullptr)
            {
                if (!b.admitsOpenName(a[0]))
                    return b.refuse();
            }
            else if (!isListed(*rule, a[0]))
                ++foreign;
        }
        // Both budgets are charged before anything is allocated for the element.
        if (!b.admitsForeignItems(foreign) || !b.admitsAnotherNode())
            return;

        auto element = std::make_unique<juce::XmlElement>(juce::String::fromUTF8(name));
        // Attributes counted as foreign above are left out here without refusing the document.
        for (auto** a = attributes; a[0] != nullptr; a += 2)
            if (rule == nullptr || isListed(*rule, a[0]))
                element->setAttribute(juce::Identifier(juce::String::fromUTF8(a[0])),
                                      juce::String::fromUTF8(a[1]));
        b.open.push_back({std::move(element), rule, {}});
    }

    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        auto& b = self(data);
        // Ends are matched to skipped starts by count alone; at zero the next sibling is judged
        // normally again.
        if (b.skipDepth > 0)
        {
            --b.skipDepth;
            return;
        }
        if (b.wasRefused || b.open.empty())
            return;
        // Text after the last child must be added before the element leaves the stack.
        b.flushText();
        auto finished = std::move(b.open.back());
        b.open.pop_back();
        // Prepending from the back keeps the order in linear time; the
        // framework's append walks the whole list each time.
        for (auto it = finished.children.rbegin(); it != finished.children.rend(); ++it)
            finished.element->prependChildElement(it->release());
        // Closing the outermost element empties the stack, which takeRoot requires; any other goes
        // to its parent's list.
        if (b.open.empty())
            b.root = std::move(finished.element);
        else
            b.open.back().children.push_back(std::move(finished.element));
    }

    static void XMLCALL onText(void* data, const XML_Char* text, int length)
    {
        auto& b = self(data);
        // The text is not zero-terminated, so its length must be used. Text inside a skipped
        // element is dropped and counts towards no limit.
        if (!b.wasRefused && b.skipDepth == 0)
            b.pendingText.append(text, static_cast<size_t>(length));
    }

    static void XMLCALL onCdataStart(void* data)
    {
        auto& b = self(data);
        if (b.skipDepth > 0)
            return;
        // The run before the section is flushed while inCdata is still false, so plain white space
        // there is dropped as usual.
        b.flushText();
        b.inCdata = true;
    }

    static void XMLCALL onCdataEnd(void* data)
    {
        auto& b = self(data);
        if (b.skipDepth > 0)
            return;
        // Flushed before the flag is cleared, so the section's content is kept even when blank.
        b.flushText();
        b.inCdata = false;
    }

    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int)
    {
        self(data).refuse();
    }

    static void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                            const XML_Char*, const XML_Char*, const XML_Char*,
                                            const XML_Char*)
    {
        self(data).refuse();
    }

    XML_Parser parser;
    const XmlVocabulary* vocabulary;
    int maxDepth;
    int nodes = 0;
    int foreignItems = 0;
    // Levels open inside the element being read past.
    int skipDepth = 0;
    // Filled only when there is no vocabulary.
    std::unordered_set<std::string> seenNames;
    bool wasRefused = false;
    bool inCdata = false;
    std::string pendingText;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
};

struct ParserDeleter
{
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};

std::unique_ptr<juce::XmlElement> parseBytes(const char* bytes, size_t length,
                                             const XmlVocabulary* vocabulary, int maxDepth)
{
    // Expat takes the length as an int, so a longer input is refused rather than narrowed.
    if (bytes == nullptr || length > 0x7fffffff)
        return {};
    // The text ends at its first zero byte; expat would report that byte as an error.
    if (const auto* end = static_cast<const char*>(std::memchr(bytes, 0, length)))
        length = static_cast<size_t>(end - bytes);

    // The text is always read as UTF-8, whatever its declaration says.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser(
        XML_ParserCreate("UTF-8"));
    if (parser == nullptr)
        return {};
    ElementBuilder builder(parser.get(), vocabulary, maxDepth);
    // The whole text goes in as the final piece, so an element left open or an empty input is a
    // parse error.
    const auto status = XML_Parse(parser.get(), bytes, static_cast<int>(length), XML_TRUE);
    if (status != XML_STATUS_OK || builder.refused())
        return {};
    return builder.takeRoot();
}

std::unique_ptr<juce::XmlElement> parseBinary(const void* data, size_t sizeInBytes,
                                              const XmlVocabulary* vocabulary)
{
    // The framework's framing: "VC2!" as a little-endian int, then the text length.
    constexpr juce::uint32 magic = 0x21324356;
    // More than 8 bytes means both header fields can be read and at least one byte of text
    // follows.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return {};
    const auto declared = juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (declared == 0 || declared > 0x7fffffffu)
        return {};
    const auto available = sizeInBytes - 8;
    // A declared length beyond the data is cut to what is there: 108 bytes declaring 500 give 100
    // bytes of text.
    const auto length = std::min(static_cast<size_t>(declared), available);
    return parseBytes(static_cast<const char*>(data) + 8, length, vocabulary, maxDocumentDepth);
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length,
                                                      const XmlVocabulary& vocabulary, int maxDepth)
{
    return parseBytes(bytes, length, &vocabulary, maxDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length,
                                                      int maxDepth)
{
    return parseBytes(bytes, length, nullptr, maxDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text,
                                                 const XmlVocabulary& vocabulary)
{
    // The parser needs the length in bytes, which exceeds the character count once the text leaves
    // ASCII.
    return parseXmlBytesSafely(text.toRawUTF8(), std::strlen(text.toRawUTF8()), vocabulary);
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    return parseXmlBytesSafely(text.toRawUTF8(), std::strlen(text.toRawUTF8()));
}

std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes,
                                                         const XmlVocabulary& vocabulary)
{
    return parseBinary(data, sizeInBytes, &vocabulary);
}

std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes)
{
    return parseBinary(data, sizeInBytes, nullptr);
}

// Gives the number of bytes before the first zero byte or the end, or npos at the first malformed
// sequence. The bytes 41 C3 A9 00 give 3; a lone C3 gives npos.
size_t validUtf8Length(const char* bytes, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length && p[i] != 0)
    {
        const unsigned char lead = p[i];
        size_t extra;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the first continuation byte
        // The lead byte sets how many bytes follow. 80 to BF cannot start a sequence, C0 and C1
        // would only start overlong forms, and F5 upwards lies beyond Unicode, so these fall
        // through to the refusal.
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            if (lead == 0xe0)
                low = 0xa0; // no overlong forms
            else if (lead == 0xed)
                high = 0x9f; // no surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f; // nothing above U+10FFFF
        }
        else
            return std::string::npos;

        // The index of the sequence's last byte must still lie inside the input, or the loop below
        // would read past it.
        if (i + extra >= length && extra > 0)
            return std::string::npos;
        for (size_t k = 1; k <= extra; ++k)
        {
            // Only the first continuation byte has a narrowed range. A zero byte inside a sequence
            // falls outside either range and is refused, not taken as the end.
            const unsigned char c = p[i + k];
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xbf;
            if (c < lo || c > hi)
                return std::string::npos;
        }
        i += extra + 1;
    }
    return i;
}

// Reads a decimal byte count, a dot and the packed characters. The output is assigned only at the
// end, so a refusal leaves it untouched.
bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out)
{
    // Read on the bytes: every character of the form is ASCII.
    const auto* chars = text.toRawUTF8();
    const auto length = std::strlen(chars);
    size_t dot = 0;
    size_t declared = 0;
    // Stops after ten digits so that a count of ten or more is recognised and refused; nine digits
    // cannot overflow the sum.
    for (; dot < length && dot < 10 && chars[dot] >= '0' && chars[dot] <= '9'; ++dot)
        declared = declared * 10 + static_cast<size_t>(chars[dot] - '0');
    if (dot < 1 || dot > 9 || dot >= length || chars[dot] != '.')
        return false;
    // Each character carries six bits, so four hold 3 bytes and two hold 1. A count the text
    // cannot fill, such as 5 with four characters, is refused before memory is allocated for it.
    const auto encodable = (length - dot - 1) * 6 / 8;
    if (declared < 1 || declared > maxBytes || declared > encodable)
        return false;

    // The framework's layout, decoded in one pass (its own decoder sets six
    // bits at a time through a masked read-modify-write): each character
    // stands for its place in the alphabet, packed least significant bit
    // first; bits past the count are dropped.
    static const auto places = []
    {
        // Minus one marks bytes outside the alphabet. The dot is a valid character too, with place
        // 0, so only the first dot separates the count.
        std::array<std::int8_t, 256> table{};
        table.fill(-1);
        const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
        for (std::int8_t place = 0; alphabet[place] != 0; ++place)
            table[static_cast<unsigned char>(alphabet[place])] = place;
        return table;
    }();
    juce::MemoryBlock decoded(declared, true);
    auto* bytes = static_cast<juce::uint8*>(decoded.getData());
    juce::uint32 bits = 0;
    int held = 0;
    size_t written = 0;
    size_t i = dot + 1;
    // Four characters fill three whole bytes.
    for (; i + 4 <= length && written + 3 <= declared; i += 4, written += 3)
    {
        const int a = places[static_cast<unsigned char>(chars[i])];
        const int b = places[static_cast<unsigned char>(chars[i + 1])];
        const int c = places[static_cast<unsigned char>(chars[i + 2])];
        const int d = places[static_cast<unsigned char>(chars[i + 3])];
        // One negative place makes the combined value negative, so a single test covers all four.
        if ((a | b | c | d) < 0)
            return false;
        // For 3.ABCD the places 1, 2, 3 and 4 combine to 0x103081, stored lowest byte first as 81
        // 30 10.
        const auto group = static_cast<juce::uint32>(a | (b << 6) | (c << 12) | (d << 18));
        bytes[written] = static_cast<juce::uint8>(group & 0xff);
        bytes[written + 1] = static_cast<juce::uint8>((group >> 8) & 0xff);
        bytes[written + 2] = static_cast<juce::uint8>(group >> 16);
    }
    // Handles the remaining characters one at a time, and still checks those beyond the declared
    // count against the alphabet. For 1.AB the places 1 and 2 give 1 + 128 = 0x81 after twelve
    // bits, and the four bits left over are dropped.
    for (; i < length; ++i)
    {
        const auto place = places[static_cast<unsigned char>(chars[i])];
        if (place < 0)
            return false;
        bits |= static_cast<juce::uint32>(place) << held;
        held += 6;
        if (held >= 8)
        {
            if (written < declared)
                bytes[written++] = static_cast<juce::uint8>(bits & 0xff);
            bits >>= 8;
            held -= 8;
        }
    }
    if (held > 0 && written < declared)
        bytes[written] = static_cast<juce::uint8>(bits);
    out = std::move(decoded);
    return true;
}

/*
 * Screens XML and base-64 text before the framework decodes it. The XML entry points form a chain:
 * getXmlFromBinarySafely strips the binary frame, parseXmlBytesSafely checks the UTF-8, and
 * parseXmlSafely scans the markup and then hands the text to juce::parseXML. Callers enter at the
 * step that fits the form of their data, and a failed step gives a null pointer.
 * decodeBase64Bounded stands apart and compares the declared size with the text before it decodes
 * anything.
 */
#include "SafeXml.h"

#include <string>
#include <string_view>

namespace
{
// Markup characters are single bytes in UTF-8, so the scan runs over bytes.
// Tags must follow a strict form (a name, then name="value" attributes with
// no "<" in a value), which the framework's parser reads the same way, so the
// nesting counted here is the nesting it will recurse through.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Named and numeric character references only: the framework's entity
// reader can step over the end of the text on anything looser.
bool isWellFormedReference(std::string_view text, size_t at)
{
    const auto rest = text.substr(at + 1);
    for (std::string_view named : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (rest.substr(0, named.size()) == named)
            return true;
    if (rest.empty() || rest[0] != '#')
        return false;
    const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
    size_t k = hex ? 2 : 1;
    const size_t firstDigit = k;
    // At most eight digits are read, and a ";" must follow them. In "&#x41;" k runs from 2 to 4
    // and finds it; with nine digits it stops on the ninth and the reference is refused.
    while (k < rest.size() && k < firstDigit + 8 &&
           ((rest[k] >= '0' && rest[k] <= '9') ||
            (hex && ((rest[k] >= 'a' && rest[k] <= 'f') || (rest[k] >= 'A' && rest[k] <= 'F')))))
        ++k;
    return k > firstDigit && k < rest.size() && rest[k] == ';';
}

// One pass with no recursion: i is the read position and depth the number of open elements. A
// false result means refused markup; true doesn't promise that the text parses, since closing
// names aren't matched with opening ones and an element may still be open at the end.
bool isSafeXmlBytes(std::string_view text, int maxDepth)
{
    const size_t length = text.size();
    int depth = 0;
    bool seenElement = false;
    size_t i = 0;

    const auto startsWith = [&](std::string_view prefix)
    {
        return text.substr(i, prefix.size()) == prefix;
    };
    const auto skipPast = [&](std::string_view terminator)
    {
        const auto end = text.find(terminator, i);
        if (end == std::string_view::npos)
            return false;
        i = end + terminator.size();
        return true;
    };
    const auto at = [&](size_t k)
    {
        // Gives zero past the end, so a look-ahead on cut-off text fails its comparison instead of
        // reading outside the view.
        return k < length ? text[k] : '\0';
    };
    const auto skipSpaces = [&]
    {
        while (i < length && isSpace(text[i]))
            ++i;
    };
    const auto readName = [&]
    {
        if (!isNameStart(at(i)))
            return false;
        while (i < length && isNameChar(text[i]))
            ++i;
        return true;
    };

    while (i < length)
    {
        if (text[i] == '&' && !isWellFormedReference(text, i))
            return false;
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        // Comments and CDATA start with "<!" too, so they must be tried before the branch that
        // refuses every other declaration.
        if (startsWith("<!--"))
        {
            if (!skipPast("-->"))
                return false;
        }
        else if (startsWith("<![CDATA["))
        {
            if (!skipPast("]]>"))
                return false;
        }
        else if (startsWith("<!"))
        {
            return false; // DOCTYPE, ENTITY and every other declaration
        }
        else if (startsWith("<?"))
        {
            // Only the declaration before the root: the framework's parser
            // never returns from a processing instruction inside an element.
            if (seenElement || !skipPast("?>"))
                return false;
        }
        else if (startsWith("</"))
        {
            i += 2;
            if (!readName())
                return false;
            skipSpaces();
            if (at(i) != '>' || --depth < 0)
                return false;
            ++i;
        }
        else
        {
            ++i;
            if (!readName())
                return false;
            seenElement = true;
            // Tested before it is known whether the tag closes itself, so an empty element counts
            // as a level. With maxDepth 2, "<a><b/></a>" passes and the "c" in
            // "<a><b><c/></b></a>" is refused, as 2 + 1 > 2.
            if (depth + 1 > maxDepth)
                return false;
            for (;;)
            {
                skipSpaces();
                if (at(i) == '/' && at(i + 1) == '>')
                {
                    i += 2;
                    break;
                }
                if (at(i) == '>')
                {
                    ++i;
                    ++depth;
                    break;
                }
                if (!readName())
                    return false;
                skipSpaces();
                if (at(i) != '=')
                    return false;
                ++i;
                skipSpaces();
                const char quote = at(i);
                if (quote != '"' && quote != '\'')
                    return false;
                ++i;
                for (; i < length && text[i] != quote; ++i)
                    if (text[i] == '<' || (text[i] == '&' && !isWellFormedReference(text, i)))
                        return false;
                if (i >= length)
                    return false;
                ++i;
            }
        }
    }
    return true;
}
} // namespace

bool isSafeXmlText(const juce::String& text, int maxDepth)
{
    return isSafeXmlBytes(std::string_view(text.toRawUTF8(), text.getNumBytesAsUTF8()), maxDepth);
}

std::unique_ptr<juce::XmlElement> parseXmlSafely(const juce::String& text)
{
    if (!isSafeXmlText(text))
        return {};
    return juce::parseXML(text);
}

std::unique_ptr<juce::XmlElement> getXmlFromBinarySafely(const void* data, size_t sizeInBytes)
{
    // The framework's framing: "VC2!" as a little-endian int, then the text length.
    constexpr juce::uint32 magic = 0x21324356;
    // Size is tested before the header is read: eight header bytes and at least one byte of text
    // must be there.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return {};
    const auto declared = juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (declared == 0 || declared > 0x7fffffffu)
        return {};
    const auto available = sizeInBytes - 8;
    // The declared length is only an upper limit: a header claiming 100 in a 20-byte block reads
    // the 12 bytes present.
    const auto length = std::min(static_cast<size_t>(declared), available);
    return parseXmlBytesSafely(static_cast<const char*>(data) + 8, length);
}

size_t validUtf8Length(const char* bytes, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length && p[i] != 0)
    {
        const unsigned char lead = p[i];
        size_t extra;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the first continuation byte
        // The lead byte sets how many continuation bytes follow. Narrowing only the first of them
        // is enough: E0 9F BF would spell U+07FF in three bytes, and ED A0 80 would be the
        // surrogate U+D800.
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

        if (i + extra >= length && extra > 0)
            return std::string::npos;
        for (size_t k = 1; k <= extra; ++k)
        {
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

std::unique_ptr<juce::XmlElement> parseXmlBytesSafely(const char* bytes, size_t length)
{
    // The framework's strings and parser trust their UTF-8 (its own check
    // does not look at continuation bytes): a broken sequence makes the
    // parser read past the end of the text.
    if (bytes == nullptr || length > 0x7fffffff)
        return {};
    const auto valid = validUtf8Length(bytes, length);
    if (valid == std::string::npos)
        return {};
    // Bytes after a terminating zero are ignored. The cast fits, since valid is at most length,
    // which was limited above.
    return parseXmlSafely(juce::String::fromUTF8(bytes, static_cast<int>(valid)));
}

bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out)
{
    const int dot = text.indexOfChar('.');
    // One to nine digits, so the count is at most 999999999 and can't overflow.
    if (dot < 1 || dot > 9)
        return false;
    const auto prefix = text.substring(0, dot);
    if (!prefix.containsOnly("0123456789"))
        return false;
    const auto declared = static_cast<size_t>(prefix.getLargeIntValue());

    const auto encoded = text.substring(dot + 1);
    // The framework's own alphabet, where "." is a digit as well; the first dot ends the count and
    // later ones are data.
    static constexpr const char* alphabet =
        ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    if (!encoded.containsOnly(alphabet))
        return false;
    // Six bits per character: 4 characters hold 3 bytes, so "3.abcd" passes and "4.abcd" is
    // refused. Empty data gives 0 and fails too.
    const auto encodable = static_cast<size_t>(encoded.length()) * 6 / 8;
    if (declared < 1 || declared > maxBytes || declared > encodable)
        return false;

    // Decoded aside so that out keeps its old content when decoding fails.
    juce::MemoryBlock decoded;
    if (!decoded.fromBase64Encoding(text))
        return false;
    out = std::move(decoded);
    return true;
}

#include "SafeXml.h"

#include <string_view>

namespace
{
// Markup characters are single bytes in UTF-8, so the scan runs over bytes.
bool isSafeXmlBytes(std::string_view text, int maxDepth)
{
    const size_t length = text.size();
    int depth = 0;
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

    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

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
            if (!skipPast("?>"))
                return false;
        }
        else
        {
            const bool closing = startsWith("</");
            char quote = 0;
            size_t j = i + 1;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
                else if (c == '<')
                    return false;
            }
            if (j >= length)
                return false;

            if (closing)
            {
                if (--depth < 0)
                    return false;
            }
            else
            {
                if (depth + 1 > maxDepth)
                    return false;
                if (text[j - 1] != '/')
                    ++depth;
            }
            i = j + 1;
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
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != magic)
        return {};
    const auto declared = juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (declared == 0 || declared > 0x7fffffffu)
        return {};
    const auto available = sizeInBytes - 8;
    const auto length = std::min(static_cast<size_t>(declared), available);
    return parseXmlSafely(
        juce::String::fromUTF8(static_cast<const char*>(data) + 8, static_cast<int>(length)));
}

bool decodeBase64Bounded(const juce::String& text, size_t maxBytes, juce::MemoryBlock& out)
{
    const int dot = text.indexOfChar('.');
    if (dot < 1 || dot > 9)
        return false;
    const auto prefix = text.substring(0, dot);
    if (!prefix.containsOnly("0123456789"))
        return false;
    const auto declared = static_cast<size_t>(prefix.getLargeIntValue());

    const auto encoded = text.substring(dot + 1);
    static constexpr const char* alphabet =
        ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    if (!encoded.containsOnly(alphabet))
        return false;
    const auto encodable = static_cast<size_t>(encoded.length()) * 6 / 8;
    if (declared < 1 || declared > maxBytes || declared > encodable)
        return false;

    juce::MemoryBlock decoded;
    if (!decoded.fromBase64Encoding(text))
        return false;
    out = std::move(decoded);
    return true;
}

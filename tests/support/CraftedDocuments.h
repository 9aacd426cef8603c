#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Documents built to cost a reader as much as they can within a byte budget:
// every element or attribute with a name of its own, or as much content as
// the format allows before the reader can tell the document is no good.
namespace crafted
{
enum class Kind
{
    hostBlock,  // the framework's binary XML of a "VYRStateV1" document
    presetFile, // the text of a preset file
    slotBlob,   // the framework's binary XML of a "VYRParamsV1" document
};

enum class Shape
{
    distinctElementNames,
    distinctAttributeNames,
    // Host blocks: two slot texts of well-formed base-64 that decode to no
    // blob. The parameter documents: a long comment before a foreign element.
    longContent,
};

inline bool isBinary(Kind kind)
{
    return kind != Kind::presetFile;
}

inline juce::MemoryBlock frame(Kind kind, const std::string& text)
{
    juce::MemoryBlock block;
    if (!isBinary(kind))
    {
        block.append(text.data(), text.size());
        return block;
    }
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356); // "VC2!"
    // The text's bytes without the closing zero, as copyXmlToBinary counts them.
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();
    return block;
}

// At most `budget` bytes, framing included, and as close to it as the shape
// allows. `names` counts the distinct names it holds.
inline juce::MemoryBlock document(Kind kind, Shape shape, size_t budget, size_t* names = nullptr)
{
    const std::string root = kind == Kind::hostBlock ? "VYRStateV1" : "VYRParamsV1";
    const std::string child = kind == Kind::hostBlock ? "STATE_A" : "PARAM";
    const auto open = "<" + root + ">";
    const auto close = "</" + root + ">";
    const size_t framing = isBinary(kind) ? 9 : 0;
    const auto room = [&](const std::string& body, size_t more)
    {
        return framing + open.size() + body.size() + more + close.size() <= budget;
    };

    std::string body;
    size_t count = 0;
    if (shape == Shape::distinctElementNames)
    {
        for (;; ++count)
        {
            const auto element = "<n" + std::to_string(count) + "/>";
            if (!room(body, element.size()))
                break;
            body += element;
        }
    }
    else if (shape == Shape::distinctAttributeNames)
    {
        // Within the attribute count an element may have.
        for (bool full = false; !full;)
        {
            std::string element = "<" + child;
            for (int i = 0; i < 60; ++i)
            {
                const auto attribute = " a" + std::to_string(count) + "=\"\"";
                if (!room(body, element.size() + attribute.size() + 2))
                {
                    full = true;
                    break;
                }
                element += attribute;
                ++count;
            }
            if (element.size() > child.size() + 1)
                body += element + "/>";
        }
    }
    else if (kind == Kind::hostBlock)
    {
        // The most a slot text may hold, declaring as many bytes as it can.
        const size_t perSlot = (budget - framing - open.size() - close.size()) / 2;
        for (const char* slot : {"STATE_A", "STATE_B"})
        {
            const auto start = std::string("<") + slot + ">";
            const auto end = std::string("</") + slot + ">";
            const auto text = std::min<size_t>(perSlot - start.size() - end.size() - 8, 0x1ffff0);
            const auto declared = std::to_string(std::min<size_t>(text * 6 / 8, 0x100000)) + ".";
            std::string filler(text, 'A');
            for (size_t i = 0; i < text; i += 7)
                filler[i] = "Zz09+.q"[i % 7];
            body += start + declared + filler + end;
        }
    }
    else
    {
        const std::string foreign = "<foreign/>";
        const auto padding = budget - framing - open.size() - close.size() - foreign.size() - 7;
        body = "<!--" + std::string(padding, 'x') + "-->" + foreign;
    }
    if (names != nullptr)
        *names = count;
    return frame(kind, open + body + close);
}
} // namespace crafted

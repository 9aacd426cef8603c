/*
 * Feeds XML text, raw UTF-8 bytes and the framework's binary form to the readers and checks what
 * is refused, what is built and how it is laid out. Refusal shows as a null element, so the tests
 * either expect null or assert non-null before looking inside. Accepted documents are compared
 * with the framework parser's result or with a one-line print of the tree. The last fixture runs
 * stored documents through the processor on a worker thread with a deadline, because a reader that
 * loops would otherwise stall the run.
 */
#include "processor/state/SafeXml.h"
#include "support/ProcessorFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

namespace
{
// Takes the overload without a vocabulary, so any element or attribute name may be built and only
// the general limits apply.
std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    return parseXmlSafely(text);
}

TEST(SafeXml, RefusesDeclarationsDepthAndMalformedInput)
{
    juce::String deep;
    // Openings come first and closings after, so the 20000 levels balance and the text is
    // well-formed. Only its depth gives a reason to refuse it.
    for (int i = 0; i < 20000; ++i)
        deep << "<a>";
    for (int i = 0; i < 20000; ++i)
        deep << "</a>";

    juce::String manyAttributes = "<a";
    // The <= makes one attribute more than the limit. Numbering the names keeps them distinct, so
    // the refusal cannot come from the duplicate-attribute rule.
    for (int i = 0; i <= maxAttributesPerElement; ++i)
        manyAttributes << " x" << i << "=\"1\"";
    manyAttributes << "/>";

    // The DOCTYPE entries are refused for holding a declaration at all, whether it points to a
    // file or only defines an entity inside the document. The last two have no root element: one
    // is empty, the other bare text.
    const juce::String refused[] = {
        deep,
        manyAttributes,
        R"(<!DOCTYPE a SYSTEM "/etc/passwd"><a/>)",
        R"(<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e "x">]><a>&e;</a>)",
        R"(<!DOCTYPE a [<!ENTITY % p SYSTEM "file:///etc/passwd"> %p;]><a/>)",
        "<a><b><c/></b></a>",
        "<a x=\"1\"",
        R"(<a q="</b><c>"/>)",
        R"(<a q"="x"/>)",
        "<a/></a>",
        "<a></b>",
        "<a x='1' x='2'/>",
        "<a>&#X</a>",
        "<a>&#x;</a>",
        "<a>&nbsp;</a>",
        "<a>&</a>",
        R"(<a b="&#12"/>)",
        "<a>&#0;</a>",
        "",
        "just text",
    };
    // The message is cut to 80 characters because the deep document alone is 140000 characters
    // long (20000 times 3 plus 20000 times 4).
    for (const auto& text : refused)
        EXPECT_EQ(parse(text), nullptr) << text.substring(0, 80);

    // Only UTF-8 is read: a broken sequence anywhere refuses the document.
    const char* brokenUtf8[] = {"<VYRStateV1><STATE_B>\x94\x94\x94</STATE_B></VYRStateV1>",
                                "<a>\xe2\x82</a>",
                                "<a>\xe1rE</a>",
                                "<a>\xc0\xaf</a>",
                                "<a>\xed\xa0\x80</a>",
                                "<a b=\"\xff\"/>"};
    // The bytes go in directly, without a juce::String that might alter them first. In order they
    // are stray continuation bytes, a three-byte sequence cut after two, a lead byte followed by a
    // letter, an overlong form, a surrogate half, and a byte that UTF-8 does not use. None of the
    // texts holds a zero byte, so strlen gives the full length.
    for (const char* text : brokenUtf8)
        EXPECT_EQ(parseXmlBytesSafely(text, std::strlen(text)), nullptr) << text;
}

// Names are judged exactly, as they come from the parser, before the element
// that carries them is built: only listed names are built, the rest are read
// past where the format allows and refuse the document elsewhere.
TEST(SafeXml, BuildsOnlyTheNamesOfItsVocabulary)
{
    // Both vocabularies allow 8 nodes. They differ in Root, whose last flag in the open one lets
    // it read past foreign children, and in Item, which has no value attribute there. Item itself
    // does not read past anything, even in the open one.
    const XmlVocabulary closed{{{"Root", {"kind"}}, {"Item", {"id", "value"}}}, 8};
    const XmlVocabulary open{{{"Root", {"kind"}, false, true}, {"Item", {"id"}}}, 8};
    juce::String manyNodes = "<Root>";
    // Eight Items plus the Root make nine elements against a limit of eight.
    for (int i = 0; i < closed.maxNodes; ++i)
        manyNodes << "<Item/>";
    manyNodes << "</Root>";
    juce::String manySections = "<Root>";
    // Neighbouring CDATA sections are not merged for the count. Eight of them inside the Root go
    // over the limit, although together they are just one run of blanks.
    for (int i = 0; i < closed.maxNodes; ++i)
        manySections << "<![CDATA[ ]]>";
    manySections << "</Root>";
    juce::String manyForeign = "<Root>";
    // With a limit of 8 this gives 32 foreign elements, each with its own name. Under the open
    // vocabulary they must use up neither the node limit nor leave a trace in the result.
    for (int i = 0; i < closed.maxNodes * 4; ++i)
        manyForeign << "<Other" << i << "/>";
    manyForeign << "</Root>";

    const struct
    {
        const char* what;
        // Held by reference, so the two vocabularies above must outlive the table.
        const XmlVocabulary& vocabulary;
        juce::String document;
        // Single line, or empty when refused.
        juce::String built;
    } cases[] = {
        {"ours", closed, R"(<Root kind="1"><Item id="a" value="1"/>text<Item/></Root>)",
         R"(<Root kind="1"><Item id="a" value="1"/>text<Item/></Root>)"},
        {"foreign attribute", closed, R"(<Root><Item id="a" note="x"/></Root>)",
         R"(<Root><Item id="a"/></Root>)"},
        {"attribute in another case", closed, R"(<Root><Item ID="a"/></Root>)",
         "<Root><Item/></Root>"},
        {"another element's attribute", closed, R"(<Root id="a"/>)", "<Root/>"},
        {"foreign element", closed, R"(<Root><Other/></Root>)", ""},
        {"foreign root", closed, R"(<Other/>)", ""},
        {"element in another case", closed, R"(<Root><item id="a"/></Root>)", ""},
        {"root in another case", closed, R"(<ROOT/>)", ""},
        {"prefixed name", closed, R"(<Root><x:Item xmlns:x="u"/></Root>)", ""},
        {"too many elements", closed, manyNodes, ""},
        {"too many text nodes", closed, manySections, ""},
        {"foreign element read past with all it holds", open,
         R"(<Root>one<Other a="1"><Item id="b"/>inner<![CDATA[<c>]]><Deeper/></Other>)"
         R"(two<Item id="a"/></Root>)",
         R"(<Root>onetwo<Item id="a"/></Root>)"},
        {"element in another case read past", open, R"(<Root><item id="a"/></Root>)", "<Root/>"},
        {"foreign elements are no nodes of the document", open, manyForeign, "<Root/>"},
        {"foreign element where its parent reads none past", open,
         R"(<Root><Item><Other/></Item></Root>)", ""},
        {"foreign root where a root reads past", open, R"(<Other><Root/></Other>)", ""},
    };
    // Without the header the print is the bare element, which lets the table state its
    // expectations as plain tags.
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    for (const auto& c : cases)
    {
        const auto parsed = parseXmlSafely(c.document, c.vocabulary);
        // A refusal is mapped to an empty string. That cannot be mistaken for a built document,
        // which prints at least its root tag.
        EXPECT_EQ(parsed != nullptr ? parsed->toString(format) : juce::String(), c.built) << c.what;
    }

    // Without a vocabulary any names are read, up to a bound on distinct ones.
    const auto distinct = [](int count)
    {
        // The root's own name counts as the first, hence the loop from 1: distinct(3) gives
        // <r><n1/><n2/></r>, three names in total.
        juce::String text = "<r>";
        for (int i = 1; i < count; ++i)
            text << "<n" << i << "/>";
        return text + "</r>";
    };
    // The pair pins the limit from both sides: exactly the maximum is read, one name more is
    // refused.
    EXPECT_NE(parse(distinct(maxDistinctNamesWithoutVocabulary)), nullptr);
    EXPECT_EQ(parse(distinct(maxDistinctNamesWithoutVocabulary + 1)), nullptr);
}

// What our own writers produce, and what people write by hand, must come out
// laid out exactly as the framework's own parser lays it out.
TEST(SafeXml, BuildsTheSameElementsAsTheFrameworkParser)
{
    const char* documents[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\r\n\r\n<VYRParamsV1 filterOffSentinelsVersion=\"1\">\r\n"
        "  <PARAM id=\"inputGain\" value=\"-3.5\"/>\r\n</VYRParamsV1>\r\n",
        R"(<?xml version="1.0"?><!-- <x><y><z> --><a q='>' r = "&lt;"><b/>text<b>t</b ></a>)",
        "<a><![CDATA[<x><y><z>]]></a>",
        "<a>one<!-- c -->two<b/>  three &amp; four</a>",
        R"(<a b="&quot;&#10;&#x9;">&amp;&lt;&gt;&apos;</a>)",
        "<a>\xe2\x82\xac \xf0\x9f\x8e\xb8</a>",
        "<a><b/>   \n  <b x=\"\"/></a>",
    };
    for (const char* text : documents)
    {
        // The literals hold bytes above 127, which juce::String takes correctly only through
        // fromUTF8.
        auto ours = parse(juce::String::fromUTF8(text));
        auto theirs = juce::parseXML(juce::String::fromUTF8(text));
        ASSERT_NE(ours, nullptr) << text;
        ASSERT_NE(theirs, nullptr) << text;
        const auto format = juce::XmlElement::TextFormat().singleLine();
        EXPECT_EQ(ours->toString(format), theirs->toString(format)) << text;
    }

    // The framework's parser never returns from this one.
    auto instruction = parse(R"(<a><b x="1"/><?pi data?>c</a>)");
    ASSERT_NE(instruction, nullptr);
    // The processing instruction leaves no node behind, so the children are the b element and the
    // text node "c".
    EXPECT_EQ(instruction->getNumChildElements(), 2);
    EXPECT_EQ(instruction->getAllSubText(), "c");
}

// An editor such as Notepad starts its UTF-8 files with a byte-order mark,
// which expat reads past itself.
TEST(SafeXml, ReadsPastALeadingByteOrderMarkAndStopsAtAZeroByte)
{
    // The array includes the terminating zero, which sizeof counts; the - 1 below leaves it out of
    // the document.
    const char withMark[] = "\xEF\xBB\xBF<a x=\"1\"/>";
    auto parsed = parseXmlBytesSafely(withMark, sizeof(withMark) - 1);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getIntAttribute("x"), 1);
    const char declared[] = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>";
    EXPECT_NE(parseXmlBytesSafely(declared, sizeof(declared) - 1), nullptr);
    juce::MemoryBlock binary;
    {
        // The inner scope matters: the stream trims the block to the bytes written when it is
        // destroyed, so getSize() is right only after that.
        juce::MemoryOutputStream out(binary, false);
        // writeInt stores little-endian, so this comes out as the bytes "VC2!", the mark that
        // SlotBlobValidity also looks for. The text length follows without the terminator, then
        // the text with it.
        out.writeInt(0x21324356);
        out.writeInt(static_cast<int>(sizeof(withMark) - 1));
        out.write(withMark, sizeof(withMark));
    }
    parsed = getXmlFromBinarySafely(binary.getData(), binary.getSize());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getIntAttribute("x"), 1);

    // sizeof rather than strlen, so that the bytes after the zero really reach the reader. They
    // would make the document malformed if they were read.
    const char terminated[] = "<a/>\0garbage";
    EXPECT_NE(parseXmlBytesSafely(terminated, sizeof(terminated) - 1), nullptr);
    // The result is the offset of the first zero byte, not the length passed in. Malformed input
    // gives npos instead, which keeps it apart from a valid length of 0.
    EXPECT_EQ(validUtf8Length("ab\0cd", 5), 2u);
    for (const char* bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "\xe2\x28\xa1"})
        EXPECT_EQ(validUtf8Length(bad, std::strlen(bad)), std::string::npos) << bad;
}

TEST(SafeXml, ReadsTheBinaryFormOfOurOwnDocuments)
{
    juce::XmlElement root("VYRStateV1");
    // Quotes, an ampersand and angle brackets must survive being escaped on writing and unescaped
    // on reading.
    root.setAttribute("slotPresetA", "User/Bass & \"Grind\" <1>");
    root.createNewChildElement("STATE_A")->addTextElement("12.abcDEF+.");
    juce::MemoryBlock binary;
    juce::AudioProcessor::copyXmlToBinary(root, binary);

    auto parsed = getXmlFromBinarySafely(binary.getData(), binary.getSize());
    ASSERT_NE(parsed, nullptr);
    // The false means attribute order is not ignored, so the order has to match too.
    EXPECT_TRUE(parsed->isEquivalentTo(&root, false));

    // Eight bytes hold just the mark and the length, with no text behind them.
    EXPECT_EQ(getXmlFromBinarySafely(binary.getData(), 8), nullptr);
    auto wrongMagic = binary;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    EXPECT_EQ(getXmlFromBinarySafely(wrongMagic.getData(), wrongMagic.getSize()), nullptr);
}

// The documents that hung the framework's parser (found by fuzzing), each fed
// to the reader of its kind: every one comes back, refused or parsed.
class HangRegressionTest : public ProcessorFixture
{
protected:
    // Builds on a source path fixed at compile time, so the files are found whatever the working
    // directory is.
    static juce::File seed(const char* target, const char* name)
    {
        return juce::File(VYR_SOURCE_DIR)
            .getChildFile("tests/fuzz/corpus")
            .getChildFile(target)
            .getChildFile(name);
    }

    // A hang cannot be interrupted, so one that outlives a generous deadline
    // ends the test program with a message instead of stalling the run.
    template <typename Load>
    void expectReturns(const juce::File& file, Load load)
    {
        // ASSERT returns from this helper alone; the calling test carries on with its next
        // document.
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
        // The launch policy is needed: a deferred task would not start by itself, and wait_for
        // would report it as not ready. Capturing bytes by reference is fine since the future is
        // destroyed first and its destructor waits for the task.
        auto done = std::async(std::launch::async, [&] { load(bytes); });
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        {
            std::fprintf(stderr, "loading %s never returned\n", file.getFullPathName().toRawUTF8());
            // Returning or throwing here would block in the future's destructor, waiting for the
            // very task that hangs. _Exit ends the process without running destructors or exit
            // handlers.
            std::_Exit(1);
        }
    }
};

TEST_F(HangRegressionTest, EveryFoundDocumentIsRefusedOrReadPromptly)
{
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = juce::String(i);
        expectReturns(
            seed("PresetDocumentFuzzer", ("regression-preset-hang-" + n + ".hvx").toRawUTF8()),
            [&](const juce::MemoryBlock& bytes)
            { EXPECT_FALSE(processor->getPresetManager()->loadPresetBytes(bytes, "User/Found")); });
        expectReturns(
            seed("SlotBlobFuzzer", ("regression-slot-blob-hang-" + n + ".bin").toRawUTF8()),
            [&](const juce::MemoryBlock& bytes)
            {
                // The same bytes go through the check, the store and the apply, since each of
                // these entries has to refuse them by itself.
                EXPECT_FALSE(processor->isValidStateBlob(bytes));
                EXPECT_FALSE(processor->setSlotStateBlob(1, bytes));
                EXPECT_FALSE(processor->applyStateBlob(bytes));
            });
        expectReturns(seed("StateInformationFuzzer",
                           ("regression-state-with-hang-" + n + ".bin").toRawUTF8()),
                      [&](const juce::MemoryBlock& bytes)
                      {
                          // This call returns nothing that tells refusal from success, so the test
                          // saves a state afterwards to see that the processor still works.
                          processor->setStateInformation(bytes.getData(),
                                                         static_cast<int>(bytes.getSize()));
                          juce::MemoryBlock after;
                          processor->getStateInformation(after);
                          // Whatever the block held, the processor still saves a state.
                          EXPECT_GT(after.getSize(), 0u);
                      });
    }
}
} // namespace

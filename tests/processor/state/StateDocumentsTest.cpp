/*
 * Tests the functions that check, complete, migrate and convert parameter documents. Text is
 * parsed into an element or a value tree, passed to one function, and the result is read back by
 * parameter id. Functions that can fail are also checked for leaving their output alone. The last
 * test compares the bounded Base64 decoder with the framework's own on generated text.
 */
#include "processor/state/StateDocuments.h"
#include "processor/state/HostStateBlock.h"
#include "processor/state/SafeXml.h"
#include "support/ProcessorFixture.h"

namespace
{
TEST(StrictNumber, AcceptsOnlyPlainDecimalNumbers)
{
    // A digit on one side of the point is enough, and blanks around the number are ignored, though
    // not inside it.
    const std::pair<const char*, double> accepted[] = {
        {"1.", 1.0}, {".5", 0.5},   {"+7", 7.0},        {"2e-3", 0.002}, {" 2e-3 ", 0.002},
        {"-0", 0.0}, {"1E+2", 100}, {"0.000001", 1e-6}, {"20001", 20001}};
    for (auto [text, expected] : accepted)
    {
        double value = -99.0;
        EXPECT_TRUE(parseStrictNumber(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
    }
    for (const char* text : {"", "+", ".", "e5", "1e", "1e+", "0x10", "1,5", "inf", "nan", "1e999",
                             "1 2", "--1", "1.2.3", "5%", " "})
    {
        // A start value that none of the texts could produce shows that a refused text leaves the
        // output unwritten. 1e999 belongs here because it overflows a double.
        double value = -99.0;
        EXPECT_FALSE(parseStrictNumber(text, value)) << "'" << text << "'";
        EXPECT_EQ(value, -99.0);
    }
}

class StateDocumentsTest : public ProcessorFixture
{
protected:
    const juce::AudioProcessorValueTreeState& params() { return processor->parameters; }

    std::unique_ptr<juce::XmlElement> xml(const char* text) { return juce::parseXML(text); }

    // Dereferences the parser's result, so the text passed in must be well-formed.
    juce::ValueTree tree(const char* text) { return juce::ValueTree::fromXml(*xml(text)); }

    // Looks at direct children only and takes the first with this id; if there is none, the result
    // is a void var.
    static juce::var valueOf(const juce::ValueTree& t, const char* id)
    {
        return t.getChildWithProperty("id", id).getProperty("value");
    }
};

TEST_F(StateDocumentsTest, StructuralCheck)
{
    // A repeated parameter passes when its values are the same number, not the same text: 1000 and
    // 1000.0 agree, 1000 and 999 do not. An id has to be present, known and in the right case, and
    // its value must pass the strict number rules.
    const struct
    {
        const char* document;
        bool valid;
    } cases[] = {
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"/></VYRParamsV1>)", true},
        // Names are ours exactly: in another case they are not.
        {R"(<vyrparamsv1><PARAM id="vyrFreq" value="1000"/></vyrparamsv1>)", false},
        {R"(<VYRParamsV1><param id="vyrFreq" value="1000"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><Param id="vyrFreq" value="1000"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM ID="vyrFreq" value="1000"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" Value="1000"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"/><PARAM id="vyrFreq" value="1000.0"/></VYRParamsV1>)",
         true},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"/><PARAM id="vyrFreq" value="999"/></VYRParamsV1>)",
         false},
        {R"(<VYRParamsV1><STATE/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1>text<PARAM id="vyrFreq" value="1000"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"><X/></PARAM></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM value="1"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="" value="1"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="VYRFREQ" value="1"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="unknown" value="1"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1e999"/></VYRParamsV1>)", false},
        {R"(<VYRParamsV1><PARAM id="vyrFreq" value="1,5"/></VYRParamsV1>)", false},
        {R"(<OtherRoot/>)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validateStateXml(*xml(c.document), params()), c.valid) << c.document;
}

TEST_F(StateDocumentsTest, CompletionClampsSnapsDropsAndAppendsDefaults)
{
    auto lowerCase = tree(R"(<vyrparamsv1><PARAM id="vyrFreq" value="1000"/></vyrparamsv1>)");
    EXPECT_FALSE(completeParameterTree(lowerCase, params(), {}));

    // One document for several rules at once. The out-of-range 1000000 is clamped to 5000, and 1.4
    // on a switch snaps to 1. The second vyrFreq is dropped in favour of the first, the excluded
    // bypassOn and the unknown id go as well, while the foreign child and property stay.
    auto t = tree(
        R"(<VYRParamsV1 keep="1"><PARAM id="vyrFreq" value="1000000"/>)"
        R"(<PARAM id="limiterButton" value="1.4"/><PARAM id="vyrFreq" value="50"/>)"
        R"(<PARAM id="bypassOn" value="1"/><PARAM id="nope" value="3"/><OTHER a="b"/></VYRParamsV1>)");
    ASSERT_TRUE(completeParameterTree(t, params(), {"bypassOn"}));
    EXPECT_EQ(static_cast<double>(valueOf(t, "vyrFreq")), 5000.0);
    EXPECT_EQ(static_cast<double>(valueOf(t, "limiterButton")), 1.0);
    EXPECT_FALSE(t.getChildWithProperty("id", "bypassOn").isValid());
    EXPECT_FALSE(t.getChildWithProperty("id", "nope").isValid());
    EXPECT_TRUE(t.getChildWithName("OTHER").isValid());
    EXPECT_EQ(t.getProperty("keep").toString(), "1");
    int freqCount = 0;
    // valueOf would find the first entry even if a duplicate were left, so the entries are
    // counted.
    for (const auto& child : t)
        freqCount += child.getProperty("id").toString() == "vyrFreq" ? 1 : 0;
    EXPECT_EQ(freqCount, 1);

    // An empty tree gets all 14 parameters, in the processor's own order.
    auto empty = juce::ValueTree("VYRParamsV1");
    ASSERT_TRUE(completeParameterTree(empty, params(), {}));
    ASSERT_EQ(empty.getNumChildren(), 14);
    const auto& all = processor->getParameters();
    for (int i = 0; i < 14; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
        EXPECT_EQ(empty.getChild(i).getProperty("id").toString(), p->getParameterID());
        // Documents hold plain values while getDefaultValue is normalised, hence the conversion.
        EXPECT_FLOAT_EQ(static_cast<float>(empty.getChild(i).getProperty("value")),
                        p->convertFrom0to1(p->getDefaultValue()));
    }

    auto bad = tree(R"(<VYRParamsV1><PARAM id="vyrFreq" value="abc"/></VYRParamsV1>)");
    // A ValueTree is a handle to shared data, so a plain assignment would follow any change;
    // createCopy keeps the old state for the comparison.
    const auto before = bad.createCopy();
    EXPECT_FALSE(completeParameterTree(bad, params(), {}));
    EXPECT_TRUE(bad.isEquivalentTo(before));
}

TEST_F(StateDocumentsTest, MigrationOfFilterOffValues)
{
    // 10.00005 is near enough to 10 to count as the old off value and becomes 0; 20000 becomes
    // 20001. The version property then marks the tree as migrated.
    auto t = tree(
        R"(<VYRParamsV1><PARAM id="hpfHz" value="10.00005"/><PARAM id="lpfHz" value="20000"/></VYRParamsV1>)");
    migrateState(t);
    EXPECT_EQ(static_cast<double>(valueOf(t, "hpfHz")), 0.0);
    EXPECT_EQ(static_cast<double>(valueOf(t, "lpfHz")), 20001.0);
    EXPECT_EQ(static_cast<int>(t.getProperty("filterOffSentinelsVersion")), 1);

    // 0.01 away from 10 is outside the tolerance, so this is kept as a real frequency.
    auto near = tree(R"(<VYRParamsV1><PARAM id="hpfHz" value="10.01"/></VYRParamsV1>)");
    migrateState(near);
    EXPECT_DOUBLE_EQ(static_cast<double>(valueOf(near, "hpfHz")), 10.01);

    // The presence of the property stops the migration, whatever its value: even with 0 the 10
    // stays.
    auto marked = tree(
        R"(<VYRParamsV1 filterOffSentinelsVersion="0"><PARAM id="hpfHz" value="10"/></VYRParamsV1>)");
    migrateState(marked);
    EXPECT_EQ(static_cast<double>(valueOf(marked, "hpfHz")), 10.0);
}

TEST_F(StateDocumentsTest, TransientItemsAndParamCopies)
{
    auto t = tree(
        R"(<VYRParamsV1 isStateA="1" presetName="x" other="y"><PARAM id="bypassOn" value="1"/>)"
        R"(<PARAM id="vyrFreq" value="1"/><PARAM id="bypassOn" value="0"/></VYRParamsV1>)");
    // Both bypassOn entries must go, not just the first, which leaves vyrFreq as the single child.
    stripTransientProperties(t);
    EXPECT_FALSE(t.hasProperty("isStateA"));
    EXPECT_FALSE(t.hasProperty("presetName"));
    EXPECT_TRUE(t.hasProperty("other"));
    EXPECT_EQ(t.getNumChildren(), 1);

    auto destination = tree(R"(<VYRParamsV1><PARAM id="bypassOn" value="1"/></VYRParamsV1>)");
    // The source no longer has bypassOn, so the call returns false and also removes the
    // destination's entry. A stale value would otherwise survive the copy.
    EXPECT_FALSE(copyParamChild(t, destination, "bypassOn"));
    EXPECT_EQ(destination.getNumChildren(), 0);
    EXPECT_TRUE(copyParamChild(t, destination, "vyrFreq"));
    EXPECT_EQ(destination.getNumChildren(), 1);

    auto nested =
        tree(R"(<VYRParamsV1><GROUP><PARAM id="vyrFreq" value="3000"/></GROUP></VYRParamsV1>)");
    // The reset goes down into nested groups, not just the root's own children.
    resetParamValuesToDefaults(nested, params());
    EXPECT_EQ(static_cast<double>(nested.getChild(0).getChild(0).getProperty("value")), 1000.0);
}

TEST_F(StateDocumentsTest, SlotBlobValidity)
{
    auto good = juce::ValueTree("VYRParamsV1");
    juce::MemoryBlock blob;
    // A tree without any parameters still makes a valid blob; validity concerns the form and the
    // root type, not completeness.
    ASSERT_TRUE(writeTreeAsBinary(good, blob));
    EXPECT_TRUE(isValidSlotBlob(blob));
    EXPECT_EQ(std::memcmp(blob.getData(), "VC2!", 4), 0);

    EXPECT_FALSE(isValidSlotBlob({}));
    juce::MemoryBlock noMagic(blob);
    static_cast<char*>(noMagic.getData())[0] = 'X';
    EXPECT_FALSE(isValidSlotBlob(noMagic));
    juce::MemoryBlock otherType;
    writeTreeAsBinary(juce::ValueTree("VYRStateV1"), otherType);
    EXPECT_FALSE(isValidSlotBlob(otherType));
    juce::MemoryBlock oversized(blob);
    // The added bytes are zeros behind the document. They do no harm up to the limit, so exactly
    // maxSlotBlobBytes passes and one byte more is refused for its size.
    oversized.setSize(maxSlotBlobBytes + 1, true);
    EXPECT_FALSE(isValidSlotBlob(oversized));
    oversized.setSize(maxSlotBlobBytes, true);
    EXPECT_TRUE(isValidSlotBlob(oversized));

    juce::MemoryBlock invalidTree;
    EXPECT_FALSE(writeTreeAsBinary({}, invalidTree));
    EXPECT_EQ(invalidTree.getSize(), 0u);
}

TEST(SafeXml, BoundsTheBase64ByteCountBeforeDecoding)
{
    juce::MemoryBlock original("hello world", 11);
    // The framework's format puts the byte count before a dot and the characters after it, so this
    // text begins with "11.".
    const auto encoded = original.toBase64Encoding();
    juce::MemoryBlock decoded;
    ASSERT_TRUE(decodeBase64Bounded(encoded, 1024, decoded));
    EXPECT_EQ(decoded, original);

    // The count must be a plain positive number within the limit, and the text must be able to
    // fill it. In "5.AA" two characters carry 12 bits, far short of the 40 that five bytes need.
    for (const char* text : {"-1.AAAA", "1000000000.AAAA", "0.", "5.AA", "12", ".AAAA", "+4.AAAAAA",
                             "4.AA AA", "4.AA*AAA", "99999999999.A"})
    {
        // Filled beforehand to show that a refusal leaves the caller's block at its old size.
        juce::MemoryBlock out("keep", 4);
        EXPECT_FALSE(decodeBase64Bounded(text, 0x100000, out)) << text;
        EXPECT_EQ(out.getSize(), 4u);
    }
    // 11 bytes are declared against a limit of 10; the text itself is the one accepted above.
    EXPECT_FALSE(decodeBase64Bounded(encoded, 10, decoded));

    // Byte for byte what the framework's own decoding gives, for every count
    // the text can fill, down to the last partial byte.
    const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    // The fixed seed makes each run try the same texts.
    juce::Random random(7);
    for (int trial = 0; trial < 2000; ++trial)
    {
        juce::String body;
        // Gives 2 to 49 characters. One alone carries 6 bits, less than a byte, and would leave
        // nextInt below with an empty range.
        const int characters = random.nextInt(48) + 2;
        for (int i = 0; i < characters; ++i)
            body += juce::String::charToString(alphabet[random.nextInt(64)]);
        // Each character carries 6 bits, so this picks from 1 up to the number of whole bytes the
        // text can fill: 7 characters hold 42 bits, so at most 5 bytes.
        const int declared = random.nextInt(characters * 6 / 8) + 1;
        const auto text = juce::String(declared) + "." + body;
        juce::MemoryBlock theirs, ours;
        ASSERT_TRUE(theirs.fromBase64Encoding(text));
        ASSERT_TRUE(decodeBase64Bounded(text, 1024, ours)) << text;
        EXPECT_EQ(ours, theirs) << text;
    }

    juce::MemoryBlock out;
    EXPECT_FALSE(decodeSlotBlobText("   ", out));
    EXPECT_FALSE(decodeSlotBlobText(juce::String::repeatedString("A", 0x200001), out));
    // Blanks and line ends around the text are trimmed here, unlike the blank inside "4.AA AA"
    // that the decoder refuses.
    EXPECT_TRUE(decodeSlotBlobText("  " + encoded + "\n", out));
}
} // namespace

#include "processor/presets/PresetManager.h"
#include "processor/state/SafeXml.h"
#include "support/SlotFixture.h"

#include <functional>
#include <set>

// Documents a later version may write: names we do not know are read past,
// and the document restores or loads exactly as the plain one does, with the
// names gone from everything kept afterwards. What the format itself refuses,
// and more than any version writes, changes nothing.
namespace
{
using Edit = std::function<void(juce::XmlElement&)>;

enum class Verdict
{
    read,
    // Refused by the check every outside parameter document passes; a slot
    // blob alone is still a valid blob.
    refusedByTheCheck,
    refused,
};

struct Variant
{
    const char* what;
    Edit edit;
    Verdict verdict;
};

juce::XmlElement& firstParam(juce::XmlElement& root)
{
    return *root.getChildByName("PARAM");
}

// Foreign attributes, as many per element as one may carry: on the root,
// then on repeats of its first parameter (a repeat of the same value is
// allowed).
void addForeignAttributes(juce::XmlElement& root, int count)
{
    const juce::XmlElement plainParam(firstParam(root));
    auto* element = &root;
    for (int i = 0; i < count; ++i)
    {
        if (element->getNumAttributes() == maxAttributesPerElement)
        {
            element = new juce::XmlElement(plainParam);
            root.addChildElement(element);
        }
        element->setAttribute("later" + juce::String(i), i);
    }
}

// One attribute more than an element may carry.
void overfillAttributes(juce::XmlElement& element)
{
    for (int i = element.getNumAttributes(); i <= maxAttributesPerElement; ++i)
        element.setAttribute("later" + juce::String(i), i);
}

// A foreign element and some text inside it: `items` foreign items in all,
// counting itself, its attribute and its children.
juce::XmlElement* foreignSection(int items)
{
    auto* section = new juce::XmlElement("LATER");
    section->setAttribute("version", 2);
    for (int i = 2; i < items; ++i)
        section->createNewChildElement("ITEM");
    section->addTextElement("notes");
    return section;
}

// Foreign elements nested inside each other, `levels` of them.
juce::XmlElement* foreignNesting(int levels)
{
    auto* outer = new juce::XmlElement("LATER");
    auto* inner = outer;
    for (int i = 1; i < levels; ++i)
        inner = inner->createNewChildElement("LEVEL");
    inner->addTextElement("deepest");
    return outer;
}

// What a later version may add to a parameter document, and what the format
// refuses in one, for every kind of parameter document.
const std::vector<Variant>& parameterDocumentVariants()
{
    static const std::vector<Variant> variants{
        {"plain", [](juce::XmlElement&) {}, Verdict::read},
        {"foreign root attribute", [](juce::XmlElement& r) { r.setAttribute("author", "me"); },
         Verdict::read},
        {"root attribute in another case",
         [](juce::XmlElement& r) { r.setAttribute("PresetName", "x"); }, Verdict::read},
        {"third attribute on every PARAM",
         [](juce::XmlElement& r)
         {
             for (auto* p : r.getChildIterator())
                 p->setAttribute("unit", "dB");
         },
         Verdict::read},
        {"PARAM attribute in another case",
         [](juce::XmlElement& r) { firstParam(r).setAttribute("Value", "1"); }, Verdict::read},
        {"as many foreign items as allowed",
         [](juce::XmlElement& r) { addForeignAttributes(r, maxForeignItemsPerDocument); },
         Verdict::read},
        {"one foreign item more",
         [](juce::XmlElement& r) { addForeignAttributes(r, maxForeignItemsPerDocument + 1); },
         Verdict::refused},
        {"too many attributes on one element", overfillAttributes, Verdict::refused},
        {"foreign child", [](juce::XmlElement& r) { r.createNewChildElement("STATE"); },
         Verdict::refused},
        {"foreign child holding a PARAM",
         [](juce::XmlElement& r) {
             r.createNewChildElement("GROUP")->addChildElement(new juce::XmlElement(firstParam(r)));
         },
         Verdict::refused},
        {"foreign root", [](juce::XmlElement& r) { r.setTagName("VYRParamsV2"); },
         Verdict::refused},
        {"root in another case", [](juce::XmlElement& r) { r.setTagName("vyrparamsv1"); },
         Verdict::refused},
        {"PARAM in another case", [](juce::XmlElement& r) { firstParam(r).setTagName("Param"); },
         Verdict::refused},
        {"PARAM without id", [](juce::XmlElement& r) { firstParam(r).removeAttribute("id"); },
         Verdict::refusedByTheCheck},
        {"PARAM without value", [](juce::XmlElement& r) { firstParam(r).removeAttribute("value"); },
         Verdict::refusedByTheCheck},
        {"PARAM id in another case",
         [](juce::XmlElement& r)
         {
             auto& p = firstParam(r);
             p.setAttribute("ID", p.getStringAttribute("id"));
             p.removeAttribute("id");
         },
         Verdict::refusedByTheCheck},
    };
    return variants;
}

class LaterVersionDocumentsTest : public SlotFixture
{
protected:
    // A block of our own with both slots in use, and another state to come
    // back to before each document.
    juce::MemoryBlock saved, elsewhere;
    juce::String elsewhereOutcome;

    void SetUp() override
    {
        SlotFixture::SetUp();
        useEverythingABlockCarries();
        saved = saveState();

        processor->switchToSlotA();
        set("vyrFreq", 4000.0f);
        set("bypassOn", 0.0f);
        processor->setShortcutsEnabled(true);
        processor->setSlotPresetName(0, "User/Elsewhere");
        tick();
        elsewhere = saveState();
        goElsewhere();
        elsewhereOutcome = outcome();
    }

    void goElsewhere()
    {
        processor->setStateInformation(elsewhere.getData(), static_cast<int>(elsewhere.getSize()));
    }

    // Everything the processor holds, and the block it saves from it: a
    // foreign name kept anywhere would show in the block.
    juce::String outcome()
    {
        const auto state = snapshot();
        return state + "\n" + saveState().toBase64Encoding();
    }

    juce::String outcomeOfRestoring(const juce::MemoryBlock& block)
    {
        goElsewhere();
        processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        return outcome();
    }

    static std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& binary)
    {
        return juce::AudioProcessor::getXmlFromBinary(binary.getData(),
                                                      static_cast<int>(binary.getSize()));
    }

    static juce::MemoryBlock binaryOf(const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary(xml, block);
        return block;
    }

    static juce::MemoryBlock edited(const juce::MemoryBlock& binary, const Edit& edit)
    {
        auto xml = xmlOf(binary);
        edit(*xml);
        return binaryOf(*xml);
    }

    // The same edit on the parameter document inside each slot of the block.
    static Edit inBothSlots(Edit edit)
    {
        return [edit](juce::XmlElement& root)
        {
            for (const char* tag : {"STATE_A", "STATE_B"})
            {
                auto* slot = root.getChildByName(tag);
                juce::MemoryBlock blob;
                ASSERT_TRUE(blob.fromBase64Encoding(slot->getAllSubText()));
                slot->deleteAllChildElements();
                slot->addTextElement(edited(blob, edit).toBase64Encoding());
            }
        };
    }

    static juce::String verdictName(Verdict verdict)
    {
        return verdict == Verdict::read ? "read" : "refused";
    }
};

TEST_F(LaterVersionDocumentsTest, HostBlocksReadPastWhatTheirReaderDoesNotLookUp)
{
    const auto plain = outcomeOfRestoring(saved);
    ASSERT_NE(plain, elsewhereOutcome);

    std::vector<Variant> variants{
        {"foreign root attribute", [](juce::XmlElement& r) { r.setAttribute("savedBy", "2.0"); },
         Verdict::read},
        {"root attribute in another case",
         [](juce::XmlElement& r) { r.setAttribute("IsStateA", 1); }, Verdict::read},
        {"foreign attribute on a slot",
         [](juce::XmlElement& r) { r.getChildByName("STATE_A")->setAttribute("encoding", "b64"); },
         Verdict::read},
        {"foreign child", [](juce::XmlElement& r) { r.createNewChildElement("MIDI_MAP"); },
         Verdict::read},
        {"foreign child with content, first",
         [](juce::XmlElement& r) { r.prependChildElement(foreignSection(20)); }, Verdict::read},
        {"foreign child holding a slot of its own, first",
         [](juce::XmlElement& r)
         {
             auto* archive = new juce::XmlElement("ARCHIVE");
             archive->createNewChildElement("STATE_A")->addTextElement("12.garbage");
             r.prependChildElement(archive);
         },
         Verdict::read},
        {"foreign child nested as deep as allowed",
         [](juce::XmlElement& r) { r.addChildElement(foreignNesting(maxForeignDepth - 1)); },
         Verdict::read},
        {"foreign child nested one deeper",
         [](juce::XmlElement& r) { r.addChildElement(foreignNesting(maxForeignDepth)); },
         Verdict::refused},
        {"as many foreign items as allowed",
         [](juce::XmlElement& r)
         {
             r.setAttribute("savedBy", "2.0");
             r.addChildElement(foreignSection(maxForeignItemsPerDocument - 1));
         },
         Verdict::read},
        {"one foreign item more",
         [](juce::XmlElement& r)
         {
             r.setAttribute("savedBy", "2.0");
             r.addChildElement(foreignSection(maxForeignItemsPerDocument));
         },
         Verdict::refused},
        {"too many attributes on the root", overfillAttributes, Verdict::refused},
        {"foreign root", [](juce::XmlElement& r) { r.setTagName("VYRStateV2"); }, Verdict::refused},
    };
    // A slot whose document is refused is unusable; with both so, the block is.
    for (const auto& v : parameterDocumentVariants())
        variants.push_back({v.what, inBothSlots(v.edit),
                            v.verdict == Verdict::read ? Verdict::read : Verdict::refused});

    for (const auto& v : variants)
        EXPECT_EQ(outcomeOfRestoring(edited(saved, v.edit)),
                  v.verdict == Verdict::read ? plain : elsewhereOutcome)
            << v.what << ": expected " << verdictName(v.verdict);
}

TEST_F(LaterVersionDocumentsTest, PresetFilesReadPastForeignAttributes)
{
    auto& store = *processor->getPresetManager();
    processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    juce::String key;
    ASSERT_TRUE(store.saveUserPreset("Later", key).succeeded());
    const auto file = store.resolvePresetFile(key);
    const auto ours = juce::parseXML(file);
    ASSERT_NE(ours, nullptr);

    goElsewhere();
    ASSERT_TRUE(store.loadPresetFile(file));
    const auto plain = outcome();
    ASSERT_NE(plain, elsewhereOutcome);

    for (const auto& v : parameterDocumentVariants())
    {
        auto document = std::make_unique<juce::XmlElement>(*ours);
        v.edit(*document);
        ASSERT_TRUE(file.replaceWithText(document->toString()));
        goElsewhere();
        const bool read = v.verdict == Verdict::read;
        EXPECT_EQ(store.loadPresetFile(file), read) << v.what;
        EXPECT_EQ(outcome(), read ? plain : elsewhereOutcome) << v.what;
    }
}

// The clipboard's path: a blob is judged only by its parse and its root, and
// applied as it stands (repeated parameters included), so the live tree is
// compared by the names it holds.
TEST_F(LaterVersionDocumentsTest, SlotBlobsReadPastForeignAttributes)
{
    const auto liveNames = [this]
    {
        std::set<juce::String> names;
        const auto state = processor->parameters.copyState();
        for (int i = 0; i < state.getNumProperties(); ++i)
            names.insert(state.getPropertyName(i).toString());
        for (const auto& child : state)
            for (int i = 0; i < child.getNumProperties(); ++i)
                names.insert(child.getType() + "." + child.getPropertyName(i).toString());
        return names;
    };

    processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    const auto ours = access.storedBlob(processor->getActiveSlot());
    goElsewhere();
    ASSERT_TRUE(processor->applyStateBlob(ours));
    const auto plain = snapshot();
    const auto plainNames = liveNames();
    goElsewhere();
    ASSERT_NE(snapshot(), plain);

    for (const auto& v : parameterDocumentVariants())
    {
        const auto blob = edited(ours, v.edit);
        EXPECT_EQ(processor->isValidStateBlob(blob), v.verdict != Verdict::refused) << v.what;
        if (v.verdict != Verdict::read)
            continue;
        goElsewhere();
        EXPECT_TRUE(processor->applyStateBlob(blob)) << v.what;
        EXPECT_EQ(snapshot(), plain) << v.what;
        EXPECT_EQ(liveNames(), plainNames) << v.what;
    }
}
} // namespace

#include "support/CraftedDocuments.h"
#include "support/SlotFixture.h"

namespace
{
using crafted::Kind;
using crafted::Shape;

// Documents made to stall their reader: each is refused as a whole, at the
// first name its format refuses or once it carries more foreign names than a
// document may, and leaves the processor, its slots and its preset files as
// they were.
class CraftedDocumentsTest : public SlotFixture
{
protected:
    juce::File presetsFolder() { return processor->getPresetManager()->getPresetsFolder(); }

    // Everything a document of any kind could change, the preset files too.
    juce::String fingerprint()
    {
        auto s = snapshot();
        for (const auto& entry : juce::RangedDirectoryIterator(presetsFolder(), true, "*",
                                                               juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            s << "\n" << file.getRelativePathFrom(presetsFolder());
            if (file.existsAsFile())
            {
                juce::MemoryBlock bytes;
                file.loadFileAsData(bytes);
                s << " " << bytes.toBase64Encoding().hashCode64();
            }
        }
        return s;
    }

    // Whether any reader of the kind took the document.
    bool accepted(Kind kind, const juce::MemoryBlock& block)
    {
        switch (kind)
        {
        case Kind::hostBlock:
        {
            const auto before = fingerprint();
            processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
            return fingerprint() != before;
        }
        case Kind::presetFile:
        {
            auto& store = *processor->getPresetManager();
            const auto file = presetsFolder().getChildFile("User/Crafted.hvx");
            file.getParentDirectory().createDirectory();
            file.replaceWithData(block.getData(), block.getSize());
            const auto before = fingerprint();
            const bool loaded =
                store.loadPresetFile(file) || store.loadPresetBytes(block, "User/Crafted");
            const bool changed = fingerprint() != before;
            file.deleteFile();
            return loaded || changed;
        }
        case Kind::slotBlob:
            return processor->isValidStateBlob(block) || processor->applyStateBlob(block) ||
                   processor->setSlotStateBlob(1, block);
        }
        return true;
    }
};

TEST_F(CraftedDocumentsTest, ManyDistinctNamesAndLongContentAreRefusedAndChangeNothing)
{
    set("vyrFreq", 1500.0f);
    processor->setSlotPresetName(0, "User/Keep");
    const auto before = fingerprint();

    // The largest block a host may hand back, and documents past the
    // parameter documents' own bound that hold 300,000 names.
    const size_t hostBound = 0x400000, documentBound = 0x100000, beyond = 0x380000;
    const struct
    {
        Kind kind;
        size_t budget;
    } sizes[] = {{Kind::hostBlock, hostBound}, {Kind::presetFile, documentBound},
                 {Kind::presetFile, beyond},   {Kind::slotBlob, documentBound},
                 {Kind::slotBlob, beyond},     {Kind::hostBlock, 0x10000},
                 {Kind::presetFile, 0x10000},  {Kind::slotBlob, 0x10000}};
    for (const auto& [kind, budget] : sizes)
        for (const auto shape :
             {Shape::distinctElementNames, Shape::distinctAttributeNames, Shape::longContent})
        {
            size_t names = 0;
            const auto block = crafted::document(kind, shape, budget, &names);
            const auto what = juce::String("kind ") + juce::String(static_cast<int>(kind)) +
                              ", shape " + juce::String(static_cast<int>(shape)) + ", " +
                              juce::String(static_cast<juce::int64>(block.getSize())) + " bytes";
            ASSERT_LE(block.getSize(), budget) << what;
            if (budget == hostBound || budget == beyond)
                if (shape != Shape::longContent)
                    EXPECT_GE(names, 300000u) << what;
            EXPECT_FALSE(accepted(kind, block)) << what;
            EXPECT_EQ(fingerprint(), before) << what;
        }
}
// Even a block of our own, which would restore, is refused once it carries
// more foreign names than any version writes: here 300,000 of them, padding
// it to the largest block a host may hand back.
TEST_F(CraftedDocumentsTest, AnOwnBlockPaddedWithForeignNamesIsRefused)
{
    set("vyrFreq", 2500.0f);
    const auto own = saveState();
    set("vyrFreq", 1500.0f);
    const auto before = fingerprint();

    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(own.getData(), static_cast<int>(own.getSize()));
    ASSERT_NE(xml, nullptr);
    const auto text =
        xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    const auto close = text.rfind("</");
    for (const bool attributes : {false, true})
    {
        std::string padding;
        size_t names = 0;
        for (;;)
        {
            std::string element = "<n" + std::to_string(names++);
            for (int i = 0; attributes && i < 60; ++i)
                element += " a" + std::to_string(names++) + "=\"\"";
            element += "/>";
            if (text.size() + padding.size() + element.size() + 9 > 0x400000)
                break;
            padding += element;
        }
        ASSERT_GE(names, 300000u);
        auto padded = text;
        padded.insert(close, padding);
        const auto block = crafted::frame(Kind::hostBlock, padded);
        processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_EQ(fingerprint(), before) << (attributes ? "attribute names" : "element names");
    }
}

// The other side of the vocabularies: whatever our writers produce is read.
TEST_F(CraftedDocumentsTest, EveryDocumentOurWritersProduceIsStillRead)
{
    auto& store = *processor->getPresetManager();
    const auto keys = store.listPresetKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const auto& key : keys)
        EXPECT_TRUE(store.loadPresetFile(store.resolvePresetFile(key))) << key;

    set("vyrFreq", 2500.0f);
    juce::String key;
    ASSERT_TRUE(store.saveUserPreset("Round Trip", key).succeeded());
    const auto block = saveState();
    const auto blob = access.storedBlob(processor->getActiveSlot());

    set("vyrFreq", 1000.0f);
    ASSERT_TRUE(store.loadPresetFile(store.resolvePresetFile(key)));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2500.0f);

    set("vyrFreq", 1000.0f);
    ASSERT_TRUE(processor->isValidStateBlob(blob));
    ASSERT_TRUE(processor->applyStateBlob(blob));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2500.0f);

    set("vyrFreq", 1000.0f);
    processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2500.0f);
}
} // namespace

/*
 * Drives slot switching, copying, resetting and blob storage through the processor, and looks at
 * the stored blobs behind it. A fresh processor has an empty slot B, which the first preparation
 * fills; tests that switch slots therefore call prepare first. Changes to the active slot show up
 * in the live parameters, while changes to the other one reach only its blob, name, flags and
 * baseline.
 */
#include "processor/state/StateDocuments.h"
#include "support/SlotFixture.h"

namespace
{
class SlotsTest : public SlotFixture
{
};

TEST_F(SlotsTest, SwitchingToAnEmptySlotKeepsTheActiveOne)
{
    set("vyrFreq", 2000.0f);
    // Without a preparation slot B has no blob, so the switch cannot go through. The live values
    // are still written to slot A on the way, which the stored 2000 below shows.
    processor->switchToSlotB();
    EXPECT_TRUE(processor->isSlotAActive());
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2000.0f);
    const auto storedA = parseSlotBlob(access.storedBlob(0));
    ASSERT_TRUE(storedA.isValid());
    EXPECT_EQ(
        static_cast<double>(storedA.getChildWithProperty("id", "vyrFreq").getProperty("value")),
        2000.0);
    EXPECT_FALSE(access.stateLoad().stateLoadInProgress());
}

TEST_F(SlotsTest, FirstPreparationSeedsEmptySlotsOnce)
{
    prepare(48000.0, 128);
    EXPECT_TRUE(isValidSlotBlob(access.storedBlob(0)));
    EXPECT_EQ(access.storedBlob(0), access.storedBlob(1));
    // Emptying a slot by hand and preparing again shows that seeding happens once: the second
    // preparation leaves the slot empty.
    access.clearStoredBlob(1);
    prepare(48000.0, 128);
    EXPECT_EQ(access.storedBlob(1).getSize(), 0u);
}

TEST_F(SlotsTest, SwitchesCarryEachSlotsValuesButNotTheBypass)
{
    prepare(48000.0, 128);
    set("vyrDriveDb", 30.0f);
    set("bypassOn", 1.0f);
    processor->switchToSlotB(); // B holds the seeded defaults
    EXPECT_FALSE(processor->isSlotAActive());
    // 18 dB comes from the defaults seeded into B. The bypass keeps its value of 1, because it
    // belongs to the processor and not to a slot.
    EXPECT_FLOAT_EQ(value("vyrDriveDb"), 18.0f);
    EXPECT_EQ(value("bypassOn"), 1.0f);
    EXPECT_TRUE(processor->slotHasBaselineValues(1));
    EXPECT_FALSE(processor->isSlotDirty(1));

    processor->switchToSlotB(); // already active: nothing happens
    EXPECT_FALSE(processor->isSlotAActive());

    set("vyrDriveDb", 6.0f);
    // Leaving B stores its 6 dB, so the round trip brings back 30 in A and 6 in B.
    processor->switchToSlotA();
    EXPECT_FLOAT_EQ(value("vyrDriveDb"), 30.0f);
    processor->switchToSlotB();
    EXPECT_FLOAT_EQ(value("vyrDriveDb"), 6.0f);
    EXPECT_EQ(value("bypassOn"), 1.0f);
}

TEST_F(SlotsTest, CopyResetAndSetBlob)
{
    prepare(48000.0, 128);
    // Copying a slot onto itself counts as success. The out-of-range pair ends the same way, as -3
    // and -1 both clamp to slot 0.
    EXPECT_TRUE(processor->copySlot(0, 0));
    EXPECT_TRUE(processor->copySlot(-3, -1));

    set("vyrAmount", 0.9f);
    processor->setSlotPresetName(0, "  User/Bass  ");
    // Takes 0.9 as the saved value to compare with. The later move to 0.8 is what makes the slot
    // dirty, once tick has let the change be noticed.
    processor->rebaselineSlot(0);
    set("vyrAmount", 0.8f);
    tick();
    ASSERT_TRUE(processor->isSlotDirty(0));

    // From the active slot: the live values, the key and the flags.
    ASSERT_TRUE(processor->copyActiveSlotToOther());
    const auto b = parseSlotBlob(access.storedBlob(1));
    EXPECT_FLOAT_EQ(
        static_cast<float>(b.getChildWithProperty("id", "vyrAmount").getProperty("value")), 0.8f);
    EXPECT_EQ(processor->getSlotPresetName(1), "User/Bass");
    EXPECT_TRUE(processor->isSlotDirty(1));
    // Index 3 is vyrAmount among the tracked parameters, as the comparison with its default
    // further down shows. The baseline is copied too, so the copy stays dirty for the same reason
    // as its source.
    EXPECT_FLOAT_EQ(processor->getSlotBaselineValue(1, 3), processor->getSlotBaselineValue(0, 3));

    ASSERT_TRUE(processor->resetSlotToDefault(1));
    // Slot 0 is active, so resetting slot 1 must not move the live parameters.
    EXPECT_FLOAT_EQ(value("vyrAmount"), 0.8f); // the live slot is untouched
    EXPECT_EQ(processor->getSlotPresetName(1), "Factory/Default");
    EXPECT_FALSE(processor->isSlotDirty(1));
    EXPECT_TRUE(processor->slotHasBaselineValues(1));
    EXPECT_FLOAT_EQ(processor->getSlotBaselineValue(1, 3),
                    parameter("vyrAmount").getDefaultValue());
    const auto reset = parseSlotBlob(access.storedBlob(1));
    EXPECT_FLOAT_EQ(
        static_cast<float>(reset.getChildWithProperty("id", "vyrAmount").getProperty("value")),
        0.5f);

    // A blob with transient items is stored without them.
    auto withTransients = juce::ValueTree("VYRParamsV1");
    // The two properties and the bypass must be stripped on storing, while vyrFreq has to stay.
    withTransients.setProperty("isStateA", true, nullptr);
    withTransients.setProperty("presetName", "x", nullptr);
    setParamValue(withTransients, "bypassOn", 1.0);
    setParamValue(withTransients, "vyrFreq", 3000.0);
    juce::MemoryBlock blob;
    ASSERT_TRUE(writeTreeAsBinary(withTransients, blob));
    ASSERT_TRUE(processor->setSlotStateBlob(1, blob));
    const auto stored = parseSlotBlob(access.storedBlob(1));
    EXPECT_FALSE(stored.hasProperty("isStateA"));
    EXPECT_FALSE(stored.hasProperty("presetName"));
    EXPECT_FALSE(stored.getChildWithProperty("id", "bypassOn").isValid());
    // The blob went to the inactive slot, so the live frequency is still at its default of 1000.
    EXPECT_FLOAT_EQ(value("vyrFreq"), 1000.0f);

    // On the active slot the values apply at once.
    ASSERT_TRUE(processor->setSlotStateBlob(0, blob));
    EXPECT_FLOAT_EQ(value("vyrFreq"), 3000.0f);
    // An empty blob is refused even for the active slot; it does not clear it.
    EXPECT_FALSE(processor->setSlotStateBlob(0, juce::MemoryBlock()));

    juce::MemoryBlock out;
    EXPECT_TRUE(processor->getSlotStateBlob(1, out));
    EXPECT_EQ(out, access.storedBlob(1));
    juce::ValueTree liveTree;
    EXPECT_TRUE(processor->getSlotStateTree(0, liveTree));
    EXPECT_FLOAT_EQ(
        static_cast<float>(liveTree.getChildWithProperty("id", "vyrFreq").getProperty("value")),
        3000.0f);
}

TEST_F(SlotsTest, NamesAndMetadata)
{
    processor->setSlotPresetName(1, "   ");
    EXPECT_EQ(processor->getSlotPresetName(1), "Factory/Default");
    // The blank rule holds for the call that sets both names at once, too.
    access.slots().setPresetNames("User/A", "");
    juce::String a, b;
    processor->getSlotPresetNames(a, b);
    EXPECT_EQ(a, "User/A");
    EXPECT_EQ(b, "Factory/Default");

    // Baseline values are normalised, so they are clamped to 0..1: -0.2 becomes 0 and 1.7 becomes
    // 1. Five values are given for 13 parameters, and the rest read as 0.
    processor->setSlotMetadata(1, "User/Five", true, true, {0.1f, -0.2f, 1.7f, 0.4f, 0.5f});
    EXPECT_FLOAT_EQ(processor->getSlotBaselineValue(1, 0), 0.1f);
    EXPECT_EQ(processor->getSlotBaselineValue(1, 1), 0.0f);
    EXPECT_EQ(processor->getSlotBaselineValue(1, 2), 1.0f);
    for (int i = 5; i < 13; ++i)
        EXPECT_EQ(processor->getSlotBaselineValue(1, i), 0.0f);
    EXPECT_TRUE(processor->isSlotDirty(1));
    // Dirty is asked for here but without a baseline. With nothing to compare against, the slot
    // ends up not dirty.
    processor->setSlotMetadata(1, "User/Five", true, false, {});
    EXPECT_FALSE(processor->isSlotDirty(1));
    EXPECT_FALSE(processor->slotHasBaselineValues(1));
}

TEST_F(SlotsTest, RefusedBlobsChangeNothing)
{
    set("vyrFreq", 1500.0f);
    // One blob is empty. The other starts with the right mark, but the bytes behind it are no
    // length and document.
    for (const auto& blob : {juce::MemoryBlock(), juce::MemoryBlock("VC2!garbage", 11)})
    {
        EXPECT_FALSE(processor->applyStateBlob(blob));
        EXPECT_FALSE(processor->setSlotStateBlob(1, blob));
    }
    EXPECT_FLOAT_EQ(value("vyrFreq"), 1500.0f);
    EXPECT_EQ(access.storedBlob(1).getSize(), 0u);

    // Tags that are not exactly ours, which a later save would carry on (names
    // of attributes are read past instead: LaterVersionDocumentsTest).
    for (const char* document :
         {R"(<vyrparamsv1><PARAM id="vyrFreq" value="3000"/></vyrparamsv1>)",
          R"(<VYRParamsV1><param id="vyrFreq" value="3000"/></VYRParamsV1>)",
          R"(<VYRParamsV1><PARAM id="vyrFreq" value="3000"/><STATE/></VYRParamsV1>)"})
    {
        juce::MemoryBlock blob;
        // The framework's parser and writer make a well-formed block around each document, so the
        // names inside are the only reason to refuse it.
        juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(document), blob);
        EXPECT_FALSE(processor->isValidStateBlob(blob)) << document;
        EXPECT_FALSE(processor->applyStateBlob(blob)) << document;
        EXPECT_FALSE(processor->setSlotStateBlob(1, blob)) << document;
        EXPECT_FALSE(parseSlotBlob(blob).isValid()) << document;
    }
    // Checked after the whole loop: neither the live value nor the empty slot B has picked up
    // anything from the refused documents.
    EXPECT_FLOAT_EQ(value("vyrFreq"), 1500.0f);
    EXPECT_EQ(access.storedBlob(1).getSize(), 0u);
}
} // namespace

/*
 * Feeds saved-state blocks to a VyrAudioProcessor and checks what is restored, refused or written
 * back. A block is XML in JUCE's binary framing, and each of its two slots holds a second framed
 * XML document as base-64 text, so the helpers build blocks from the inside out: parameter XML,
 * slot text, root, framed bytes. Tests then edit the root or the raw bytes, restore, and compare
 * live values, slot metadata and stored blobs. Tests of refusal take a snapshot first and expect
 * it unchanged.
 */
#include "processor/state/StateDocuments.h"
#include "support/CraftedDocuments.h"
#include "support/SlotFixture.h"

namespace
{
class HostStateTest : public SlotFixture
{
protected:
    // Adds the header that getXmlFromBinary and setStateInformation look for; plain XML text would
    // not be read as a block.
    static juce::MemoryBlock wrap(const juce::XmlElement& root)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary(root, block);
        return block;
    }

    // paramsXml has to be well-formed, because the parse result is dereferenced at once. Its
    // content may still break the parameter format, which is how the refused slots are made.
    static juce::String slotText(const juce::String& paramsXml)
    {
        auto xml = juce::parseXML(paramsXml);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary(*xml, blob);
        return blob.toBase64Encoding();
    }

    // The root carries no attributes, so a restore of it shows how missing ones are treated, and a
    // test adds just those it is about. The slot texts go in as given, valid or not.
    static std::unique_ptr<juce::XmlElement> stateWith(const juce::String& textA,
                                                       const juce::String& textB)
    {
        auto root = std::make_unique<juce::XmlElement>("VYRStateV1");
        root->createNewChildElement("STATE_A")->addTextElement(textA);
        root->createNewChildElement("STATE_B")->addTextElement(textB);
        return root;
    }

    // The two slots differ only in vyrFreq, so the live frequency tells which one was applied:
    // 2000 for A, 3000 for B. The version attribute marks them as already migrated.
    static inline const juce::String goodA =
        R"(<VYRParamsV1 filterOffSentinelsVersion="1"><PARAM id="vyrFreq" value="2000"/></VYRParamsV1>)";
    static inline const juce::String goodB =
        R"(<VYRParamsV1 filterOffSentinelsVersion="1"><PARAM id="vyrFreq" value="3000"/></VYRParamsV1>)";

    void restore(const juce::MemoryBlock& block)
    {
        processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }
};

TEST_F(HostStateTest, SavedBlockListsItsAttributesInOrder)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary(saveState().getData(),
                                                      static_cast<int>(saveState().getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "VYRStateV1");
    // XmlElement keeps attributes in the order they were first set, so this also pins the order of
    // the writes in the saving code.
    const char* order[] = {"isStateA",        "globalBypassOn",   "uiShortcutsEnabled",
                           "slotPresetA",     "slotPresetB",      "slotDirtyA",
                           "slotDirtyB",      "slotHasBaselineA", "slotHasBaselineB",
                           "slotBaselineA01", "slotBaselineB01",  "pluginVersion"};
    ASSERT_EQ(xml->getNumAttributes(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(xml->getAttributeName(i), order[i]);
    EXPECT_EQ(xml->getStringAttribute("pluginVersion"), "1.5.0");
    // Slot B has no baseline yet, but its text is still written in full: 13 values with nine
    // decimals each.
    EXPECT_EQ(xml->getStringAttribute("slotBaselineB01"),
              "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,"
              "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000");
    EXPECT_NE(xml->getChildByName("STATE_A"), nullptr);
    // JUCE's base-64 text starts with the byte count and a dot, so an empty blob is "0." and the
    // element is present even for an unused slot.
    EXPECT_EQ(xml->getChildByName("STATE_B")->getAllSubText(), "0.");
}

TEST_F(HostStateTest, RoundTripsEverythingAndSettlesToTheSameBytes)
{
    useEverythingABlockCarries();

    const auto first = saveState();
    const auto before = snapshot();

    // Locals are destroyed in reverse order, so this one outlives the two processors declared
    // after it.
    TemporaryHome otherHome;
    VyrAudioProcessor second;
    second.setStateInformation(first.getData(), static_cast<int>(first.getSize()));
    const auto secondBlock = saveStateOf(second);

    VyrAudioProcessor third;
    third.setStateInformation(secondBlock.getData(), static_cast<int>(secondBlock.getSize()));
    // Bytes are compared from the second save onwards: one restore may normalise the block, after
    // which another restore and save must reproduce it exactly.
    EXPECT_EQ(saveStateOf(third), secondBlock);

    // And the original restores into itself unchanged.
    restore(first);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(second.isSlotAActive());
    EXPECT_EQ(second.getSlotPresetName(0), "User/Lead");
    EXPECT_EQ(second.getSlotPresetName(1), "Factory/Warm");
    EXPECT_FALSE(second.areShortcutsEnabled());
    EXPECT_EQ(second.parameters.getParameter("bypassOn")->getValue(), 1.0f);
    EXPECT_TRUE(second.isSlotDirty(0));
    // Both processors have by now read this baseline from the same block, so the tolerance can be
    // far below the nine decimals of the text.
    EXPECT_NEAR(second.getSlotBaselineValue(0, 2), processor->getSlotBaselineValue(0, 2), 1e-9);
}

TEST_F(HostStateTest, RefusedBlocksChangeNothing)
{
    set("vyrFreq", 1500.0f);
    // Neither this name nor 1500 Hz occurs in the blocks below, so a partly applied one would show
    // up in the snapshot.
    processor->setSlotPresetName(0, "User/Keep");
    const auto before = snapshot();

    const auto good = wrap(*stateWith(slotText(goodA), slotText(goodB)));
    juce::String deep;
    // 20,000 opening tags that are never closed: a parser that recurses for each level could
    // exhaust the stack before it found the error.
    for (int i = 0; i < 20000; ++i)
        deep << "<x>";
    auto deepRoot = juce::String("<VYRStateV1>") + deep;

    std::vector<std::pair<const char*, juce::MemoryBlock>> blocks;
    blocks.emplace_back("empty", juce::MemoryBlock());
    {
        juce::MemoryBlock big(good);
        // One byte more than 4 MiB (0x400000). The good block stays intact at the front and the
        // added bytes are zero, so the size is what sets it apart.
        big.setSize(0x400001, true);
        blocks.emplace_back("over 4 MiB", big);
    }
    {
        juce::MemoryBlock magic(good);
        // Changes one byte of the header's magic number and leaves the XML behind it whole.
        static_cast<char*>(magic.getData())[1] = 'X';
        blocks.emplace_back("wrong magic", magic);
    }
    {
        auto root = stateWith(slotText(goodA), slotText(goodB));
        root->setTagName("VYRStateV2");
        blocks.emplace_back("wrong root", wrap(*root));
    }
    blocks.emplace_back("truncated", juce::MemoryBlock(good.getData(), good.getSize() / 2));
    // Bad text goes into both slots here and in the cases below, because a single readable slot is
    // enough for a restore to go ahead.
    blocks.emplace_back("bad base-64", wrap(*stateWith("12.!!!!", "12.%%%%")));
    blocks.emplace_back("negative size", wrap(*stateWith("-1.AAAA", "-1.AAAA")));
    // The prefix claims 1,000,000,000 bytes while only four characters follow, so the claimed size
    // has to be judged before memory is set aside for it.
    blocks.emplace_back("gigabyte size", wrap(*stateWith("1000000000.AAAA", "1000000000.AAAA")));
    // Framed from raw text, since an XmlElement tree cannot express unclosed tags or a DOCTYPE.
    blocks.emplace_back("deep nesting",
                        crafted::frame(crafted::Kind::hostBlock, deepRoot.toStdString()));
    blocks.emplace_back("DOCTYPE",
                        crafted::frame(crafted::Kind::hostBlock,
                                       R"(<!DOCTYPE VYRStateV1 SYSTEM "/dev/zero"><VYRStateV1/>)"));
    // In order: one id with two different values, a hexadecimal number, an unknown id, an element
    // inside a PARAM, and a foreign root. The two values must differ, as a repeat of the same
    // value is accepted.
    const char* badSlots[] = {
        R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"/><PARAM id="vyrFreq" value="999"/></VYRParamsV1>)",
        R"(<VYRParamsV1><PARAM id="vyrFreq" value="0x10"/></VYRParamsV1>)",
        R"(<VYRParamsV1><PARAM id="whoKnows" value="1"/></VYRParamsV1>)",
        R"(<VYRParamsV1><PARAM id="vyrFreq" value="1000"><deeper/></PARAM></VYRParamsV1>)",
        R"(<OtherParams><PARAM id="vyrFreq" value="1000"/></OtherParams>)",
    };
    for (auto* slot : badSlots)
        blocks.emplace_back(slot, wrap(*stateWith(slotText(slot), slotText(slot))));

    for (const auto& [what, block] : blocks)
    {
        // Nothing is reset between blocks: each has to leave the state as it was, and the label
        // names the first that does not.
        restore(block);
        EXPECT_EQ(snapshot(), before) << what;
    }
    // A null pointer with a positive size, then good data with a zero and a negative size: neither
    // argument may be relied on alone.
    processor->setStateInformation(nullptr, 100);
    processor->setStateInformation(good.getData(), 0);
    processor->setStateInformation(good.getData(), -5);
    EXPECT_EQ(snapshot(), before);

    // The root and slot tags are compared without case.
    auto lower = stateWith(slotText(goodA), slotText(goodB));
    lower->setTagName("vyrstatev1");
    lower->getChildElement(0)->setTagName("state_a");
    lower->getChildElement(1)->setTagName("State_B");
    restore(wrap(*lower));
    // Also the counterpart to the refusals: the same two slots, left whole, do get restored.
    EXPECT_FLOAT_EQ(value("vyrFreq"), 2000.0f);
}

TEST_F(HostStateTest, OneUnreadableSlotFillsBothWithTheReadableOne)
{
    auto root = stateWith("", slotText(goodB));
    // The block asks for slot A, but only B can be read, so B becomes the active slot. Its name,
    // baseline and dirty flag go to both slots along with its blob.
    root->setAttribute("isStateA", 1);
    root->setAttribute("slotPresetB", "User/Good");
    root->setAttribute("slotHasBaselineB", 1);
    root->setAttribute("slotBaselineB01", "0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1");
    root->setAttribute("slotDirtyB", 1);
    restore(wrap(*root));
    EXPECT_FALSE(processor->isSlotAActive());
    EXPECT_FLOAT_EQ(value("vyrFreq"), 3000.0f);
    EXPECT_EQ(processor->getSlotPresetName(0), "User/Good");
    EXPECT_EQ(processor->getSlotPresetName(1), "User/Good");
    EXPECT_EQ(access.storedBlob(0), access.storedBlob(1));
    EXPECT_FLOAT_EQ(processor->getSlotBaselineValue(0, 4), 0.1f);
    EXPECT_TRUE(processor->isSlotDirty(0));
}

TEST_F(HostStateTest, AttributeReadingRules)
{
    // Builds a new root for each call, so an attribute set for one case cannot carry over into the
    // next.
    const auto restoreWith = [&](auto configure)
    {
        auto root = stateWith(slotText(goodA), slotText(goodB));
        configure(*root);
        restore(wrap(*root));
    };

    restoreWith([](juce::XmlElement&) {});
    EXPECT_TRUE(processor->areShortcutsEnabled());
    for (const char* off : {"0", "off", " -0"})
    {
        restoreWith([&](juce::XmlElement& r) { r.setAttribute("uiShortcutsEnabled", off); });
        EXPECT_FALSE(processor->areShortcutsEnabled()) << off;
    }

    set("bypassOn", 1.0f);
    restoreWith([](juce::XmlElement&) {});
    EXPECT_EQ(value("bypassOn"), 1.0f); // missing attribute: unchanged
    for (auto entry : {std::pair{"0", false}, std::pair{"true", true}, std::pair{"false", false},
                       std::pair{"yes", true}})
    {
        // The expected values alternate, starting from a bypass that is on: off, on, off, on. As a
        // missing attribute changes nothing, a text that was ignored would leave the previous
        // value and fail.
        const char* text = entry.first;
        const bool on = entry.second;
        restoreWith([&](juce::XmlElement& r) { r.setAttribute("globalBypassOn", text); });
        EXPECT_EQ(value("bypassOn"), on ? 1.0f : 0.0f) << text;
    }

    // Unusable baselines restore the slot clean against its own values.
    for (const char* baseline : {"0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5",
                                 "0.5x,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5,0.5"})
    {
        // A baseline needs 13 numbers. The first text has 12; the second has 13, but "0.5x" is not
        // a number, and one bad token rejects the whole list.
        restoreWith(
            [&](juce::XmlElement& r)
            {
                r.setAttribute("slotHasBaselineA", 1);
                r.setAttribute("slotBaselineA01", baseline);
                r.setAttribute("slotDirtyA", 1);
            });
        EXPECT_FALSE(processor->isSlotDirty(0)) << baseline;
        EXPECT_EQ(access.slots().getDirtyBits(0), 0u);
        // Index 4 is vyrFreq, so the replacement baseline holds slot A's own 2000 Hz in normalised
        // form, not the 0.5 from the text.
        EXPECT_FLOAT_EQ(processor->getSlotBaselineValue(0, 4),
                        parameter("vyrFreq").convertTo0to1(2000.0f));
    }
    restoreWith(
        [](juce::XmlElement& r)
        {
            r.setAttribute("isStateA", 0);
            r.setAttribute("slotHasBaselineA", 1);
            // A usable list may have spaces around its numbers, and values outside 0 to 1 are
            // clamped: 1.5 is read as 1.0.
            r.setAttribute("slotBaselineA01", "1.5, 0.25 ,0,0,0,0,0,0,0,0,0,0,0");
        });
    EXPECT_EQ(processor->getSlotBaselineValue(0, 0), 1.0f);
    EXPECT_EQ(processor->getSlotBaselineValue(0, 1), 0.25f);
}

// A saved dirty flag can disagree with the values and baseline saved beside
// it: the active slot's flag is taken from the live values after the
// restore, the inactive one keeps what was saved.
TEST_F(HostStateTest, TheActiveSlotsFlagFollowsItsLiveValuesTheOtherKeepsTheSavedOne)
{
    // Both slots restored clean against their own values, then saved.
    restore(wrap(*stateWith(slotText(goodA), slotText(goodB))));
    const auto saved = saveState();
    const auto clean =
        juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
    ASSERT_NE(clean, nullptr);
    // movedBaseline edits the saved text, so the cases below depend on B having a real baseline
    // even though it was inactive.
    ASSERT_EQ(clean->getStringAttribute("slotHasBaselineB"), "1");

    // Token 4 is "vyrFreq", at 2000 Hz in A and 3000 Hz in B.
    const auto movedBaseline = [&](const char* attribute)
    {
        juce::StringArray tokens;
        tokens.addTokens(clean->getStringAttribute(attribute), ",", "");
        // 0.9 lies away from the normalised position of both 2000 Hz and 3000 Hz, so the same edit
        // puts either slot off its baseline.
        tokens.set(4, "0.900000000");
        return tokens.joinIntoString(",");
    };

    struct Case
    {
        const char* what;
        bool activeA;
        int savedDirtyA, savedDirtyB;
        bool moveBaselineA, moveBaselineB;
        // The flags expected after the restore.
        bool dirtyA, dirtyB;
    };
    // In the first case A is live and equals its baseline, so its saved 1 becomes clean, while B
    // keeps its 1. In the last, both baselines are moved and both flags saved as 0: live B turns
    // dirty, but A stays clean because an inactive slot is not compared.
    const Case cases[] = {
        {"saved dirty, A active at its baseline", true, 1, 1, false, false, false, true},
        {"saved dirty, B active at its baseline", false, 1, 1, false, false, true, false},
        {"saved clean, A active off its baseline", true, 0, 0, true, true, true, false},
        {"saved clean, B active off its baseline", false, 0, 0, true, true, false, true},
    };
    for (const auto& c : cases)
    {
        // Works on a copy, so the edits of one case do not reach the next.
        juce::XmlElement root(*clean);
        root.setAttribute("isStateA", c.activeA ? 1 : 0);
        root.setAttribute("slotDirtyA", c.savedDirtyA);
        root.setAttribute("slotDirtyB", c.savedDirtyB);
        if (c.moveBaselineA)
            root.setAttribute("slotBaselineA01", movedBaseline("slotBaselineA01"));
        if (c.moveBaselineB)
            root.setAttribute("slotBaselineB01", movedBaseline("slotBaselineB01"));
        restore(wrap(root));
        ASSERT_EQ(processor->isSlotAActive(), c.activeA) << c.what;
        EXPECT_EQ(processor->isSlotDirty(0), c.dirtyA) << c.what;
        EXPECT_EQ(processor->isSlotDirty(1), c.dirtyB) << c.what;
        const int active = c.activeA ? 0 : 1;
        // Dirty bits follow the baseline's indices, so a moved vyrFreq alone gives 1 << 4, which
        // is 16.
        EXPECT_EQ(access.slots().getDirtyBits(active),
                  processor->isSlotDirty(active) ? 1u << 4 : 0u)
            << c.what;
    }
}

TEST_F(HostStateTest, SlotsAreMigratedCompletedAndStrippedOnRestore)
{
    // Without the version attribute the document counts as old, and its hpfHz of 10 is migrated to
    // 0, the off value.
    const juce::String old =
        R"(<VYRParamsV1><PARAM id="hpfHz" value="10"/><PARAM id="bypassOn" value="1"/></VYRParamsV1>)";
    auto root = stateWith(slotText(old), slotText(old));
    restore(wrap(*root));
    EXPECT_EQ(value("hpfHz"), 0.0f);
    // Bypass belongs to the block's root, not to a slot, so the 1 stored here must not switch it
    // on.
    EXPECT_EQ(value("bypassOn"), 0.0f);
    // Reads the inactive slot, which shows that the stored blob itself is rewritten and not just
    // the live parameters.
    const auto stored = parseSlotBlob(access.storedBlob(1));
    EXPECT_EQ(static_cast<int>(stored.getProperty("filterOffSentinelsVersion")), 1);
    EXPECT_FALSE(stored.getChildWithProperty("id", "bypassOn").isValid());
    // One PARAM for each of the 13 baseline values; bypassOn is not among them. Those absent from
    // the old document are filled in, such as vyrDriveDb with 18 below.
    EXPECT_EQ(stored.getNumChildren(), 13);
    EXPECT_FLOAT_EQ(
        static_cast<float>(stored.getChildWithProperty("id", "vyrDriveDb").getProperty("value")),
        18.0f);
}

TEST_F(HostStateTest, OnlySafePresetKeysAreKept)
{
    // Absolute, home and parent paths, drive letters, a network share and a control character. A
    // ".." is refused even at the end or after a valid folder.
    const char* unsafe[] = {"/etc/passwd",       "~/x",     "../Factory/Default",
                            "User/../../x",      "C:/x",    "C:\\Windows",
                            "\\\\server\\share", "User/..", "User/a\tb"};
    for (auto* key : unsafe)
    {
        auto root = stateWith(slotText(goodA), slotText(goodB));
        root->setAttribute("slotPresetA", key);
        // A good key beside the bad one shows that each is judged on its own. Outer spaces are
        // trimmed and the inner one is kept.
        root->setAttribute("slotPresetB", " User/My Bass ");
        restore(wrap(*root));
        EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Default") << key;
        EXPECT_EQ(processor->getSlotPresetName(1), "User/My Bass");
    }
}

// A key no restore would keep is saved as the default, so that no control
// character makes the whole block unreadable.
TEST_F(HostStateTest, AnUnsafeKeyNeverSpoilsTheSavedBlock)
{
    set("vyrDriveDb", 31.0f);
    ASSERT_TRUE(processor->copyActiveSlotToOther());
    // Sets the names on the slots directly. Character 1 is not permitted in XML 1.0, even when
    // escaped.
    access.slots().setPresetNames(juce::String("User/Bell") + juce::String::charToString(1),
                                  "User/Keep");
    const auto block = saveState();
    TemporaryHome otherHome;
    VyrAudioProcessor other;
    other.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(other.getSlotPresetName(0), "Factory/Default");
    EXPECT_EQ(other.getSlotPresetName(1), "User/Keep");
    auto& drive = *other.parameters.getParameter("vyrDriveDb");
    // A drive of 31 can only come from the block, as the default is 18, so this shows that the
    // block was read and not merely that a default name is in place.
    EXPECT_FLOAT_EQ(drive.convertFrom0to1(drive.getValue()), 31.0f);
}

TEST_F(HostStateTest, SavingRefreshesTheActiveSlotsBlob)
{
    set("vyrFreq", 4000.0f);
    // Called for its side effect: the live value is written into slot A's stored blob, in Hz and
    // not normalised. The returned block is not needed.
    saveState();
    const auto stored = parseSlotBlob(access.storedBlob(0));
    EXPECT_EQ(
        static_cast<double>(stored.getChildWithProperty("id", "vyrFreq").getProperty("value")),
        4000.0);
}
} // namespace

/*
 * Exercises the two-slot store directly and then through the processor that owns one. The first
 * tests cover clamping, blank names and the return values of the dirty-flag calls. The fixture
 * tests hold an apply open across a preset load and compare the processor's getters with the store
 * and the meters behind them.
 */
#include "processor/state/SlotStore.h"
#include "support/SlotFixture.h"

// The slot store and the states being applied, on their own and as the
// processor uses them.
namespace
{
TEST(SlotStoreTest, SlotsAreClampedAndKeysNeverBlank)
{
    SlotStore store;
    EXPECT_EQ(store.getActiveSlot(), 0);
    // Slot numbers are clamped to 0 and 1 instead of refused, so 7 selects slot 1 here; below, -3
    // means slot 0 and 9 means slot 1.
    store.setActiveSlot(7);
    EXPECT_EQ(store.getActiveSlot(), 1);
    EXPECT_FALSE(store.isStateA.load());

    store.setPresetName(-3, "  User/Warm  ");
    store.setPresetName(5, " \t ");
    EXPECT_EQ(store.getPresetName(0), "User/Warm");
    EXPECT_EQ(store.getPresetName(1), "Factory/Default");

    juce::MemoryBlock blob("abc", 3);
    store.setBlob(9, blob);
    EXPECT_EQ(store.getBlob(1), blob);
    EXPECT_TRUE(store.hasEmptyBlob());
    // Fills slot 0 alone, as slot 1 already holds "abc" and must keep it.
    EXPECT_TRUE(store.fillEmptyBlobs(juce::MemoryBlock("xy", 2)));
    EXPECT_EQ(store.getBlob(0).getSize(), 2u);
    EXPECT_EQ(store.getBlob(1), blob);
    EXPECT_FALSE(store.hasEmptyBlob());

    // Parameter indices are not clamped like slots: one outside the tracked range reads as 0.
    EXPECT_EQ(store.getBaselineValue(0, -1), 0.0f);
    EXPECT_EQ(store.getBaselineValue(0, SlotStore::numTracked), 0.0f);
    store.setBaselineValue(1, 12, 0.25f);
    EXPECT_EQ(store.slotBaselines[1][12].load(), 0.25f);
}

TEST(SlotStoreTest, DirtyBitsAndFlagsReportWhatChanged)
{
    SlotStore store;
    // The return value is the slot's whole mask after the update, not the single bit: 8, then 8 |
    // 32 = 40, then 32 once bit 3 is cleared.
    EXPECT_EQ(store.updateDirtyBit(0, 3, true), 1u << 3);
    EXPECT_EQ(store.updateDirtyBit(0, 5, true), (1u << 3) | (1u << 5));
    EXPECT_EQ(store.updateDirtyBit(0, 3, false), 1u << 5);
    EXPECT_EQ(store.getDirtyBits(1), 0u);

    // Returns whether the flag changed, so publishing the same value twice gives true and then
    // false.
    EXPECT_TRUE(store.publishDirty(0, true));
    EXPECT_FALSE(store.publishDirty(0, true));
    EXPECT_TRUE(store.slotDirty[0].load());
    EXPECT_TRUE(store.publishDirty(0, false));
}

using ProcessorStateApplyTest = SlotFixture;

TEST_F(ProcessorStateApplyTest, APresetLoadDuringAnotherApplyLeavesItRunning)
{
    // An apply held open (as a slot switch on another thread would be) while
    // a preset load runs its own: once the load ends, audio must still pass
    // through untouched and notifications still leave the dirty bits alone.
    set("vyrAmount", 1.0f);
    prepare(48000.0, 64);
    access.setStateLoadInProgress(true);
    auto& store = *processor->getPresetManager();
    ASSERT_TRUE(store.loadPresetFile(store.resolvePresetFile("Factory/Rat Parade")));
    EXPECT_TRUE(access.stateLoad().stateLoadInProgress());

    auto input = noise(2, 64, 60, 0.5f);
    // Processing works in place, hence the copy to compare with.
    auto output = input;
    process(output);
    EXPECT_TRUE(bitIdentical(input, output));

    access.setStateLoadInProgress(false);
    EXPECT_FALSE(access.stateLoad().stateLoadInProgress());
    // The first call left output equal to input, so this one starts from the same signal.
    process(output);
    EXPECT_FALSE(bitIdentical(input, output));
}

TEST_F(ProcessorStateApplyTest, TheEditorsGettersReadTheStoreAndTheMeters)
{
    prepare(48000.0, 64);
    // Works only after the preparation above, which seeds the empty slot B.
    processor->switchToSlotB();
    auto& slots = access.slots();
    EXPECT_FALSE(slots.isStateA.load());
    EXPECT_FALSE(processor->isSlotAActive());

    slots.setBaselineValue(1, 3, 0.25f);
    // The two slots get opposite flags, so a getter that mixed them up would fail.
    slots.publishDirty(0, true);
    slots.setHasBaseline(0, false);
    slots.setHasBaseline(1, true);
    EXPECT_EQ(processor->getSlotBaselineValue(1, 3), slots.slotBaselines[1][3].load());
    EXPECT_TRUE(processor->isSlotDirty(0));
    EXPECT_FALSE(processor->slotHasBaselineValues(0));
    EXPECT_TRUE(processor->slotHasBaselineValues(1));

    auto loud = noise(2, 64, 61);
    process(loud);
    EXPECT_EQ(access.meters().inputMeterDisplay.load(), processor->getInputMeterDisplay());
    EXPECT_EQ(access.meters().outputMeterDisplay.load(), processor->getOutputMeterDisplay());
    EXPECT_GT(processor->getOutputMeterDisplay(), 0.0f);
    EXPECT_TRUE(processor->isPlayHeadActive());
}
} // namespace

/*
 * Checks when a changed parameter marks the active slot as dirty and when listeners are told. A
 * change is compared with the slot's baseline after rounding. tick() then compares again and sends
 * the pending message, so changes held back by an apply or a guard are still found. The last test
 * covers the comparison of deadlines on a 32-bit counter.
 */
#include "processor/state/ParameterCompare.h"
#include "support/SlotFixture.h"

namespace
{
class ChangeTrackingTest : public SlotFixture
{
protected:
    // The order matters: the baseline is taken from the fresh state, the tick uses up whatever
    // that raised, and only then is the count reset. Otherwise a test could count a message from
    // the setup.
    void SetUp() override
    {
        SlotFixture::SetUp();
        processor->rebaselineSlot(0);
        tick();
        changeMessages = 0;
    }
};

TEST_F(ChangeTrackingTest, MovingAndMovingBackWithTheDisplayedPrecision)
{
    // The steps build on each other: a parameter is moved and put back before the next is tried. A
    // gain of 0.004 rounds to 0.00 and stays clean, while 0.02 does not. bypassOn remains at 1 for
    // the last two steps because it does not count as a change.
    const struct
    {
        const char* id;
        float moved;
        bool dirty;
    } steps[] = {
        {"inputGain", 0.004f, false},  {"inputGain", 0.02f, true},     {"inputGain", 0.0f, false},
        {"limiterButton", 2.0f, true}, {"limiterButton", 0.0f, false}, {"bypassOn", 1.0f, false},
        {"hpfHz", 200.0f, true},       {"hpfHz", 0.0f, false},
    };
    for (const auto& step : steps)
    {
        set(step.id, step.moved);
        // Checked right after the change and again after the tick, because the two comparisons
        // have to agree.
        EXPECT_EQ(processor->isSlotDirty(0), step.dirty) << step.id << " = " << step.moved;
        tick();
        EXPECT_EQ(processor->isSlotDirty(0), step.dirty) << "after the recheck";
    }
}

TEST_F(ChangeTrackingTest, FrequencyComparesToTheHundredth)
{
    const auto& range = parameter("vyrFreq").getNormalisableRange();
    // parameterValuesEqual takes normalised values, so frequencies in hertz go through the
    // parameter's own range first.
    const auto equal = [&](float a, float b)
    {
        return parameterValuesEqual(processor->parameters, "vyrFreq", range.convertTo0to1(a),
                                    range.convertTo0to1(b));
    };
    EXPECT_TRUE(equal(1000.0f, 1000.004f));
    EXPECT_FALSE(equal(1000.0f, 1000.02f));
    // Without a known parameter the normalised values are compared directly, with a small
    // tolerance: 0.0000005 apart is equal, 0.0001 is not.
    EXPECT_TRUE(parameterValuesEqual(processor->parameters, "unknown", 0.5f, 0.5000005f));
    EXPECT_FALSE(parameterValuesEqual(processor->parameters, "unknown", 0.5f, 0.5001f));
}

TEST(ParameterCompare, OffPositionsAndQuantisation)
{
    // Positions in the off zone count as one value: 0 and 9.4 for hpfHz, and for lpfHz the top
    // end, where 20000.6 is in and 20000.4 is not.
    EXPECT_EQ(quantiseForCompare("hpfHz", 0.0), quantiseForCompare("hpfHz", 9.4));
    EXPECT_EQ(quantiseForCompare("lpfHz", 20001.0), quantiseForCompare("lpfHz", 20000.6));
    EXPECT_NE(quantiseForCompare("lpfHz", 20001.0), quantiseForCompare("lpfHz", 20000.4));
    // Whole numbers, with halves going to the even neighbour: 12.5 gives 12, where rounding up
    // would give 13.
    EXPECT_EQ(quantiseForCompare("globalMix", 12.5), 12.0);
    EXPECT_EQ(quantiseForCompare("globalMix", 13.5), 14.0);
    EXPECT_EQ(quantiseForCompare("vyrFreq", 1000.004), 1000.0);
    EXPECT_EQ(quantiseForCompare("inputGain", -3.456), -3.46);
}

TEST_F(ChangeTrackingTest, NotificationsDuringAnApplyOnlyQueueARecheck)
{
    prepare(48000.0, 64);
    access.setStateLoadInProgress(true);
    set("vyrDriveDb", 30.0f);
    EXPECT_FALSE(processor->isSlotDirty(0));
    // The change is not charged to the slot but is remembered, so the tick after the apply finds
    // it.
    EXPECT_TRUE(access.recheckPending());
    access.setStateLoadInProgress(false);
    tick();
    EXPECT_TRUE(processor->isSlotDirty(0));

    // Applying a blob is echo-suppressed; the applied values then count
    // against the baseline at the recheck.
    processor->rebaselineSlot(0);
    juce::MemoryBlock blob;
    processor->getSlotStateBlob(1, blob);
    ASSERT_TRUE(processor->applyStateBlob(blob));
    EXPECT_EQ(access.slots().getDirtyBits(0), 0u);
    tick();
    EXPECT_TRUE(processor->isSlotDirty(0));
}

TEST_F(ChangeTrackingTest, NoBaselineMarksNothing)
{
    EXPECT_FALSE(processor->slotHasBaselineValues(1));
    processor->switchToSlotB(); // empty: stays on A
    processor->setSlotMetadata(0, "Factory/Default", false, false, {});
    set("vyrDriveDb", 3.0f);
    tick();
    EXPECT_FALSE(processor->isSlotDirty(0));
    EXPECT_EQ(access.slots().getDirtyBits(0), 0u);
}

TEST_F(ChangeTrackingTest, RebaselineCleansAndClosesTheGuard)
{
    set("vyrAmount", 0.1f);
    EXPECT_TRUE(processor->isSlotDirty(0));
    processor->rebaselineSlot(0);
    EXPECT_FALSE(processor->isSlotDirty(0));
    // Zero stands for no open guard.
    EXPECT_EQ(access.dirtyGuardUntil(), 0u);
    EXPECT_FALSE(access.changeTracking().isDirtyGuardActive());

    access.changeTracking().openDirtyGuard();
    EXPECT_TRUE(access.changeTracking().isDirtyGuardActive());
    set("vyrAmount", 0.9f);
    EXPECT_FALSE(processor->isSlotDirty(0)); // ignored inside the guard
    // The change to 0.9 was not lost: the recheck compares current values with the baseline and
    // does not depend on the ignored notification.
    access.changeTracking().clearDirtyGuard();
    tick(); // ...but rechecked
    EXPECT_TRUE(processor->isSlotDirty(0));
}

TEST_F(ChangeTrackingTest, ManyChangesCoalesceIntoOneRecheckAndOneMessage)
{
    // Fifty changes, from 1000 to 1490, raise the poller once and lead to one message.
    for (int i = 0; i < 50; ++i)
        set("vyrFreq", 1000.0f + static_cast<float>(i * 10));
    EXPECT_TRUE(access.pollerRaised());
    tick();
    EXPECT_EQ(changeMessages, 1);
    EXPECT_FALSE(access.pollerRaised());
    tick();
    EXPECT_EQ(changeMessages, 1);

    // Without a listener the pending change is consumed without a message.
    processor->removeChangeListener(this);
    set("vyrFreq", 1000.0f);
    tick();
    processor->addChangeListener(this);
    // The listener is back, so a message that had been kept would arrive now and raise the count
    // to 2.
    processor->dispatchPendingMessages();
    EXPECT_EQ(changeMessages, 1);
    EXPECT_FALSE(access.pendingChanges().isChangePending());
}

TEST_F(ChangeTrackingTest, ReleasingResourcesDropsAPendingNotification)
{
    prepare(44100.0, 64);
    set("vyrFreq", 3000.0f);
    // Drops the notification, not the value: the tick below has nothing left to send.
    processor->releaseResources();
    EXPECT_FALSE(access.pollerRaised());
    EXPECT_FALSE(access.pendingChanges().isChangePending());
    tick();
    EXPECT_EQ(changeMessages, 0);
}
} // namespace

#include "processor/state/WrappingDeadline.h"

namespace
{
TEST(WrappingDeadline, ComparesAcrossTheCounterWrap)
{
    const std::uint32_t nearWrap = 0xffffff00u;
    EXPECT_TRUE(isDeadlineAfter(nearWrap + 200u, nearWrap)); // deadline wrapped past 0
    EXPECT_FALSE(isDeadlineAfter(nearWrap + 200u, nearWrap + 201u));
    // The deadline is 0x100 ahead. Comparing both as signed numbers would still work here, but the
    // distance is what counts, not the size of either value.
    EXPECT_TRUE(isDeadlineAfter(0x80000100u, 0x80000000u)); // beyond 2^31
    EXPECT_FALSE(isDeadlineAfter(0x80000000u, 0x80000000u));
    // 5 minus 10 wraps to 0xfffffffb, which has to be read as five behind, not as far ahead.
    EXPECT_FALSE(isDeadlineAfter(5u, 10u));
}
} // namespace

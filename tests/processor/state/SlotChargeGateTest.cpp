/*
 * Checks the gate that decides whether a finding made from a comparison may still be recorded. A
 * caller takes a ticket before comparing and hands it back with the recording callback, which runs
 * only if no Change was alive or began in between. The second test covers the opposite order,
 * where a Change has to wait for a callback already running.
 */
#include "processor/state/SlotChargeGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// What a parameter notification may record around a slot switch or restore.
namespace
{
TEST(SlotChargeGateTest, AFindingIsRecordedOnlyWhenNoChangeTouchedItsComparison)
{
    SlotChargeGate gate;
    int recorded = 0;
    const auto record = [&]
    {
        ++recorded;
    };

    const auto untouched = gate.takeTicket();
    EXPECT_TRUE(untouched.open);
    EXPECT_TRUE(gate.recordIf(untouched, record));

    const auto before = gate.takeTicket();
    {
        const SlotChargeGate::Change change(gate);
        const auto during = gate.takeTicket();
        EXPECT_FALSE(during.open);
        EXPECT_FALSE(gate.recordIf(during, record));
        EXPECT_FALSE(gate.recordIf(before, record));
        {
            // Nested changes keep it closed until the outer one ends.
            const SlotChargeGate::Change inner(gate);
        }
        EXPECT_FALSE(gate.takeTicket().open);
    }
    // Over, but the comparison it overlapped still counts as touched.
    EXPECT_FALSE(gate.recordIf(before, record));
    const auto after = gate.takeTicket();
    EXPECT_TRUE(after.open);
    EXPECT_TRUE(gate.recordIf(after, record));
    // Only the first and the last ticket recorded; the three refused calls did not run the
    // callback.
    EXPECT_EQ(recorded, 2);
}

TEST(SlotChargeGateTest, AChangeBeginsOnlyOnceARecordUnderWayHasFinished)
{
    SlotChargeGate gate;
    std::atomic<bool> recording{false}, release{false}, changed{false};
    std::thread notification(
        [&]
        {
            gate.recordIf(gate.takeTicket(),
                          [&]
                          {
                              recording.store(true);
                              while (!release.load())
                                  std::this_thread::yield();
                          });
        });
    // Makes sure the callback is running before the change thread starts.
    while (!recording.load())
        std::this_thread::yield();

    std::thread change(
        [&]
        {
            const SlotChargeGate::Change changing(gate);
            changed.store(true);
        });
    // Gives the change thread time to reach the constructor, where it should block.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(changed.load());
    release.store(true);
    notification.join();
    change.join();
    EXPECT_TRUE(changed.load());
}
} // namespace

#include "processor/state/SlotOperationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The guard every slot operation, host save and restore and preset load runs
// under, on its own.
namespace
{
TEST(SlotOperationGuardTest, NestedAppliesEndOnlyWithTheOutermost)
{
    SlotOperationGuard guard;
    EXPECT_FALSE(guard.stateLoadInProgress());
    {
        const SlotOperationGuard::ApplyScope first(guard);
        {
            const SlotOperationGuard::ApplyScope second(guard);
            EXPECT_TRUE(guard.stateLoadInProgress());
        }
        // The inner apply ending must not end the outer one.
        EXPECT_TRUE(guard.stateLoadInProgress());
    }
    EXPECT_FALSE(guard.stateLoadInProgress());
}

TEST(SlotOperationGuardTest, AnApplyShutsOutOtherThreadsUntilItEnds)
{
    SlotOperationGuard guard;
    std::atomic<bool> entered{false};
    std::atomic<bool> sawApplying{false};
    bool tryHeld = true;
    std::thread waiting;
    {
        const SlotOperationGuard::ApplyScope applying(guard);
        std::thread([&] { tryHeld = SlotOperationGuard::TryScope(guard).isHeld(); }).join();
        EXPECT_FALSE(tryHeld);

        waiting = std::thread(
            [&]
            {
                sawApplying = guard.stateLoadInProgress();
                const SlotOperationGuard::Scope serialised(guard);
                entered = true;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(entered.load());
        // The holder's own thread goes on into nested scopes.
        EXPECT_TRUE(SlotOperationGuard::TryScope(guard).isHeld());
    }
    waiting.join();
    EXPECT_TRUE(entered.load());
    EXPECT_TRUE(sawApplying.load());
    EXPECT_FALSE(guard.stateLoadInProgress());
}

TEST(SlotOperationGuardTest, AChangeOfTheActiveSlotVoidsTicketsTakenBeforeIt)
{
    SlotOperationGuard guard;
    auto& gate = guard.chargeGate();
    const auto before = gate.takeTicket();
    {
        const SlotOperationGuard::ActiveSlotChange changing(guard);
        EXPECT_FALSE(gate.takeTicket().open);
    }
    int recorded = 0;
    EXPECT_FALSE(gate.recordIf(before, [&] { ++recorded; }));
    EXPECT_TRUE(gate.recordIf(gate.takeTicket(), [&] { ++recorded; }));
    EXPECT_EQ(recorded, 1);

    // A plain scope changes no slot and leaves tickets open.
    const auto ticket = gate.takeTicket();
    {
        const SlotOperationGuard::Scope serialised(guard);
        EXPECT_TRUE(gate.takeTicket().open);
    }
    EXPECT_TRUE(gate.recordIf(ticket, [&] { ++recorded; }));
}
} // namespace

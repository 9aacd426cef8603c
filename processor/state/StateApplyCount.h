#pragma once

#include <atomic>

// Counts the states being applied: slot switches and blob applies, host
// restores and preset loads. While any is under way, block processing passes
// the input through and parameter notifications leave the dirty bits alone.
// A count, not a flag: two applies that overlap on different threads must
// not end each other's.
class StateApplyCount
{
public:
    // One apply, from construction to destruction, whatever way it leaves.
    class Scope
    {
    public:
        explicit Scope(StateApplyCount& owner) noexcept : count(owner)
        {
            count.applies.fetch_add(1, std::memory_order_acq_rel);
        }
        ~Scope() { count.applies.fetch_sub(1, std::memory_order_acq_rel); }

        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StateApplyCount& count;
    };

    bool isApplying() const noexcept { return applies.load(std::memory_order_acquire) > 0; }

private:
    std::atomic<int> applies{0};
};

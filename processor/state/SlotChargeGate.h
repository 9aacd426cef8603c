#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Lets a parameter notification, on any thread, charge what it found to the
// slot that was active for the whole of its comparison. A switch or a host
// restore changes the active slot and the live values under it, so it holds a
// Change for its run; a notification takes a ticket before it reads the
// active slot and records its finding only while the ticket still holds.
// Notifications never wait. A change waits only for the recordings that had
// passed their check before it began: a few atomic operations each.
class SlotChargeGate
{
public:
    class Change
    {
    public:
        explicit Change(SlotChargeGate& owner) noexcept : gate(owner)
        {
            gate.changes.fetch_add(1);
            gate.generation.fetch_add(1);
            while (gate.recording.load() != 0)
                std::this_thread::yield();
        }
        ~Change()
        {
            gate.generation.fetch_add(1);
            gate.changes.fetch_sub(1);
        }

        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        SlotChargeGate& gate;
    };

    struct Ticket
    {
        std::uint32_t generation = 0;
        bool open = false;
    };

    // Closed while a change is under way.
    Ticket takeTicket() const noexcept
    {
        const auto taken = generation.load();
        return {taken, changes.load() == 0};
    }

    // Runs record, which must be short and must not wait, unless a change
    // began since the ticket was taken; true when it ran.
    template <typename Record>
    bool recordIf(const Ticket& ticket, Record&& record) noexcept
    {
        if (!ticket.open)
            return false;
        // Announced before the check, so a change that begins after the
        // check waits for the record to finish.
        recording.fetch_add(1);
        const bool held = generation.load() == ticket.generation;
        if (held)
            record();
        recording.fetch_sub(1);
        return held;
    }

private:
    // The default, sequentially consistent order throughout: each side
    // announces itself before it looks for the other.
    std::atomic<std::uint32_t> generation{0};
    std::atomic<int> changes{0};
    std::atomic<int> recording{0};
};

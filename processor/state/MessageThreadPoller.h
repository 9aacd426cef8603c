#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace halvex::rt
{
// Turns a flag that any thread may raise (the audio thread included) into a
// call on the message thread, without posting a message from that thread.
class MessageThreadPoller : public juce::Timer
{
public:
    explicit MessageThreadPoller(std::function<void()> functionToCall);
    ~MessageThreadPoller() override;

    void raise() noexcept { flag.store(true, std::memory_order_release); }
    void clear() noexcept { flag.store(false, std::memory_order_release); }
    bool isRaised() const noexcept { return flag.load(std::memory_order_acquire); }

    void timerCallback() override;

private:
    std::function<void()> function;
    std::atomic<bool> flag{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MessageThreadPoller)
};
} // namespace halvex::rt

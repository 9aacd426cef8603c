#include "RealtimeGuard.h"
#include "support/AudioFixture.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace
{
using realtime_guard::RealtimeScope;

volatile void* sink = nullptr;
// Called through pointers so the compiler cannot drop the pair.
void* (*volatile mallocFunction)(size_t) = std::malloc;
void (*volatile freeFunction)(void*) = std::free;

TEST(RealtimeGuard, CatchesAllocationsAndLocksInsideTheScope)
{
    std::mutex mutex;
    int allocations = 0, locks = 0;
    {
        RealtimeScope scope;
        sink = ::operator new(16);
        ::operator delete(const_cast<void*>(sink));
        sink = mallocFunction(8);
        freeFunction(const_cast<void*>(sink));
        mutex.lock();
        mutex.unlock();
        const auto v = scope.violations();
        allocations = v.allocations;
        locks = v.locks;
    }
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(locks, 1);

    RealtimeScope quiet;
    EXPECT_EQ(quiet.violations().allocations, 0);
}

class RealtimeSafetyTest : public AudioFixture
{
protected:
    // Processes blocks inside a scope and fails on any allocation or lock.
    void expectRealtimeSafe(juce::AudioBuffer<float>& buffer, const char* what)
    {
        realtime_guard::Violations v;
        {
            RealtimeScope scope;
            juce::MidiBuffer midi;
            processor->processBlock(buffer, midi);
            v = scope.violations();
        }
        EXPECT_EQ(v.allocations, 0) << what << ": first was " << v.first;
        EXPECT_EQ(v.frees, 0) << what << ": first was " << v.first;
        EXPECT_EQ(v.locks, 0) << what << ": first was " << v.first;
    }
};

TEST_F(RealtimeSafetyTest, BlockPathAndPerSamplePathStayAllocationAndLockFree)
{
    for (int channels : {2, 1})
    {
        set("limiterButton", 1.0f);
        set("hpfHz", 80.0f);
        set("lpfHz", 9000.0f);
        set("msDelayForPhase", 1.5f);
        prepare(48000.0, 256, channels);
        auto buffer = noise(channels, 256, 40);

        // Settle, then static blocks take the block-wise path.
        for (int i = 0; i < 20; ++i)
            process(buffer);
        ASSERT_FALSE(access.anySmootherRamps(channels == 2));
        expectRealtimeSafe(buffer, "block-wise");

        // New targets: the per-sample path with every ramp and coefficient update.
        const char* moved[] = {"inputGain",       "outputGain",  "vyrDriveDb",   "vyrFreq",
                               "vyrAmount",       "hpfHz",       "lpfHz",        "globalMix",
                               "msDelayForPhase", "wetPolarity", "filterButton", "channelMode",
                               "limiterButton",   "bypassOn"};
        for (int round = 0; round < 6; ++round)
        {
            for (auto* id : moved)
            {
                auto& p = parameter(id);
                p.setValueNotifyingHost(round % 2 == 0 ? 0.8f : 0.3f);
            }
            ASSERT_NO_FATAL_FAILURE(expectRealtimeSafe(buffer, "per-sample"));
            ASSERT_TRUE(access.anySmootherRamps(channels == 2));
        }
    }
}

TEST_F(RealtimeSafetyTest, SubBlockSplittingAndStateLoadsStayAllocationAndLockFree)
{
    prepare(44100.0, 64);
    auto longBlock = noise(2, 160, 41);
    expectRealtimeSafe(longBlock, "2.5x the prepared size");

    access.setStateLoadInProgress(true);
    auto loading = noise(2, 64, 42);
    expectRealtimeSafe(loading, "state load pass-through");
    access.setStateLoadInProgress(false);
}

TEST_F(RealtimeSafetyTest, ParametersMovedFromAnotherThreadWhileAudioRuns)
{
    prepare(48000.0, 128);
    std::atomic<bool> running{true};
    std::thread automation(
        [&]
        {
            int step = 0;
            while (running.load())
            {
                for (auto* p : processor->getParameters())
                    p->setValueNotifyingHost(
                        static_cast<float>((step * 7 + p->getParameterIndex()) % 11) / 10.0f);
                ++step;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    auto buffer = noise(2, 128, 43);
    for (int i = 0; i < 400; ++i)
        expectRealtimeSafe(buffer, "concurrent automation");
    running = false;
    automation.join();
}

TEST_F(RealtimeSafetyTest, DenormalsAreFlushedInsideTheChain)
{
    // An impulse through every filter and the delay line, then silence: the
    // tails decay through the subnormal range, which must come out as zero.
    set("vyrAmount", 1.0f);
    set("hpfHz", 30.0f);
    set("lpfHz", 300.0f);
    set("msDelayForPhase", 3.0f);
    prepare(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    buffer.setSample(0, 0, 1.0f);
    buffer.setSample(1, 0, -1.0f);
    process(buffer);
    for (int block = 0; block < 48000 * 8 / 512; ++block)
    {
        buffer.clear();
        process(buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NE(std::fpclassify(buffer.getSample(ch, i)), FP_SUBNORMAL)
                    << "block " << block << " sample " << i;
    }
    EXPECT_EQ(buffer.getMagnitude(0, 512), 0.0f);
}
} // namespace

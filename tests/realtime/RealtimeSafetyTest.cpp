#include "RealtimeGuard.h"
#include "support/AudioFixture.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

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

// Host automation reaches our parameter listener on the audio thread; the
// listener itself (dirty bits, flags, the poller's flag) must stay free of
// allocations and locks, with a baseline to compare against and without.
TEST_F(RealtimeSafetyTest, OurParameterListenerOnTheAudioThread)
{
    prepare(48000.0, 128);
    std::vector<std::pair<juce::RangedAudioParameter*, juce::String>> tracked;
    for (auto* p : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
            tracked.emplace_back(ranged, ranged->paramID);

    for (bool withBaseline : {true, false})
    {
        if (withBaseline)
            processor->rebaselineSlot(0);
        else
            processor->setSlotMetadata(0, "Factory/Default", false, false, {});
        for (int round = 0; round < 4; ++round)
        {
            // The value moves as a host's automation moves it, outside the
            // framework's notification; then the listener runs in the scope.
            for (auto& [parameter, identifier] : tracked)
                parameter->setValue(round % 2 == 0 ? 0.9f : 0.1f);
            realtime_guard::Violations v;
            {
                RealtimeScope scope;
                for (auto& [parameter, identifier] : tracked)
                    processor->parameterChanged(identifier, parameter->getValue());
                v = scope.violations();
            }
            EXPECT_EQ(v.allocations + v.frees, 0) << "first was " << v.first;
            EXPECT_EQ(v.locks, 0) << "first was " << v.first;
        }
    }
    EXPECT_TRUE(processor->isSlotDirty(0) || !processor->slotHasBaselineValues(0));
}

// The framework's own delivery of a host change (value, then its listener
// list under the parameter's lock, then the tree's adapter and our listener)
// is not ours to change: this measures what it costs on the audio thread.
TEST_F(RealtimeSafetyTest, FrameworkDeliveryOfAHostChangeIsMeasured)
{
    prepare(48000.0, 128);
    auto& drive = parameter("vyrDriveDb");
    realtime_guard::Violations first;
    {
        RealtimeScope scope;
        drive.setValueNotifyingHost(0.25f);
        first = scope.violations();
    }
    std::printf("framework delivery, first change on this thread: %d locks, %d allocations "
                "(%s)\n",
                first.locks, first.allocations, first.first.c_str());

    realtime_guard::Violations v;
    constexpr int changes = 1000;
    const auto start = juce::Time::getHighResolutionTicks();
    {
        RealtimeScope scope;
        for (int i = 0; i < changes; ++i)
            drive.setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
        v = scope.violations();
    }
    const auto seconds =
        juce::Time::highResolutionTicksToSeconds(juce::Time::getHighResolutionTicks() - start);
    std::printf("framework delivery of a host change: %.2f locks, %.2f allocations, %.0f ns "
                "per change\n",
                static_cast<double>(v.locks) / changes,
                static_cast<double>(v.allocations) / changes, seconds * 1e9 / changes);
    RecordProperty("locksPerChange", v.locks / changes);
    RecordProperty("allocationsPerChange", v.allocations / changes);
    // The locks are the framework's; allocating on every change would be a
    // new fault.
    EXPECT_EQ(v.allocations, 0) << "first was " << v.first;
}

TEST_F(RealtimeSafetyTest, ChainAndMetersOnTheirOwnStayAllocationAndLockFree)
{
    // The parts the audio thread runs, called directly, without a processor
    // around them: the chain on every path, the meters' ballistics and idle
    // fall.
    SignalChain chain;
    ChainSettings settings;
    settings.limiterMode = 1;
    settings.hpfHz = 60.0f;
    chain.prepare(48000.0, 256, settings);
    LevelMeters meters;
    auto buffer = noise(2, 256, 44);

    for (int round = 0; round < 8; ++round)
    {
        settings.driveDb = round % 2 == 0 ? 30.0f : 6.0f;
        settings.channelMode = round % 3 == 0 ? 1 : 0;
        settings.filterPlacement = round % 2;
        settings.delayMs = 0.5f * static_cast<float>(round);

        realtime_guard::Violations v;
        {
            RealtimeScope scope;
            BlockPeaks peaks;
            chain.process(buffer, 48000.0, settings, peaks);
            SignalChain::passThrough(buffer, settings, peaks);
            meters.publishBlock(peaks.input, peaks.loudestOutput(true), 48000.0, 256);
            meters.decayWhenIdle();
            v = scope.violations();
        }
        ASSERT_EQ(v.allocations, 0) << round << ": first was " << v.first;
        ASSERT_EQ(v.frees, 0) << round << ": first was " << v.first;
        ASSERT_EQ(v.locks, 0) << round << ": first was " << v.first;
    }
    EXPECT_GT(meters.outputMeterDisplay.load(), 0.0f);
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

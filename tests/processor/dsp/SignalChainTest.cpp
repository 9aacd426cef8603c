/*
 * Exercises the whole signal chain through the processor and checks its samples, meters and
 * prepared state. Most tests set parameters, prepare, process blocks in place, and compare the
 * result with an untouched copy of the input or with a second processor on the same audio. The
 * order matters: a parameter set before prepare starts at its value, while one set afterwards
 * ramps there, so tests that need a settled state first run enough audio to finish the ramps.
 * Bit-exact comparison is used where two paths must do the same arithmetic, tolerances where
 * states only converge.
 */
#include "processor/dsp/OutputLimiter.h"
#include "support/AudioFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
using S = VyrAudioProcessorTestAccess::Smoother;

class SignalChainTest : public AudioFixture
{
};

// Noise goes through 16 blocks per layout and must return unchanged to the last bit, so neutral
// stages may not even round. The copy is needed because processing overwrites its buffer.
TEST_F(SignalChainTest, NeutralSettingsPassTheInputBitForBit)
{
    for (int channels : {1, 2})
    {
        setIdentitySettings();
        prepare(44100.0, 256, channels);
        auto input = noise(channels, 4096, 7);
        auto output = input;
        processInBlocks(output, 256);
        EXPECT_TRUE(bitIdentical(input, output)) << channels << " channels";
    }
}

TEST_F(SignalChainTest, BypassAndZeroMixGiveTheInputOnceTheFadeEnds)
{
    prepare(44100.0, 128);
    auto warm = noise(2, 4096, 3);
    processInBlocks(warm, 128);

    set("bypassOn", 1.0f);
    // 44100 / 50 is the 882-sample fade, and the extra 256 samples leave room to see the exact
    // input after it. At 1138 samples the run also ends in a short block of 114.
    auto input = noise(2, 44100 / 50 + 256, 4);
    auto output = input;
    processInBlocks(output, 128);
    // 20 ms at 44.1 kHz is 881 samples; the sample after the fade is exact.
    EXPECT_TRUE(bitIdentical(input, output, 882));
    // The fade itself must differ from the input; otherwise the check above would pass on a chain
    // that did nothing.
    EXPECT_FALSE(bitIdentical(input, output, 0));

    set("bypassOn", 0.0f);
    set("globalMix", 0.0f);
    // The old warm buffer serves only to pass time: its 4096 samples outlast the 20 ms ramps of
    // mix and bypass, so the next noise meets a settled zero mix.
    processInBlocks(warm, 128);
    auto mixInput = noise(2, 2048, 5);
    auto mixOutput = mixInput;
    processInBlocks(mixOutput, 128);
    EXPECT_TRUE(bitIdentical(mixInput, mixOutput));
}

// While the wet path is faded out by the bypass it keeps running exactly as
// before, so releasing the bypass brings back the steady level, not a burst
// of the drive-boosted signal held in its filters and delay line.
TEST_F(SignalChainTest, ReleasingBypassReturnsToTheSteadyLevel)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    // The phase is passed by reference and carries on from buffer to buffer. A restart at zero
    // would put a click into the sine, and the filters' answer to it would disturb the peaks being
    // compared.
    const auto sine = [](double frequency, int samples, int& phase)
    {
        juce::AudioBuffer<float> buffer(2, samples);
        for (int i = 0; i < samples; ++i, ++phase)
        {
            const auto v = static_cast<float>(
                0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * phase / rate));
            buffer.setSample(0, i, v);
            buffer.setSample(1, i, v);
        }
        return buffer;
    };
    const auto peakOf = [](const juce::AudioBuffer<float>& b)
    {
        return std::max(b.getMagnitude(0, 0, b.getNumSamples()),
                        b.getMagnitude(1, 0, b.getNumSamples()));
    };

    for (const double frequency : {1000.0, 220.0, 3000.0})
        for (const float delayMs : {0.0f, 1.0f, 3.0f, 6.0f})
        {
            set("vyrDriveDb", 36.0f);
            set("vyrAmount", 1.0f);
            set("limiterButton", 0.0f);
            set("msDelayForPhase", delayMs);
            set("bypassOn", 0.0f);
            // Preparing after the settings puts each combination of frequency and delay on fresh
            // state, with no ramp left from the one before.
            prepare(rate, block);

            int phase = 0;
            auto settle = sine(frequency, 14400, phase); // 300 ms
            processInBlocks(settle, block);
            auto before = sine(frequency, 4800, phase); // the 100 ms before the bypass
            processInBlocks(before, block);

            set("bypassOn", 1.0f);
            // 200 ms is far longer than the 20 ms fade and the longest delay of 6 ms, so the wet
            // path is fully faded out and whatever it held before the bypass has long passed
            // through the delay.
            auto bypassed = sine(frequency, 9600, phase); // 200 ms
            processInBlocks(bypassed, block);

            set("bypassOn", 0.0f);
            auto after = sine(frequency, 4800, phase); // the 100 ms after the release
            processInBlocks(after, block);

            const float steady = peakOf(before);
            const float released = peakOf(after);
            // The ratio is judged in dB, so a burst and a dip count alike: 0.5 dB allows a peak
            // about 6% above or 6% below the steady one.
            const auto differenceDb = juce::Decibels::gainToDecibels(released / steady);
            EXPECT_LT(std::abs(differenceDb), 0.5f)
                << frequency << " Hz, " << delayMs << " ms: steady peak " << steady
                << ", after the release " << released;
        }
}

TEST_F(SignalChainTest, NonFiniteInputSamplesBecomeZero)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Runs one block of silence with three broken samples in it. The settings change after prepare
    // and therefore ramp; 4096 silent samples, about 85 ms, let those ramps end before the broken
    // samples arrive. Each output sample must be finite, since a NaN that entered a filter would
    // stay in its feedback and spoil everything after it.
    const auto runWith = [&](auto configure) -> juce::AudioBuffer<float>
    {
        prepare(48000.0, 64);
        configure();
        juce::AudioBuffer<float> settle(2, 4096);
        settle.clear();
        processInBlocks(settle, 64);

        juce::AudioBuffer<float> buffer(2, 64);
        buffer.clear();
        buffer.setSample(0, 10, nan);
        buffer.setSample(1, 11, inf);
        buffer.setSample(0, 12, -inf);
        process(buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                EXPECT_TRUE(std::isfinite(buffer.getSample(ch, i))) << ch << ":" << i;
        return buffer;
    };

    const auto bypassed = runWith([&] { set("bypassOn", 1.0f); });
    const auto zeroMix = runWith(
        [&]
        {
            set("bypassOn", 0.0f);
            set("globalMix", 0.0f);
        });
    // Bypass and zero mix hand the input straight to the output, so this shows that the dry signal
    // is cleaned as well, not just what enters the filters.
    for (const auto* buffer : {&bypassed, &zeroMix})
    {
        EXPECT_EQ(buffer->getSample(0, 10), 0.0f);
        EXPECT_EQ(buffer->getSample(1, 11), 0.0f);
        EXPECT_EQ(buffer->getSample(0, 12), 0.0f);
    }

    // During a state load the input takes a separate path past the processing, and that path has
    // to zero broken samples too.
    access.setStateLoadInProgress(true);
    juce::AudioBuffer<float> loading(2, 16);
    loading.clear();
    loading.setSample(0, 3, nan);
    loading.setSample(1, 4, -inf);
    process(loading);
    EXPECT_EQ(loading.getSample(0, 3), 0.0f);
    EXPECT_EQ(loading.getSample(1, 4), 0.0f);
    access.setStateLoadInProgress(false);

    // Processed normally, the dry path carries no NaN either.
    set("globalMix", 100.0f);
    // Nothing is configured here: bypass is already off from the zero-mix run, and the finite
    // check inside runWith is the whole test.
    runWith([] {});
}

// Without a valid preparation a block is overwritten with silence and leaves the meters alone.
// They read 0 before the first prepare, and after a release they keep the last reading instead of
// decaying.
TEST_F(SignalChainTest, UnpreparedOrReleasedProcessorOutputsSilenceWithoutMovingMeters)
{
    auto buffer = noise(2, 128, 9);
    process(buffer);
    EXPECT_EQ(buffer.getMagnitude(0, 128), 0.0f);
    EXPECT_EQ(processor->getInputMeterDisplay(), 0.0f);

    prepare(44100.0, 128);
    auto loud = noise(2, 128, 10);
    process(loud);
    const float meter = processor->getInputMeterDisplay();
    EXPECT_GT(meter, 0.0f);

    processor->releaseResources();
    auto after = noise(2, 128, 11);
    process(after);
    EXPECT_EQ(after.getMagnitude(0, 128), 0.0f);
    EXPECT_EQ(processor->getInputMeterDisplay(), meter);
}

TEST_F(SignalChainTest, LongBlocksSplitIntoPreparedSizes)
{
    // Two identical processors: one gets 160-sample blocks with a prepared
    // size of 64, the other the same audio as 64 + 64 + 32.
    TemporaryHome otherHome;
    // Declared after its temporary home, so it is destroyed first and the home still exists during
    // its destruction.
    VyrAudioProcessor other;
    VyrAudioProcessorTestAccess otherAccess(other);
    for (auto* p : {processor.get(), &other})
    {
        p->setPlayConfigDetails(2, 2, 48000.0, 64);
        auto& drive = *p->parameters.getParameter("vyrDriveDb");
        drive.setValueNotifyingHost(0.8f);
        p->prepareToPlay(48000.0, 64);
    }

    // Both copies start from the same noise and are processed in place, 20 blocks of 160 samples
    // each.
    auto signal = noise(2, 160 * 20, 12);
    auto split = signal;
    auto expected = signal;
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        // Parameters move between blocks so both paths are exercised.
        const float value = block % 3 == 0 ? 0.2f : 0.7f;
        processor->parameters.getParameter("vyrFreq")->setValueNotifyingHost(value);
        // The second processor gets the new value before the first of its three parts, so its ramp
        // starts at the same sample as in the whole block.
        other.parameters.getParameter("vyrFreq")->setValueNotifyingHost(value);

        // This buffer owns no samples: it points into split, so processing writes the result
        // straight back there. The parts below do the same with expected.
        juce::AudioBuffer<float> whole(split.getArrayOfWritePointers(), 2, block * 160, 160);
        processor->processBlock(whole, midi);
        for (auto [start, length] : {std::pair{0, 64}, std::pair{64, 64}, std::pair{128, 32}})
        {
            juce::AudioBuffer<float> part(expected.getArrayOfWritePointers(), 2,
                                          block * 160 + start, length);
            other.processBlock(part, midi);
        }
    }
    EXPECT_TRUE(bitIdentical(split, expected));
}

TEST_F(SignalChainTest, PreparingAgainRestartsFromTheSameState)
{
    set("hpfHz", 120.0f);
    set("limiterButton", 1.0f);
    set("msDelayForPhase", 2.5f);
    prepare(44100.0, 256);
    // An amplitude of 1.5 goes beyond full scale and gives the limiter work to do, so its state
    // has to be reset along with that of the filters and the delay line.
    auto first = noise(2, 8192, 13, 1.5f);
    auto second = first;
    processInBlocks(first, 256);
    // The second prepare has to clear everything the first pass left behind. Any remaining filter,
    // delay or limiter history would change the first samples of the second pass.
    prepare(44100.0, 256);
    processInBlocks(second, 256);
    EXPECT_TRUE(bitIdentical(first, second));
}

TEST_F(SignalChainTest, RampLengthsAndDelayBounds)
{
    struct Expected
    {
        double rate;
        int single20, double20, ramp23, hpfOn, polarity, maxDelay;
    };
    // A float 0.02 lies a hair below 20 ms, so at 44.1 kHz the ramp is cut down to 881 samples,
    // while the double gives 882. The other lengths are 23 ms (1014.3, cut to 1014), 40 ms and 50
    // ms. The delay bound is rounded up instead: 6 ms is 264.6 samples, hence 265.
    for (const auto& e : {Expected{44100.0, 881, 882, 1014, 1764, 2205, 265},
                          Expected{48000.0, 959, 960, 1104, 1920, 2400, 288}})
    {
        prepare(e.rate, 512);
        for (auto s : {S::driveDb, S::frequency, S::amount, S::inputGain, S::outputGain, S::mix,
                       S::bypassWet})
            EXPECT_EQ(access.rampLength(s), e.single20) << e.rate;
        for (auto s : {S::hpfCutoff, S::lpfCutoff, S::lpfOn, S::filterPlacement})
            EXPECT_EQ(access.rampLength(s), e.double20) << e.rate;
        for (auto s : {S::dualMono, S::limiterOn, S::releaseCoefficient, S::delay})
            EXPECT_EQ(access.rampLength(s), e.ramp23) << e.rate;
        EXPECT_EQ(access.rampLength(S::hpfOn), e.hpfOn) << e.rate;
        EXPECT_EQ(access.rampLength(S::polarity), e.polarity) << e.rate;
        EXPECT_EQ(access.maxPhaseDelaySamples(), e.maxDelay) << e.rate;
    }

    set("msDelayForPhase", 6.0f);
    prepare(48000.0, 512);
    // The longest delay setting, 6 ms, lands exactly on the bound of 288 samples, and preparing
    // after the change puts the smoother there at once.
    EXPECT_FLOAT_EQ(access.smoother(S::delay).getCurrentValue(), 288.0f);
}

TEST_F(SignalChainTest, PreparationSanitisesRateAndBlockSize)
{
    const struct
    {
        double requested;
        double used;
    } rates[] = {{std::numeric_limits<double>::quiet_NaN(), 44100.0},
                 {std::numeric_limits<double>::infinity(), 44100.0},
                 {7999.0, 44100.0},
                 {8000.0, 8000.0}};
    for (const auto& r : rates)
    {
        processor->prepareToPlay(r.requested, 256);
        // The delay bound reveals which rate was used: a fallback to 44100 gives 265 samples,
        // while keeping 7999 would give 48. The product stays in float on purpose of matching; in
        // double, 48000 * 0.006f lies just above 288 and would round up to 289.
        EXPECT_EQ(access.maxPhaseDelaySamples(),
                  static_cast<int>(std::ceil(static_cast<float>(r.used) * 0.006f)))
            << r.requested;
    }
    for (int block : {0, -5})
    {
        processor->prepareToPlay(48000.0, block);
        // Zero and negative block sizes fall back to 64, so there is always a usable piece length
        // for splitting blocks.
        EXPECT_EQ(access.preparedBlockSize(), 64);
    }
}

TEST_F(SignalChainTest, WetLowPassSitsBelowNyquist)
{
    // The cutoff is the lower of 20 kHz and 0.49 times the rate. At 44.1 kHz the second value is
    // 21609, so 20000 holds; at 32 kHz it is 15680 and at 8 kHz 3920.
    for (auto [rate, cutoff] :
         {std::pair{44100.0, 20000.0f}, std::pair{32000.0, 15680.0f}, std::pair{8000.0, 3920.0f}})
    {
        prepare(rate, 128);
        const auto expected = juce::dsp::IIR::Coefficients<float>::makeLowPass(rate, cutoff, 0.7f);
        const auto& actual = access.wetLowPassCoefficients();
        // Checked with ASSERT because the loop below indexes both arrays by the actual size.
        ASSERT_EQ(actual.coefficients.size(), expected->coefficients.size());
        for (int i = 0; i < actual.coefficients.size(); ++i)
            EXPECT_EQ(actual.coefficients[i], expected->coefficients[i]) << rate << " #" << i;
    }
}

TEST_F(SignalChainTest, DriveSetsBandPassQ)
{
    // Q grows by 0.025 per dB of drive from 0.25: 6 dB gives 0.25 + 0.15 = 0.4, and 30 dB gives
    // 0.25 + 0.75 = 1.
    for (auto [drive, q] : {std::pair{6.0f, 0.4f}, std::pair{18.0f, 0.7f}, std::pair{30.0f, 1.0f}})
    {
        set("vyrDriveDb", drive);
        prepare(48000.0, 128);
        auto buffer = noise(2, 128, 14);
        process(buffer);
        EXPECT_NEAR(access.bandPassQ(), q, 1e-6f) << drive;
        EXPECT_FLOAT_EQ(access.driveGain(), juce::Decibels::decibelsToGain(drive));
    }
}

TEST_F(SignalChainTest, DriveRampsInStepsOf32SamplesAndLandsExactly)
{
    set("vyrDriveDb", 6.0f);
    // One-sample blocks let the gain be read after every single sample. They also show that the
    // 32-sample grid carries on across block borders instead of restarting with each block.
    prepare(48000.0, 1);
    juce::AudioBuffer<float> one(2, 1);
    one.clear();
    process(one);

    set("vyrDriveDb", 30.0f);
    std::vector<float> gains;
    for (int i = 0; i < 1200; ++i)
    {
        one.clear();
        process(one);
        gains.push_back(access.driveGain());
    }
    // The gain changes on the first sample after the new target, then every
    // 32 samples, and once more where the 959-sample ramp ends.
    EXPECT_NE(gains[0], juce::Decibels::decibelsToGain(6.0f));
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(gains[static_cast<size_t>(i)], gains[0]) << i;
    EXPECT_NE(gains[32], gains[31]);
    // The grid steps fall on indices 0, 32 and so on up to 928, and the next would be 960. The
    // ramp's 959th sample is index 958, so the end needs its own update to land on the exact gain.
    EXPECT_NE(gains[958], gains[957]);
    EXPECT_EQ(gains[958], juce::Decibels::decibelsToGain(30.0f));
    EXPECT_EQ(gains.back(), juce::Decibels::decibelsToGain(30.0f));
}

TEST_F(SignalChainTest, LowestRateKeepsEveryFilterStable)
{
    set("hpfHz", 20000.0f);
    set("vyrFreq", 5000.0f);
    set("vyrDriveDb", 36.0f);
    // At 8 kHz Nyquist is 4 kHz, below both the 20 kHz high-pass and the 5 kHz band-pass setting.
    // Both must be pulled under it, or the filters could blow up.
    prepare(8000.0, 256);
    auto input = noise(2, 8000, 15);
    auto output = input;
    processInBlocks(output, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(output.getSample(ch, i))) << ch << ":" << i;
    // The band-pass limit is 0.49 * 8000 = 3920 Hz, with 1 Hz of tolerance.
    EXPECT_LT(access.bandPassFrequency(), 0.49f * 8000.0f + 1.0f);

    set("globalMix", 0.0f);
    // 2048 samples are 256 ms at this rate, enough for the mix to reach zero before the exact
    // comparison.
    auto settle = noise(2, 2048, 16);
    processInBlocks(settle, 256);
    auto dryInput = noise(2, 1024, 17);
    auto dryOutput = dryInput;
    processInBlocks(dryOutput, 256);
    EXPECT_TRUE(bitIdentical(dryInput, dryOutput));
}

TEST_F(SignalChainTest, DualMonoOnAMonoLayoutRunsTheMonoLimiter)
{
    // A mono bus has no second channel to split off: "Dual Mono" must sound
    // exactly like "Stereo" there, limiting included.
    TemporaryHome otherHome;
    VyrAudioProcessor linked;
    for (auto* p : {processor.get(), &linked})
    {
        auto& mode = *p->parameters.getParameter("channelMode");
        mode.setValueNotifyingHost(p == &linked ? 0.0f : 1.0f);
        auto& limiter = *p->parameters.getParameter("limiterButton");
        limiter.setValueNotifyingHost(limiter.convertTo0to1(2.0f));
        auto& gain = *p->parameters.getParameter("outputGain");
        // 12 dB of gain on noise of amplitude 0.9 drives the signal well over the ceiling. The
        // limiter must really work here, or the two modes would match without testing it.
        gain.setValueNotifyingHost(gain.convertTo0to1(12.0f));
        p->setPlayConfigDetails(1, 1, 48000.0, 128);
        p->prepareToPlay(48000.0, 128);
    }
    auto dual = noise(1, 128 * 40, 18, 0.9f);
    auto mono = dual;
    juce::MidiBuffer midi;
    for (int start = 0; start < dual.getNumSamples(); start += 128)
    {
        juce::AudioBuffer<float> a(dual.getArrayOfWritePointers(), 1, start, 128);
        juce::AudioBuffer<float> b(mono.getArrayOfWritePointers(), 1, start, 128);
        processor->processBlock(a, midi);
        linked.processBlock(b, midi);
    }
    EXPECT_TRUE(bitIdentical(dual, mono));
    EXPECT_LE(dual.getMagnitude(0, 0, dual.getNumSamples()), limiterCeilingGain);
}

// A host may send mono blocks between stereo ones on one preparation. The
// right channel sits them out: its filters and delay line go on from its last
// stereo block as if the mono blocks had never come, while the left channel
// runs through every block. Two processors show what each channel must hold:
// one given only the stereo blocks, one given every block in stereo.
TEST_F(SignalChainTest, MonoBlocksBetweenStereoOnesPauseTheRightChannel)
{
    constexpr double rate = 48000.0;
    // All three processors get the same settings before they are prepared, so none of them ramps.
    // A delay of 2.37 ms is 113.76 samples, which also covers a delay between whole samples.
    const auto configure = [](VyrAudioProcessor& p)
    {
        // The limiter off: nothing else ties one channel to the other.
        for (auto [id, value] :
             {std::pair{"vyrAmount", 1.0f}, std::pair{"vyrDriveDb", 24.0f},
              std::pair{"hpfHz", 150.0f}, std::pair{"lpfHz", 6000.0f},
              std::pair{"msDelayForPhase", 2.37f}, std::pair{"limiterButton", 0.0f}})
        {
            auto& parameter = *p.parameters.getParameter(id);
            parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
        }
        p.setPlayConfigDetails(2, 2, rate, 128);
        p.prepareToPlay(rate, 128);
    };
    TemporaryHome rightHome;
    VyrAudioProcessor stereoBlocksOnly;
    TemporaryHome leftHome;
    VyrAudioProcessor everyBlockInStereo;
    for (auto* p : {processor.get(), &stereoBlocksOnly, &everyBlockInStereo})
        configure(*p);

    const auto sameChannel =
        [](const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        // Compares the bytes, not the float values, so even 0 and -0 count as different.
        return std::memcmp(a.getReadPointer(channel), b.getReadPointer(channel),
                           sizeof(float) * static_cast<size_t>(a.getNumSamples())) == 0;
    };
    struct Block
    {
        int channels, length;
    };
    // The list has single mono blocks and a pair in a row, between stereo blocks of full and odd
    // lengths, so the right channel is paused for different spans.
    const Block blocks[] = {{2, 128}, {1, 128}, {1, 57}, {2, 100}, {1, 128},
                            {2, 128}, {2, 31},  {1, 90}, {2, 128}, {2, 128}};
    juce::MidiBuffer midi;
    unsigned seed = 40;
    for (const auto& b : blocks)
    {
        auto mixed = noise(b.channels, b.length, ++seed);
        juce::AudioBuffer<float> inStereo(2, b.length);
        inStereo.copyFrom(0, 0, mixed, 0, 0, b.length);
        // For a mono block, channels - 1 is 0 and both sides get the same signal; for a stereo
        // block it picks the right one. The copies must be made before processBlock overwrites
        // mixed.
        inStereo.copyFrom(1, 0, mixed, b.channels - 1, 0, b.length);
        processor->processBlock(mixed, midi);
        everyBlockInStereo.processBlock(inStereo, midi);
        EXPECT_TRUE(sameChannel(mixed, inStereo, 0)) << "left, block of seed " << seed;
        if (b.channels == 2)
        {
            // The same seed and size rebuild the input that mixed held before it was processed.
            auto stereo = noise(2, b.length, seed);
            stereoBlocksOnly.processBlock(stereo, midi);
            EXPECT_TRUE(sameChannel(mixed, stereo, 1)) << "right, block of seed " << seed;
        }
    }
}

// The input meter reads the input after the input gain: x dB of gain moves it
// by x dB, on the block-wise and the per-sample path, in mono and stereo.
TEST_F(SignalChainTest, InputMeterFollowsTheInputGain)
{
    // Each run relies on prepare to reset the meter. The 18 dB run leaves a level near 1.99, which
    // one block of decay lowers only to about 1.77, and that would hide the next run's 0.25.
    const auto meterAfterAnImpulse = [this](float gainDb, int channels, bool perSample)
    {
        set("inputGain", gainDb);
        set("vyrAmount", 0.5f);
        prepare(44100.0, 512, channels);
        // Another value ramping sends the block down the per-sample path.
        if (perSample)
            set("vyrAmount", 0.9f);
        juce::AudioBuffer<float> buffer(channels, 512);
        buffer.clear();
        // The impulse sits in the last channel, so in stereo the meter has to look beyond the left
        // one.
        buffer.setSample(channels - 1, 300, 0.25f);
        process(buffer);
        // Confirms that the intended path ran: the amount ramp lasts 881 samples and is still
        // moving after a block of 512.
        EXPECT_EQ(access.anySmootherRamps(channels == 2), perSample);
        // The raw level is returned instead of the display, which stops at 1, while 18 dB of gain
        // takes 0.25 to about 1.99.
        return access.inputPeakLevel();
    };
    for (int channels : {1, 2})
        for (bool perSample : {false, true})
        {
            const float reference = meterAfterAnImpulse(0.0f, channels, perSample);
            ASSERT_NEAR(reference, 0.25f, 1e-6f);
            for (float gainDb : {-12.0f, 6.0f, 18.0f})
                EXPECT_NEAR(juce::Decibels::gainToDecibels(
                                meterAfterAnImpulse(gainDb, channels, perSample) / reference),
                            gainDb, 1e-3f)
                    << gainDb << " dB, " << channels << " channels"
                    << (perSample ? ", per sample" : ", block-wise");
        }
}

TEST_F(SignalChainTest, StateLoadPassesInputThroughAndMetersFollowInputGain)
{
    set("inputGain", 6.0f);
    set("vyrAmount", 1.0f);
    prepare(44100.0, 512);
    access.setStateLoadInProgress(true);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    buffer.setSample(0, 100, 0.25f);
    auto input = buffer;
    process(buffer);
    EXPECT_TRUE(bitIdentical(input, buffer));
    // The 6 dB gain shows in the input meter, 0.25 * 1.995 = about 0.499, but not in the audio, so
    // the output meter stays at 0.25.
    EXPECT_NEAR(access.inputPeakLevel(), 0.25f * juce::Decibels::decibelsToGain(6.0f), 1e-6f);
    EXPECT_FLOAT_EQ(access.outputPeakLevel(), 0.25f);
}

TEST_F(SignalChainTest, FilterPlacementCrossfadesOver20Ms)
{
    // Two processors on the same audio; one moves its filters after the
    // pedal. Their outputs part gradually over 20 ms (882 samples at 44.1
    // kHz), with no jump at the switch, and the moved one then matches a
    // processor that had the filters after the pedal all along.
    TemporaryHome otherHomes;
    VyrAudioProcessor stays, after;
    for (auto* p : {processor.get(), &stays, &after})
    {
        auto& hpf = *p->parameters.getParameter("hpfHz");
        hpf.setValueNotifyingHost(hpf.convertTo0to1(2000.0f));
        auto& amount = *p->parameters.getParameter("vyrAmount");
        amount.setValueNotifyingHost(1.0f);
        p->parameters.getParameter("filterButton")
            ->setValueNotifyingHost(p == &after ? 1.0f : 0.0f);
        p->setPlayConfigDetails(2, 2, 44100.0, 64);
        p->prepareToPlay(44100.0, 64);
    }
    juce::MidiBuffer midi;
    // Feeds a signal in blocks of 64 and shortens the last one: the 3442 samples used after the
    // switch end with a block of 50.
    const auto run = [&](juce::AudioBuffer<float>& signal, VyrAudioProcessor& p)
    {
        for (int start = 0; start < signal.getNumSamples(); start += 64)
        {
            juce::AudioBuffer<float> part(signal.getArrayOfWritePointers(), 2, start,
                                          std::min(64, signal.getNumSamples() - start));
            p.processBlock(part, midi);
        }
    };
    auto warm = noise(2, 4096, 19);
    auto warmStays = warm, warmAfter = warm;
    run(warm, *processor);
    run(warmStays, stays);
    run(warmAfter, after);

    set("filterButton", 1.0f);
    auto moving = noise(2, 882 + 64 * 40, 20);
    auto still = moving, reference = moving;
    run(moving, *processor);
    run(still, stays);
    run(reference, after);

    // Mean distance between the moved and the unmoved processor on the left channel, over count
    // samples from the given start.
    const auto parting = [&](int from, int count)
    {
        double sum = 0.0;
        for (int i = from; i < from + count; ++i)
            sum += std::abs(moving.getSample(0, i) - still.getSample(0, i));
        return sum / count;
    };
    const double apart = parting(moving.getNumSamples() - 512, 512);
    // By sample 16 the fade has covered under 2% of its 882 samples, so the outputs may differ by
    // less than a tenth of their final distance. A hard switch would show the full distance at
    // once.
    EXPECT_LT(parting(0, 16), 0.1 * apart);
    EXPECT_GT(parting(882, 512), 0.5 * apart);

    // Past the fade (the post-pedal filters then hold the same history).
    double rest = 0.0;
    // The last 512 samples start 2048 after the end of the fade, which gives the filters time to
    // forget their different past. They only converge, so the limit is 0.001 and not bit equality.
    for (int i = moving.getNumSamples() - 512; i < moving.getNumSamples(); ++i)
        rest = std::max(rest, static_cast<double>(
                                  std::abs(moving.getSample(0, i) - reference.getSample(0, i))));
    EXPECT_LT(rest, 1e-3);
}

TEST_F(SignalChainTest, RateOfExactly8000IsKept)
{
    prepare(8000.0, 64);
    // 6 ms at 8 kHz is 48 samples; a fallback to 44.1 kHz would give 265. The 1000 Hz band-pass
    // lies far below the 3920 Hz limit and must stay untouched.
    EXPECT_EQ(access.maxPhaseDelaySamples(), 48);
    auto buffer = noise(2, 64, 22);
    process(buffer);
    EXPECT_EQ(access.bandPassFrequency(), 1000.0f);
}
} // namespace

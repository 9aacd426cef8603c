/*
 * Checks the level meters from the bare arithmetic up to the running processor. The first tests
 * call free functions directly: a dB value maps to a position from 0 to 1, a sample rate and block
 * length give a decay factor, and that factor drives a level and its display held in atomics. The
 * later ones send blocks through a processor, or backdate its timestamps and step the idle decay
 * by hand. Those timestamps must come from the clock the processor reads, because the idle logic
 * works on elapsed time.
 */
#include "processor/dsp/MeterBallistics.h"
#include "support/AudioFixture.h"

#include <cmath>
#include <limits>

namespace
{
TEST(LevelMeters, ScaleReferencePoints)
{
    // Two straight pieces meet at -24 dB. Above it the slope is 1/48 per dB, so -6 dB gives 1 -
    // 6/48 = 0.875; below it 1/112 per dB, so -30 dB gives 0.5 - 6/112 = 0.4464286. On that lower
    // line -79.95 dB would still be about 0.00045, so the expected 0 means the scale snaps shut
    // just before -80 dB.
    const std::pair<float, float> points[] = {
        {0.0f, 1.0f},         {6.0f, 1.0f},         {-6.0f, 0.875f},      {-12.0f, 0.75f},
        {-18.0f, 0.625f},     {-24.0f, 0.5f},       {-30.0f, 0.4464286f}, {-48.0f, 0.2857143f},
        {-60.0f, 0.1785714f}, {-79.0f, 0.0089286f}, {-79.95f, 0.0f},      {-80.0f, 0.0f},
        {-200.0f, 0.0f},
    };
    for (auto [db, position] : points)
        EXPECT_NEAR(meterScale(db), position, 1e-6f) << db;
    // NaN compares false with every bound, so it needs its own answer: an empty meter.
    EXPECT_EQ(meterScale(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(meterScale(std::numeric_limits<float>::infinity()), 1.0f);
    // A level of 0.5 is -6.0206 dB, hence 1 - 6.0206/48 = 0.87457. Level 0 has no finite dB value
    // and must still read 0.
    EXPECT_NEAR(meterDisplayFromLevel(0.5f), 0.87457f, 1e-5f);
    EXPECT_EQ(meterDisplayFromLevel(0.0f), 0.0f);
}

TEST(LevelMeters, DecayFactor)
{
    // The factor is exp(-(samples / rate) / 0.1): 512 samples at 44.1 kHz last 11.61 ms, giving
    // exp(-0.1161) = 0.89039.
    EXPECT_NEAR(meterDecayFactorFor(44100.0, 512), 0.89039f, 1e-5f);
    EXPECT_NEAR(meterDecayFactorFor(48000.0, 512), 0.89883f, 1e-5f);
    // An unusable rate or length gives 1, which leaves a level where it is; the plain formula at 1
    // Hz would wipe it out in one block.
    EXPECT_EQ(meterDecayFactorFor(1.0, 512), 1.0f);
    EXPECT_EQ(meterDecayFactorFor(48000.0, 0), 1.0f);
    EXPECT_EQ(meterDecayFactorFor(std::numeric_limits<double>::quiet_NaN(), 64), 1.0f);
}

TEST(LevelMeters, BallisticsRiseAtOnceAndFallByTheFactor)
{
    std::atomic<float> level{0.0f}, display{0.0f};
    const float k = meterDecayFactorFor(44100.0, 512);
    updateMeterBallistics(level, display, 1.0f, k, 0.0f);
    EXPECT_EQ(level.load(), 1.0f);
    EXPECT_EQ(display.load(), 1.0f);
    // Without a higher peak each call multiplies the level by k once, so the three calls from here
    // reach k, k * k and k * k * k. NaN and negative peaks count as silence and must not stop the
    // fall.
    updateMeterBallistics(level, display, 0.0f, k, 0.0f);
    EXPECT_FLOAT_EQ(level.load(), k);
    updateMeterBallistics(level, display, std::numeric_limits<float>::quiet_NaN(), k, 0.0f);
    EXPECT_FLOAT_EQ(level.load(), k * k);
    updateMeterBallistics(level, display, -1.0f, k, 0.0f);
    EXPECT_FLOAT_EQ(level.load(), k * k * k);
}

// One wild sample may peg the meter only as long as a +60 dB over would, not
// for the many seconds a level of 1e38 takes to fall.
TEST(LevelMeters, WildPeaksFallLikeSixtyDecibelsOver)
{
    const float k = meterDecayFactorFor(48000.0, 512);
    for (const float peak : {1000.0f, 1e10f, std::numeric_limits<float>::max()})
    {
        std::atomic<float> level{0.0f}, display{0.0f};
        updateMeterBallistics(level, display, peak, k, 0.0f);
        EXPECT_EQ(level.load(), 1000.0f) << peak;
        EXPECT_EQ(display.load(), 1.0f) << peak;
        // 0.7 s of silence brings +60 dB below full scale.
        for (int block = 0; block < 66; ++block)
            updateMeterBallistics(level, display, 0.0f, k, 0.0f);
        // 66 blocks of 512 samples last 0.704 s, and 1000 * exp(-7.04) is about 0.88. An uncapped
        // 1e10 would still stand near 8.8 million here.
        EXPECT_LT(level.load(), 1.0f) << peak;
        EXPECT_LT(display.load(), 1.0f) << peak;
    }
}

class MeterProcessorTest : public AudioFixture
{
};

TEST_F(MeterProcessorTest, BlocksDriveTheMetersAndTheCacheIsReused)
{
    setIdentitySettings();
    prepare(44100.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    // One negative sample in the second channel reads full scale only if the meter takes
    // magnitudes and the louder channel.
    buffer.setSample(1, 7, -1.0f);
    process(buffer);
    EXPECT_EQ(processor->getInputMeterDisplay(), 1.0f);
    EXPECT_EQ(processor->getOutputMeterDisplay(), 1.0f);
    buffer.clear();
    process(buffer);
    EXPECT_NEAR(access.outputPeakLevel(), 0.89039f, 1e-5f);

    // The cached factor is the uncached one, and a new length replaces it.
    EXPECT_EQ(access.meterDecayFactor(44100.0, 512), meterDecayFactorFor(44100.0, 512));
    EXPECT_NEAR(access.meterDecayFactor(44100.0, 256), std::exp(-(256.0 / 44100.0) / 0.1), 1e-6);
    EXPECT_EQ(access.meterDecayFactor(44100.0, 512), meterDecayFactorFor(44100.0, 512));
}

double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

TEST_F(MeterProcessorTest, IdleDecayHoldsThenFallsThenSnapsToZero)
{
    access.setPeakLevels(1.0f, 0.5f);

    // Audio arrived 10 ms ago: the meters hold.
    access.setLastProcessTime(nowSeconds() - 0.01);
    processor->decayMetersWhenIdle();
    EXPECT_EQ(access.inputPeakLevel(), 1.0f);

    // 100 ms without audio, last step 16 ms ago. The step falls by the time
    // since then, which a busy machine may stretch while this runs.
    const double before = nowSeconds();
    access.setLastProcessTime(before - 0.1);
    access.setLastMeterDecayTime(before - 0.016);
    processor->decayMetersWhenIdle();
    const double stretch = nowSeconds() - before;
    const float g = access.inputPeakLevel();
    // The idle time constant is 0.15 s, so 16 ms gives exp(-0.1067), about 0.899. The real step
    // can only be longer than that, which makes this the upper bound; the lower one adds the
    // measured stretch.
    EXPECT_LE(g, std::exp(-0.016 / 0.15) + 1e-4);
    EXPECT_GE(g, std::exp(-(0.016 + stretch) / 0.15) - 1e-4);
    // Both levels fall by the same factor, so their ratio of 1 to 0.5 survives the step.
    EXPECT_NEAR(access.outputPeakLevel(), 0.5f * g, 1e-6f);
    EXPECT_NEAR(processor->getInputMeterDisplay(), meterDisplayFromLevel(g), 1e-6f);

    // A long gap counts as at most 0.15 s per step.
    access.setLastMeterDecayTime(nowSeconds() - 10.0);
    // Equal levels let the loop below watch the input alone and still bring the output to zero.
    // One capped step leaves exp(-0.15 / 0.15), about 0.368.
    access.setPeakLevels(1.0f, 1.0f);
    processor->decayMetersWhenIdle();
    EXPECT_NEAR(access.inputPeakLevel(), std::exp(-1.0), 1e-3);

    // The step limit turns a level that never reaches zero into a failed check instead of a hang.
    for (int i = 0; i < 200 && access.inputPeakLevel() > 0.0f; ++i)
    {
        access.setLastMeterDecayTime(nowSeconds() - 0.15);
        processor->decayMetersWhenIdle();
    }
    EXPECT_EQ(access.inputPeakLevel(), 0.0f);
    EXPECT_EQ(access.outputPeakLevel(), 0.0f);
    EXPECT_EQ(processor->getInputMeterDisplay(), 0.0f);
}

TEST_F(MeterProcessorTest, PlayingFlagFallsAfterTwoHundredMilliseconds)
{
    prepare(48000.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    process(buffer);
    EXPECT_TRUE(processor->isPlayHeadActive()); // no play head: counts as playing

    // At 100 ms the meters already fall, yet the flag must still be up; at 250 ms it must be down.
    access.setLastProcessTime(nowSeconds() - 0.1);
    processor->decayMetersWhenIdle();
    EXPECT_TRUE(processor->isPlayHeadActive());
    access.setLastProcessTime(nowSeconds() - 0.25);
    processor->decayMetersWhenIdle();
    EXPECT_FALSE(processor->isPlayHeadActive());

    process(buffer);
    EXPECT_TRUE(processor->isPlayHeadActive());
}

struct StoppedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(playing);
        info.setIsRecording(recording);
        return info;
    }
    bool playing = false, recording = false;
};

TEST_F(MeterProcessorTest, PlayingFlagFollowsTheHostPlayHead)
{
    StoppedPlayHead playHead;
    processor->setPlayHead(&playHead);
    prepare(48000.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    process(buffer);
    EXPECT_FALSE(processor->isPlayHeadActive());
    // Recording alone counts as active, even with playing still false.
    playHead.recording = true;
    process(buffer);
    EXPECT_TRUE(processor->isPlayHeadActive());
    // The processor outlives this local play head, so the pointer must be cleared before the scope
    // ends.
    processor->setPlayHead(nullptr);
}
} // namespace

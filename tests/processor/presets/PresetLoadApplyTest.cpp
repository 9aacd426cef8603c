// While a preset load replaces the live values it counts as a state being
// applied: block processing passes the input through and the changes it makes
// are not charged to the active slot, which the load gives a new baseline
// once it is done.

#include "support/AudioFixture.h"
#include "support/ParameterProbe.h"

namespace
{
class PresetLoadApplyTest : public AudioFixture
{
protected:
    PresetManager& store() { return *processor->getPresetManager(); }

    // Whether a block of noise leaves the processor exactly as it went in.
    bool passesThrough()
    {
        auto buffer = noise(2, 64, 7);
        const auto input = buffer;
        process(buffer);
        return bitIdentical(buffer, input);
    }
};

TEST_F(PresetLoadApplyTest, WhileAPresetAppliesAudioPassesThroughAndNothingIsCharged)
{
    prepare(48000.0, 64);
    ASSERT_FALSE(processor->isSlotDirty(0));
    ASSERT_FALSE(passesThrough()); // the default preset colours the sound

    int passedThrough = 0, charged = 0, applying = 0;
    {
        ParameterProbe probe(
            processor->parameters,
            [&]
            {
                applying += access.stateLoad().stateLoadInProgress() ? 1 : 0;
                passedThrough += passesThrough() ? 1 : 0;
                charged += processor->isSlotDirty(0) || access.slots().getDirtyBits(0) != 0 ? 1 : 0;
            });
        ASSERT_TRUE(store().loadPresetFile(store().resolvePresetFile("Factory/Kick Click")));
        // Kick Click differs from the default in the limiter, the frequency
        // and the amount.
        ASSERT_GE(probe.calls.load(), 3);
        EXPECT_EQ(applying, probe.calls.load());
        EXPECT_EQ(passedThrough, probe.calls.load());
        EXPECT_EQ(charged, 0);
    }

    // The apply ends with the load.
    EXPECT_FALSE(access.stateLoad().stateLoadInProgress());
    EXPECT_FALSE(passesThrough());
    EXPECT_EQ(processor->getSlotPresetName(0), "Factory/Kick Click");
    EXPECT_FALSE(processor->isSlotDirty(0));
    EXPECT_EQ(access.slots().getDirtyBits(0), 0u);
}
} // namespace

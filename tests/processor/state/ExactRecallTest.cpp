#include "support/PresetStoreFixture.h"

namespace
{
// A host may leave a stepped parameter between its steps (a bool at 0.486
// still reads as off). Whatever the raw values were, a restore, a preset load
// or a slot switch must leave every parameter at exactly the stored value.
class ExactRecallTest : public PresetStoreFixture
{
protected:
    void setStoredValues()
    {
        set("limiterButton", 1.0f);
        set("wetPolarity", 1.0f);
        set("vyrDriveDb", 12.34f);
        set("vyrFreq", 777.0f);
        set("hpfHz", 120.0f);
    }

    std::vector<float> normalisedValues()
    {
        std::vector<float> values;
        for (auto* p : processor->getParameters())
            values.push_back(p->getValue());
        return values;
    }

    // Raw values off every step, as a host's automation may leave them.
    void moveEverythingBetweenSteps(bool includingBypass)
    {
        for (auto* p : processor->getParameters())
            if (includingBypass || p != processor->parameters.getParameter("bypassOn"))
                p->setValueNotifyingHost(0.486f);
    }

    void expectValues(const std::vector<float>& expected, const char* what, bool includingBypass)
    {
        const auto& all = processor->getParameters();
        for (int i = 0; i < all.size(); ++i)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
            if (!includingBypass && ranged->paramID == "bypassOn")
                continue;
            EXPECT_NEAR(all[i]->getValue(), expected[static_cast<size_t>(i)], 1e-6f)
                << what << ": " << ranged->paramID;
        }
    }
};

TEST_F(ExactRecallTest, AfterAHostRestore)
{
    setStoredValues();
    const auto stored = normalisedValues();
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);

    moveEverythingBetweenSteps(true);
    processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    expectValues(stored, "restore", true);
}

TEST_F(ExactRecallTest, AfterAPresetLoad)
{
    setStoredValues();
    const auto stored = normalisedValues();
    const auto file = presets().getChildFile("User/Exact.hvx");
    ASSERT_EQ(store().savePresetFile(file).code, PresetResult::ok);

    moveEverythingBetweenSteps(true);
    ASSERT_TRUE(store().loadPresetFile(file));
    expectValues(stored, "preset load", true);
}

TEST_F(ExactRecallTest, AfterASlotSwitchTheBypassStaysLive)
{
    setStoredValues();
    const auto stored = normalisedValues();
    ASSERT_TRUE(processor->copyActiveSlotToOther());
    processor->switchToSlotB();
    ASSERT_FALSE(processor->isSlotAActive());

    moveEverythingBetweenSteps(true);
    const float liveBypass = parameter("bypassOn").getValue();
    processor->switchToSlotA();
    ASSERT_TRUE(processor->isSlotAActive());
    expectValues(stored, "switch", false);
    EXPECT_EQ(parameter("bypassOn").getValue(), liveBypass);
}
} // namespace

#include "processor/parameters/ParameterIds.h"
#include "support/AudioFixture.h"

#include <cstdint>

// The exact output of the chain under host automation of every parameter, in
// mono and stereo, at several rates and block sizes, as one 64-bit
// fingerprint per case. A change of any sample changes it: a restructuring
// must leave these as they are, a change of the sound must say so here.
namespace
{
class OutputFingerprintTest : public AudioFixture
{
protected:
    static void fold(std::uint64_t& hash, const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.getReadPointer(ch));
            for (size_t i = 0; i < sizeof(float) * static_cast<size_t>(buffer.getNumSamples()); ++i)
                hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        }
    }

    // Every parameter follows its own triangle over its whole range, a new
    // point every block, as a host's automation arrives.
    std::uint64_t run(double sampleRate, int blockSize, int channels, int blocks,
                      const juce::StringArray& moving = {})
    {
        prepare(sampleRate, blockSize, channels);
        std::uint64_t hash = 0xcbf29ce484222325ull;
        const auto& all = processor->getParameters();
        const int cycle = 97;
        for (int block = 0; block < blocks; ++block)
        {
            for (int p = 0; p < all.size(); ++p)
            {
                if (!moving.isEmpty() &&
                    !moving.contains(dynamic_cast<juce::RangedAudioParameter&>(*all[p]).paramID))
                    continue;
                const int step = (block + p * 7) % cycle;
                const float phase = static_cast<float>(step) / static_cast<float>(cycle);
                all[p]->setValueNotifyingHost(phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase);
            }
            auto buffer = noise(channels, blockSize, static_cast<unsigned>(block + 1), 0.9f);
            if (block % 13 == 5)
                buffer.setSample(0, blockSize / 2, std::numeric_limits<float>::quiet_NaN());
            process(buffer);
            fold(hash, buffer);
        }
        return hash;
    }
};

TEST_F(OutputFingerprintTest, AutomatedChainGivesTheSameSamples)
{
    struct Case
    {
        double rate;
        int block, channels, blocks;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {48000.0, 32, 2, 600, 0x931562f23cff7c3bull},
        {48000.0, 512, 2, 80, 0x1013fffd498d463full},
        {44100.0, 100, 1, 300, 0xc25d7748f984dd67ull},
        {96000.0, 256, 2, 120, 0x135e37e793acbca7ull},
        {8000.0, 7, 2, 900, 0xc6d24fb1ba8f3f59ull},
    };
    for (const auto& c : cases)
    {
        const auto hash = run(c.rate, c.block, c.channels, c.blocks);
        EXPECT_EQ(hash, c.expected) << c.rate << " Hz, " << c.block << " samples, " << c.channels
                                    << " channels: 0x" << std::hex << hash;
    }
}
// Only some values ramp: runs of samples end at other places than when
// everything moves, and the samples must not notice.
TEST_F(OutputFingerprintTest, PartlyAutomatedChainGivesTheSameSamples)
{
    struct Case
    {
        juce::StringArray moving;
        double rate;
        int block, channels, blocks;
        std::uint64_t expected;
    };
    using namespace ParameterIds;
    const juce::StringArray gainsAndMix{inputGain, outputGain, globalMix, delayMs, limiterMode};
    const juce::StringArray pedal{driveDb, frequency, amount, globalMix};
    const juce::StringArray userFilters{hpfHz, lpfHz, filterPlacement, outputGain};
    const Case cases[] = {
        {gainsAndMix, 48000.0, 512, 2, 80, 0xc7ec1db19265bc34ull},
        {gainsAndMix, 44100.0, 100, 1, 300, 0x7051aabd39dc094cull},
        {pedal, 48000.0, 128, 2, 300, 0x69ab3a074c32cfafull},
        {userFilters, 48000.0, 128, 2, 300, 0x247cbd6771cb4ba9ull},
        {userFilters, 96000.0, 37, 1, 600, 0xc21fdc3f3ea01357ull},
    };
    for (const auto& c : cases)
    {
        const auto hash = run(c.rate, c.block, c.channels, c.blocks, c.moving);
        EXPECT_EQ(hash, c.expected)
            << c.moving.joinIntoString(",") << ", " << c.rate << " Hz, " << c.block << " samples, "
            << c.channels << " channels: 0x" << std::hex << hash;
    }
}
} // namespace

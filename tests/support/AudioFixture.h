/*
 * Plays the host's part for audio tests: parameters are set, prepare fixes the layout and rate,
 * and process runs a buffer in place. Input comes from seeded noise, so a run can be repeated
 * exactly and two results compared bit by bit. The access member reaches the same processor
 * instance that the helpers drive.
 */
#pragma once

#include "ProcessorAccess.h"
#include "ProcessorFixture.h"

#include <random>
#include <vector>

// A processor under a fresh HOME with helpers to set parameters and push
// audio through it as a host would.
class AudioFixture : public ProcessorFixture
{
protected:
    // Initialised while the fixture is constructed, so the base class must have created the
    // processor by then; SetUp would be too late.
    VyrAudioProcessorTestAccess access{*processor};

    void prepare(double sampleRate, int blockSize, int channels = 2)
    {
        // The channel layout goes first, so that prepareToPlay runs with the new counts in place.
        processor->setPlayConfigDetails(channels, channels, sampleRate, blockSize);
        processor->prepareToPlay(sampleRate, blockSize);
    }

    void setIdentitySettings()
    {
        set("vyrAmount", 0.0f);
        set("inputGain", 0.0f);
        set("outputGain", 0.0f);
        set("limiterButton", 0.0f);
        set("globalMix", 100.0f);
    }

    static juce::AudioBuffer<float> noise(int channels, int samples, unsigned seed = 1,
                                          float amplitude = 0.8f)
    {
        juce::AudioBuffer<float> buffer(channels, samples);
        // The same seed, size and amplitude give the same signal. One generator fills the channels
        // in turn, so they differ from each other.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> dist(-amplitude, amplitude);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample(ch, i, dist(rng));
        return buffer;
    }

    void process(juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock(buffer, midi);
    }

    // Processes a long signal in host blocks of blockSize samples.
    void processInBlocks(juce::AudioBuffer<float>& signal, int blockSize)
    {
        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            // Refers to the signal's own memory, so results land in it directly. The last block
            // may be shorter: 160 samples in blocks of 64 give 64, 64 and 32.
            juce::AudioBuffer<float> block(signal.getArrayOfWritePointers(),
                                           signal.getNumChannels(), start,
                                           std::min(blockSize, signal.getNumSamples() - start));
            process(block);
        }
    }

    static bool bitIdentical(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                             int fromSample = 0)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match, neither of which ==
        // would do.
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            for (int i = fromSample; i < a.getNumSamples(); ++i)
                if (std::memcmp(a.getReadPointer(ch) + i, b.getReadPointer(ch) + i,
                                sizeof(float)) != 0)
                    return false;
        return true;
    }
};

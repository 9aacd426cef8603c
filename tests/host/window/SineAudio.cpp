/*
 * Feeds a 220 Hz sine through a plug-in from its own thread, paced to real time. The constructor
 * prepares the plug-in, start and stop run the thread, and the destructor stops it before
 * releasing resources, so processBlock is not running by then. The level and block count are
 * atomic because other threads use them.
 */
#include "host/window/SineAudio.h"

namespace windowhost
{
SineAudio::SineAudio(juce::AudioPluginInstance& p) : juce::Thread("VYR host audio"), plugin(p)
{
    plugin.setPlayConfigDetails(2, 2, sampleRate, blockSize);
    plugin.prepareToPlay(sampleRate, blockSize);
}

SineAudio::~SineAudio()
{
    stop();
    plugin.releaseResources();
}

void SineAudio::start(float amplitude)
{
    // On a running thread this only changes the amplitude, from the next block on.
    level = amplitude;
    if (!isThreadRunning())
        startThread(juce::Thread::Priority::high);
}

void SineAudio::stop()
{
    stopThread(2000);
}

void SineAudio::run()
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * blockSize / sampleRate;
    const double increment = juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
    auto next = juce::Time::getMillisecondCounterHiRes();
    while (!threadShouldExit())
    {
        const float amplitude = level;
        for (int i = 0; i < blockSize; ++i)
        {
            const auto s = amplitude * (float)std::sin(phase);
            buffer.setSample(0, i, s);
            buffer.setSample(1, i, s);
            phase = std::fmod(phase + increment, juce::MathConstants<double>::twoPi);
        }
        plugin.processBlock(buffer, midi);
        ++blocks;
        // Advancing a fixed deadline by 5.33 ms a block keeps rounded sleeps from adding up to
        // drift.
        next += blockMs;
        const auto wait = next - juce::Time::getMillisecondCounterHiRes();
        if (wait > 1.0)
            juce::Thread::sleep((int)wait);
        else if (wait < -100.0)
            next = juce::Time::getMillisecondCounterHiRes(); // fell behind: don't race to catch up
    }
}
} // namespace windowhost

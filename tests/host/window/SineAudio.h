#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Plays a stereo sine through the hosted plug-in on a thread of the host, one
// 256-sample block at a time in real time, so the editor's meters move.
namespace windowhost
{
class SineAudio : private juce::Thread
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    // Prepares the plug-in for stereo at the rate and block size above.
    explicit SineAudio(juce::AudioPluginInstance& plugin);
    ~SineAudio() override;

    void start(float amplitude = 0.5f);
    void stop();
    bool running() const { return isThreadRunning(); }
    int blocksProcessed() const { return blocks.load(); }

private:
    void run() override;

    juce::AudioPluginInstance& plugin;
    std::atomic<float> level{0.5f};
    std::atomic<int> blocks{0};
    double phase = 0.0;
};
} // namespace windowhost

#pragma once

#include <atomic>

// The meters the editor reads: each block's peaks go through the ballistics
// on the audio thread, and a timer lets them fall while no audio arrives. All
// values are atomics; nothing here locks or allocates.
class LevelMeters
{
public:
    LevelMeters() noexcept;

    // After each processed block.
    void publishBlock(float inputPeak, float outputPeak, double sampleRate,
                      int blockLength) noexcept;

    // One step of the fall while no audio arrives; a timer runs it.
    void decayWhenIdle() noexcept;

    // Back to silence, as at a new preparation.
    void reset() noexcept;

    // The per-block fall factor, cached for the last rate and block length.
    float decayFactor(double sampleRate, int blockLength) noexcept;

    // Meter positions 0..1 and the host's playing state, for the editor.
    std::atomic<float> inputMeterDisplay{0.0f}, outputMeterDisplay{0.0f};
    std::atomic<bool> playHeadActive{false};

    // The levels behind the positions and the idle timing, in seconds.
    std::atomic<float> inputPeakLevel{0.0f}, outputPeakLevel{0.0f};
    std::atomic<double> lastProcessTime{0.0}, lastMeterDecayTime{0.0};

private:
    double meterDecayCacheRate = 0.0;
    int meterDecayCacheBlock = -1;
    float meterDecayCacheFactor = 1.0f;
};

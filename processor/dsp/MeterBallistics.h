#pragma once

#include <atomic>

// Meter ballistics (instant rise, 100 ms fall) and the scale from decibels to
// a meter position 0..1.

float meterScale(float decibels) noexcept;
float meterDisplayFromLevel(float level) noexcept;

// k is the per-block fall factor from computeMeterDecayFactor.
void updateMeterBallistics(std::atomic<float>& level, std::atomic<float>& display, float peak,
                           float decayFactor, float offsetDb) noexcept;

// The per-block fall factor for a block of blockLength samples, uncached.
float meterDecayFactorFor(double sampleRate, int blockLength) noexcept;

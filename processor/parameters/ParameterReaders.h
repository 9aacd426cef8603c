#pragma once

#include <atomic>

// How the audio thread reads raw parameter values, and what the filter-off
// sentinels of "hpfHz" and "lpfHz" mean. Lock-free and allocation-free.

float zeroIfNotFinite(float x) noexcept;

// The pointed value, or the fallback when the pointer is null or the value is
// not finite; then clamped to [low, high].
float readParameterClamped(const std::atomic<float>* raw, float fallback, float low,
                           float high) noexcept;

// Rounded half away from zero and clamped to 0..highestIndex; null or
// non-finite reads as 0.
int choiceIndexFromRaw(const std::atomic<float>* raw, int highestIndex) noexcept;

float snapHpfValue(float x) noexcept;
float snapLpfValue(float x) noexcept;
bool isHpfOn(float x) noexcept;
bool isLpfOn(float x) noexcept;
float hpfCutoffHz(float x) noexcept;
float lpfCutoffHz(float x, double sampleRate) noexcept;

// The HPF cutoff the state-variable filters run at: near Nyquist their
// coefficients blow up, which the lowest host rates would reach.
float svfHighPassCutoffHz(float x, double sampleRate) noexcept;

#pragma once

#include "processor/dsp/ChainSettings.h"

#include <array>
#include <atomic>
#include <cstddef>

// The processor's pointers to the parameters' atomic values: the only way the
// audio thread reads parameters.
enum RawParameter
{
    rawInputGain,
    rawDriveDb,
    rawFrequency,
    rawAmount,
    rawOutputGain,
    rawBypass,
    rawLimiterMode,
    rawChannelMode,
    rawFilterPlacement,
    rawHpfHz,
    rawLpfHz,
    rawWetPolarity,
    rawDelayMs,
    rawGlobalMix,
    numRawParameters
};

using RawParameterValues = std::array<std::atomic<float>*, numRawParameters>;

// The identifier of each entry, in the order of RawParameter.
const char* rawParameterId(RawParameter which) noexcept;

// Each value read once: null or non-finite values fall back to the layout's
// defaults, numbers are clamped to their ranges and choices rounded.
ChainSettings readChainSettings(const RawParameterValues& raw) noexcept;

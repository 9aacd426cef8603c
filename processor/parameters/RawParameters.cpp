/*
 * Reads the raw parameter values into one ChainSettings, using the pointer array indexed by
 * RawParameter. The values are loaded one after another, so a change arriving during the call can
 * show up beside older values of other parameters.
 */
#include "processor/parameters/RawParameters.h"

#include "processor/parameters/ParameterIds.h"
#include "processor/parameters/ParameterReaders.h"

namespace
{
// Must follow the order of RawParameter, since rawParameterId indexes it directly; a swapped pair
// would give two entries each other's identifier.
constexpr const char* identifiers[numRawParameters] = {
    ParameterIds::inputGain,   ParameterIds::driveDb,     ParameterIds::frequency,
    ParameterIds::amount,      ParameterIds::outputGain,  ParameterIds::bypass,
    ParameterIds::limiterMode, ParameterIds::channelMode, ParameterIds::filterPlacement,
    ParameterIds::hpfHz,       ParameterIds::lpfHz,       ParameterIds::wetPolarity,
    ParameterIds::delayMs,     ParameterIds::globalMix};

float valueOr(const std::atomic<float>* raw, float missingValue) noexcept
{
    return raw != nullptr ? raw->load(std::memory_order_relaxed) : missingValue;
}
} // namespace

const char* rawParameterId(RawParameter which) noexcept
{
    return identifiers[which];
}

ChainSettings readChainSettings(const RawParameterValues& raw) noexcept
{
    const auto at = [&](RawParameter which)
    {
        return raw[static_cast<std::size_t>(which)];
    };
    ChainSettings s;
    // Arguments are fallback, low and high, with the fallback equal to the layout's default.
    s.inputGainDb = readParameterClamped(at(rawInputGain), 0.0f, -30.0f, 30.0f);
    s.outputGainDb = readParameterClamped(at(rawOutputGain), 0.0f, -30.0f, 30.0f);
    s.driveDb = readParameterClamped(at(rawDriveDb), 18.0f, 0.0f, 36.0f);
    s.frequencyHz = readParameterClamped(at(rawFrequency), 1000.0f, 30.0f, 5000.0f);
    s.amount = readParameterClamped(at(rawAmount), 0.5f, 0.0f, 1.0f);
    s.mixPercent = readParameterClamped(at(rawGlobalMix), 100.0f, 0.0f, 100.0f);
    s.delayMs = readParameterClamped(at(rawDelayMs), 0.0f, 0.0f, 6.0f);
    // The filter values are passed on unclamped, so the off value 20001 survives.
    s.hpfHz = valueOr(at(rawHpfHz), 0.0f);
    s.lpfHz = valueOr(at(rawLpfHz), 20001.0f);
    // Switches are held as floats, so anything above 0.5 counts as on.
    s.bypass = valueOr(at(rawBypass), 0.0f) > 0.5f;
    s.polarityInverted = valueOr(at(rawWetPolarity), 0.0f) > 0.5f;
    s.limiterMode = choiceIndexFromRaw(at(rawLimiterMode), 2);
    s.channelMode = choiceIndexFromRaw(at(rawChannelMode), 1);
    s.filterPlacement = choiceIndexFromRaw(at(rawFilterPlacement), 1);
    return s;
}

#pragma once

// Parameter identifiers shared by the processor, its state code and the editor.
namespace ParameterIds
{
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* driveDb = "vyrDriveDb";
inline constexpr const char* frequency = "vyrFreq";
inline constexpr const char* amount = "vyrAmount";
inline constexpr const char* limiterMode = "limiterButton";
inline constexpr const char* channelMode = "channelMode";
inline constexpr const char* filterPlacement = "filterButton";
inline constexpr const char* hpfHz = "hpfHz";
inline constexpr const char* lpfHz = "lpfHz";
inline constexpr const char* wetPolarity = "wetPolarity";
inline constexpr const char* delayMs = "msDelayForPhase";
inline constexpr const char* globalMix = "globalMix";
inline constexpr const char* bypass = "bypassOn";

inline constexpr int numSlotTracked = 13;

// Index i is bit i of a slot's dirty bits; the order is part of the saved state.
inline constexpr const char* slotTracked[numSlotTracked] = {
    inputGain, outputGain, driveDb,     amount,  frequency, limiterMode, filterPlacement,
    hpfHz,     lpfHz,      wetPolarity, delayMs, globalMix, channelMode};
} // namespace ParameterIds

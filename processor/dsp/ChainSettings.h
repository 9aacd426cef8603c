#pragma once

// The parameter values one block of the chain runs on, read once at the start
// of the block, in the parameters' own units and already sanitised.
struct ChainSettings
{
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float driveDb = 18.0f;
    float frequencyHz = 1000.0f;
    float amount = 0.5f;
    float mixPercent = 100.0f;
    float delayMs = 0.0f;
    // As stored, sentinels included: the chain decides what is off.
    float hpfHz = 0.0f;
    float lpfHz = 20001.0f;
    bool bypass = false;
    bool polarityInverted = false;
    int limiterMode = 0;
    int channelMode = 0;
    int filterPlacement = 0;
};

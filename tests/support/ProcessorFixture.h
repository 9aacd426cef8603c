#pragma once

#include "TemporaryHome.h"
#include "processor/VyrAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor built under a fresh HOME.
class ProcessorFixture : public ::testing::Test
{
protected:
    TemporaryHome home;
    std::unique_ptr<VyrAudioProcessor> processor = std::make_unique<VyrAudioProcessor>();

    juce::RangedAudioParameter& parameter(const char* identifier)
    {
        auto* p = processor->parameters.getParameter(identifier);
        EXPECT_NE(p, nullptr) << identifier;
        return *p;
    }

    // Sets a parameter in its own units, as a host or the editor would.
    void set(const char* identifier, float value)
    {
        auto& p = parameter(identifier);
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }
};

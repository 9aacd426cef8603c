#pragma once

#include "ControlsTestAccess.h"
#include "editor/WebLinks.h"
#include "editor/slots/StateClipboard.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A processor prepared for playback (so both slots hold settings) under a
// fresh HOME, its editor, an empty clipboard and a browser launcher that only
// records the addresses it is given.
class ControlsFixture : public ::testing::Test
{
protected:
    TemporaryHome home;
    std::unique_ptr<VyrAudioProcessor> processor = makePreparedProcessor();
    std::unique_ptr<VyrAudioProcessorEditor> editor =
        std::make_unique<VyrAudioProcessorEditor>(*processor);
    ControlsTestAccess access{*editor};
    std::vector<juce::String> launchedAddresses;

    ControlsFixture()
    {
        stateClipboard().write({});
        WebLinks::setLauncher(
            [this](const juce::URL& url)
            {
                launchedAddresses.push_back(url.toString(false));
                return true;
            });
    }

    ~ControlsFixture() override
    {
        editor.reset();
        pumpMessages(0);
        WebLinks::setLauncher({});
        stateClipboard().write({});
        processor->releaseResources();
    }

    static std::unique_ptr<VyrAudioProcessor> makePreparedProcessor()
    {
        auto made = std::make_unique<VyrAudioProcessor>();
        made->prepareToPlay(48000.0, 256);
        return made;
    }

    juce::RangedAudioParameter& parameter(const char* identifier)
    {
        return parameter(*processor, identifier);
    }

    static juce::RangedAudioParameter& parameter(VyrAudioProcessor& owner, const char* identifier)
    {
        auto* found = owner.parameters.getParameter(identifier);
        EXPECT_NE(found, nullptr) << identifier;
        return *found;
    }

    // In the parameter's own units, as a host would set it.
    void set(const char* identifier, float value) { set(*processor, identifier, value); }

    static void set(VyrAudioProcessor& owner, const char* identifier, float value)
    {
        auto& p = parameter(owner, identifier);
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }

    float get(const char* identifier) { return get(*processor, identifier); }

    static float get(VyrAudioProcessor& owner, const char* identifier)
    {
        auto& p = parameter(owner, identifier);
        return p.convertFrom0to1(p.getValue());
    }

    // Keyboard focus on a component of a window: with a window manager the
    // window receives it some time after asking, so it asks again until it
    // has it. False when it never comes.
    static bool takeFocus(juce::Component& component)
    {
        return runMessageLoopUntil(
            [&]
            {
                if (!component.hasKeyboardFocus(false))
                    component.grabKeyboardFocus();
                return component.hasKeyboardFocus(false);
            });
    }

    // A real click: the framework's click message, delivered by the loop.
    static void click(juce::Button& button)
    {
        button.triggerClick();
        pumpMessages(0);
    }

    // The value a slot blob stores for a parameter, in its own units.
    static float storedValue(const juce::MemoryBlock& blob, const char* identifier)
    {
        const auto xml =
            juce::AudioProcessor::getXmlFromBinary(blob.getData(), (int)blob.getSize());
        if (xml == nullptr)
            return -1.0e9f;
        for (auto* child : xml->getChildWithTagNameIterator("PARAM"))
            if (child->getStringAttribute("id") == identifier)
                return (float)child->getDoubleAttribute("value");
        return -1.0e9f;
    }

    float storedValue(int slot, const char* identifier)
    {
        juce::MemoryBlock blob;
        processor->getSlotStateBlob(slot, blob);
        return storedValue(blob, identifier);
    }
};

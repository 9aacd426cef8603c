#pragma once

#include "EditorTestAccess.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace juce::detail
{
// The framework's own step of the message loop (Linux).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce::detail

// A processor under a fresh HOME and, once opened, its editor. The message
// thread is this test's thread; tests step it by hand.
class EditorFixture : public ::testing::Test
{
protected:
    TemporaryHome home;
    std::unique_ptr<VyrAudioProcessor> processor;
    std::unique_ptr<VyrAudioProcessorEditor> editor;
    std::unique_ptr<VyrEditorTestAccess> access;

    explicit EditorFixture(
        juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Undefined)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper);
        processor = std::make_unique<VyrAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    }

    ~EditorFixture() override
    {
        closeEditor();
        processor.reset();
    }

    VyrAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor = std::make_unique<VyrAudioProcessorEditor>(*processor);
        access = std::make_unique<VyrEditorTestAccess>(*editor);
        return *editor;
    }

    void closeEditor()
    {
        access.reset();
        editor.reset();
    }

    VyrEditorTestAccess& ui() { return *access; }

    juce::RangedAudioParameter& parameter(const char* id)
    {
        auto* p = processor->parameters.getParameter(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    // In the parameter's own units, as a host would.
    void set(const char* id, float value)
    {
        auto& p = parameter(id);
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }

    float get(const char* id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }

    // Delivers posted messages and timer callbacks for a while.
    static void runMessageLoop(int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
        while ((juce::int32)(end - juce::Time::getMillisecondCounter()) > 0)
            if (!juce::detail::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(1);
    }
};

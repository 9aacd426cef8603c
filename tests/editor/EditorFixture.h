#pragma once

#include "EditorTestAccess.h"
#include "support/MessageLoop.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

// A processor under a fresh HOME and, once opened, its editor. The message
// thread is this test's thread; tests step it by hand.
class EditorFixture : public ProcessorFixture
{
protected:
    std::unique_ptr<VyrAudioProcessorEditor> editor;
    std::unique_ptr<VyrEditorTestAccess> access;

    // A processor as the given plug-in client would create it.
    explicit EditorFixture(
        juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Undefined)
    {
        if (wrapper == juce::AudioProcessor::wrapperType_Undefined)
            return;
        processor.reset();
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

    float get(const char* id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
};

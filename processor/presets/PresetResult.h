#pragma once

#include <juce_core/juce_core.h>

// The outcome of a preset save: 0 for success, else what failed. The editor
// picks the text it shows from the code alone.
struct PresetResult
{
    enum Code
    {
        ok = 0,
        invalidName = 1,
        createParentFailed = 2,
        writeAccessDenied = 3,
        openTempFailed = 4,
        writeTempFailed = 5,
        replaceFailed = 6,
        serialiseFailed = 7
    };

    PresetResult(int resultCode, juce::String resultMessage)
        : code(resultCode), message(std::move(resultMessage))
    {
    }

    bool succeeded() const noexcept { return code == ok; }

    int code;
    juce::String message;
};

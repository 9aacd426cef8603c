#pragma once

#include "editor/VyrAudioProcessorEditor.h"

// Test-only view of the editor's members.
class VyrEditorTestAccess
{
public:
    explicit VyrEditorTestAccess(VyrAudioProcessorEditor& e) : editor(e) {}

    VyrAudioProcessorEditor& editor;
};

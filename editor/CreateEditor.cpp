// The processor creates its editor here, on the editor's side, so that
// processor/ never reaches up into editor/.

#include "editor/VyrAudioProcessorEditor.h"

juce::AudioProcessorEditor* VyrAudioProcessor::createEditor()
{
    return new VyrAudioProcessorEditor(*this);
}

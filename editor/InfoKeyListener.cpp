#include "editor/InfoKeyListener.h"

// Minimal until the shortcuts land: no key is used.
bool InfoKeyListener::keyPressed(const juce::KeyPress&, juce::Component*)
{
    return false;
}

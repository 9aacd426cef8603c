#include "editor/VyrAudioProcessorEditor.h"

// The save and delete flows start from the preset browser.

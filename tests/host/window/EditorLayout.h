#pragma once

#include <juce_graphics/juce_graphics.h>

// Where VYR's controls sit in its 512 x 528 window, in editor coordinates; the
// advanced and info panels' children are given in the editor's coordinates
// too (panel origin plus the child's offset).
namespace windowhost::layout
{
using Area = juce::Rectangle<int>;

inline const Area editor{0, 0, 512, 528};

inline const Area previousPreset{134, 15, 34, 34};
inline const Area presetDisplay{168, 15, 176, 34};
inline const Area nextPreset{344, 15, 34, 34};
inline const Area slotA{386, 15, 34, 34};
inline const Area slotB{420, 15, 34, 34};
inline const Area advancedToggle{462, 15, 34, 34};

inline const Area driveKnob{152, 104, 80, 80};
inline const Area amountKnob{280, 104, 80, 80};
inline const Area freqKnob{216, 184, 80, 80};
inline const Area led{216, 280, 80, 80};
inline const Area footswitch{232, 344, 48, 48};
inline const Area inputMeter{64, 176, 8, 176};
inline const Area outputMeter{440, 176, 8, 176};
inline const Area inputFader{38, 162, 60, 266};
inline const Area outputFader{414, 162, 60, 266};

inline const Area infoHitbox{16, 0, 128, 64};
inline const Area infoPanel{8, 72, 240, 288};
inline const Area advancedPanel{256, 72, 240, 344};
// Everything below the preset bar, where the bypass dimming lies.
inline const Area body{0, 64, 512, 464};

inline Area inPanel(const Area& panel, int x, int y, int w, int h)
{
    return Area{x, y, w, h} + panel.getPosition();
}

// The preset browser drops down 6 px under the bar, 80 px left of "<", at
// most 400 px high; its rows are 28 px high inside a 4 px margin.
inline const Area presetBrowser{54, 55, 406, 400};

inline juce::Point<int> presetBrowserRow(int row)
{
    return {presetBrowser.getX() + 120, presetBrowser.getY() + 4 + 28 * row + 14};
}

// The dialogs lie centred over the editor: the 192 px name dialog's field and
// "SAVE", and the confirming button of a 180 px question.
inline const Area nameDialogField{40, 264, 432, 32};
inline const Area nameDialogSaveButton{118, 306, 128, 32};
inline const Area questionConfirmButton{118, 300, 128, 32};

inline const Area manualButton = inPanel(infoPanel, 56, 152, 128, 32);
inline const Area websiteButton = inPanel(infoPanel, 56, 192, 128, 32);
inline const Area shortcutsButton = inPanel(infoPanel, 56, 232, 128, 32);

inline const Area channelModeButton = inPanel(advancedPanel, 56, 24, 128, 32);
inline const Area limiterButton = inPanel(advancedPanel, 56, 64, 128, 32);
inline const Area polarityButton = inPanel(advancedPanel, 56, 104, 60, 32);
inline const Area delayControl = inPanel(advancedPanel, 124, 104, 60, 32);
inline const Area filterPlacementButton = inPanel(advancedPanel, 56, 144, 128, 32);
inline const Area hpfKnob = inPanel(advancedPanel, 16, 200, 64, 64);
inline const Area mixKnob = inPanel(advancedPanel, 88, 200, 64, 64);
inline const Area lpfKnob = inPanel(advancedPanel, 160, 200, 64, 64);
} // namespace windowhost::layout

// Paints the pedal's bitmaps (knob, pressed footswitch, lit LED and the pedal
// face) and writes them as PNG files into the folder given on the command line.

#include "ArtworkFonts.h"
#include "ArtworkPainting.h"
#include "FootswitchArtwork.h"
#include "KnobArtwork.h"
#include "LedArtwork.h"
#include "PedalFaceArtwork.h"

#include <iostream>

namespace
{
using namespace vyr::artwork;

juce::Image keepAsPainted(const juce::Image& image)
{
    return image;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vyr_artwork <output folder>\n";
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const juce::File fontFolder(VYR_ARTWORK_FONT_FOLDER);
    if (!loadArtworkFonts(fontFolder).complete())
    {
        std::cerr << "cannot read the fonts in " << fontFolder.getFullPathName() << "\n";
        return 1;
    }

    // The face and the LED are drawn at twice the editor's size for HiDPI hosts.
    const struct
    {
        const char* fileName;
        int width, height;
        Painter painter;
        juce::Image (*finish)(const juce::Image&);
    } outputs[] = {
        {"QAT_PEDALS_OD_KNOB.png", 121, 121, paintKnob, keepAsPainted},
        {"QAT_PEDALS_CMP_TOGGLE.png", 96, 96, paintPressedFootswitch, keepAsPainted},
        {"JUP_PEDALS_OD_LED.png", 160, 160, paintLitLed, keepAsPainted},
        {"PEDALS_BG.png", 1024, 1056, paintPedalFace, finishPedalFace},
    };

    for (const auto& output : outputs)
    {
        const juce::File file = folder.getChildFile(output.fileName);
        const auto image = output.finish(render(output.width, output.height, output.painter));
        if (!writePng(image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}

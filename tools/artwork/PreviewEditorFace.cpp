// Lays the pedal's bitmaps and the kit's own widgets out as the editor does,
// so the artwork can be judged as a user sees it (not shipped):
//   vyr_artwork_preview <image folder> <output folder>

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/VunkLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "interface_kit/widgets/SimpleVUMeter.h"
#include "interface_kit/widgets/ToggleImageButton.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// Renders a static copy of the editor to PNG files from bitmaps in one folder and the kit's live
// widgets. EditorFace places its children at fixed editor coordinates, and main hands that one
// component to save again and again, changing the footswitch, bypass and panel state in between.
// State carries over from shot to shot, so a change has to be undone before the next unrelated
// picture. Nothing runs a message loop, so whatever moves with time is ticked by hand in the
// constructor. The result of each save is folded into the exit code.
juce::Image loadImage(const juce::File& folder, const char* name)
{
    return juce::ImageFileFormat::loadFrom(folder.getChildFile(name));
}

class EditorFace : public juce::Component
{
public:
    explicit EditorFace(const juce::File& images) : background(loadImage(images, "PEDALS_BG.png"))
    {
        knobLook.knobImage = loadImage(images, "QAT_PEDALS_OD_KNOB.png");
        for (auto [knob, bounds, value] :
             {std::tuple{&drive, juce::Rectangle<int>(152, 104, 80, 80), 0.5},
              std::tuple{&amount, juce::Rectangle<int>(280, 104, 80, 80), 0.35},
              std::tuple{&freq, juce::Rectangle<int>(216, 184, 80, 80), 0.62}})
        {
            knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
            knob->setRange(0.0, 1.0);
            knob->setValue(value, juce::dontSendNotification);
            // The knob keeps a pointer, not a copy, so knobLook has to stay alive for as long as
            // the knob uses it.
            knob->setLookAndFeel(&knobLook);
            knob->setBounds(bounds);
            addAndMakeVisible(*knob);
        }

        for (auto [fader, meter, meterBounds, level, gain] :
             {std::tuple{&input, &inputMeter, juce::Rectangle<int>(64, 176, 8, 176), 0.62f, 0.0},
              std::tuple{&output, &outputMeter, juce::Rectangle<int>(440, 176, 8, 176), 0.8f,
                         -4.5}})
        {
            // A plain copy, captured by value, because the meter keeps the lambda after this loop
            // pass has ended.
            const float l = level;
            meter->setSources([l] { return l; }, [] { return true; });
            meter->setBounds(meterBounds);
            addAndMakeVisible(*meter);
            // The range goes first because a slider clamps to its current range: under the default
            // 0 to 10, the output gain of -4.5 would turn into 0.
            fader->setRange(-30.0, 30.0);
            fader->setValue(gain, juce::dontSendNotification);
            fader->setTrackWidth(16);
            // Centres the 60-wide fader on its 8-wide meter: for the input, x runs from 38 to 98
            // around the meter's middle at 68. Being added after the meter, the fader paints over
            // it.
            fader->setBounds(meterBounds.getX() - 26, meterBounds.getY() - 14, 60, 266);
            addAndMakeVisible(*fader);
        }
        const auto now = juce::Time::getMillisecondCounter();
        // Feeds the meters made-up times in 16 ms steps, up to 944 ms past now, so they advance
        // without any real waiting.
        for (int i = 0; i < 60; ++i)
        {
            inputMeter.tick(now + (juce::uint32)(i * 16));
            outputMeter.tick(now + (juce::uint32)(i * 16));
        }

        led.setImage(loadImage(images, "JUP_PEDALS_OD_LED.png"));
        led.setBounds(216, 280, 80, 80);
        addAndMakeVisible(led);

        footswitch.onImage = loadImage(images, "QAT_PEDALS_CMP_TOGGLE.png");
        // Images are reference-counted, so both states share the same pixels.
        footswitch.offImage = footswitch.onImage;
        footswitch.imageOnlyWhileDown = true;
        footswitch.setBounds(232, 344, 48, 48);
        addAndMakeVisible(footswitch);

        addPresetBar();

        advanced.setBounds(256, 72, 240, 344);
        // Added last, so it covers the controls below it, and added hidden, so it stays out of the
        // pictures until showAdvancedPanel is called.
        addChildComponent(advanced);
    }

    // The body runs before any member is destroyed, so the knobs let go of knobLook while it still
    // exists.
    ~EditorFace() override
    {
        for (auto* knob : {&drive, &amount, &freq})
            knob->setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        // fillDestination stretches without regard to proportions, so the artwork is undistorted
        // only while the component keeps the bitmap's aspect ratio.
        g.drawImage(background, getLocalBounds().toFloat(),
                    juce::RectanglePlacement::fillDestination);
    }

    // Runs after the children have painted, so the dimming covers the knobs, faders and meters as
    // well as the background.
    void paintOverChildren(juce::Graphics& g) override
    {
        if (bypassed)
        {
            g.setColour(juce::Colours::black.withAlpha(0.72f));
            // Starts at y = 64, below the preset bar that ends at y = 49, which is what keeps the
            // bar at full brightness.
            g.fillRect(0, 64, getWidth(), getHeight() - 64);
        }
    }

    void setBypassed(bool shouldBeBypassed)
    {
        bypassed = shouldBeBypassed;
        led.setVisible(!bypassed);
        for (auto& b : bar)
            b->toFront(false);
    }

    void holdFootswitch(bool down)
    {
        // Sets the button state directly instead of triggering a click, so the toggle state isn't
        // flipped.
        footswitch.setState(down ? juce::Button::buttonDown : juce::Button::buttonNormal);
    }

    void showAdvancedPanel(bool show) { advanced.setVisible(show); }

private:
    void addPresetBar()
    {
        const struct
        {
            const char* name;
            float size;
            juce::Rectangle<int> bounds;
            bool left, right;
        } buttons[] = {
            {"<", 18.0f, {134, 15, 34, 34}, true, false},
            {"Default", 17.0f, {168, 15, 176, 34}, false, false},
            {">", 18.0f, {344, 15, 34, 34}, false, true},
            {"A", 18.0f, {386, 15, 34, 34}, true, false},
            {"B", 18.0f, {420, 15, 34, 34}, false, true},
            {"+", 23.0f, {462, 15, 34, 34}, true, true},
        };
        for (const auto& entry : buttons)
        {
            auto button = std::make_unique<BarButton>(
                entry.name, juce::Font(halvex::ui::montserratFont(entry.size)));
            button->outlineHoverFill = true;
            button->alwaysLightText = true;
            if (juce::String(entry.name) == "Default")
                button->cornerRadius = 0.0f;
            // The left flag sets the first and last corner, the right flag the middle two. Only
            // the outer ends of a joined group are rounded: "<" passes true, false, false, true.
            button->setRoundedCorners(entry.left, entry.right, entry.right, entry.left);
            // Wrapped in a String to compare the text; two bare char pointers would compare
            // addresses.
            button->setActive(juce::String(entry.name) == "A");
            button->setBounds(entry.bounds);
            addAndMakeVisible(*button);
            // The parent doesn't own its children, so bar does. Moving the pointer leaves the
            // button at the same address.
            bar.push_back(std::move(button));
        }
    }

    juce::Image background;
    VunkLookAndFeel knobLook;
    InteractiveSlider drive, amount, freq;
    SimpleVUMeter inputMeter, outputMeter;
    IOVerticalSlider input{"IN"}, output{"OUT"};
    juce::ImageComponent led;
    ToggleImageButton footswitch{"bypassOn"};
    std::vector<std::unique_ptr<BarButton>> bar;
    InfoPanel advanced;
    bool bypassed = false;
};

// The area is in component units and an empty one means the whole component; 256 x 200 at scale 2
// gives a 512 x 400 image.
bool save(juce::Component& component, float scale, const juce::File& file,
          juce::Rectangle<int> area = {})
{
    const auto image = component.createComponentSnapshot(
        area.isEmpty() ? component.getLocalBounds() : area, true, scale);
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vyr_artwork_preview <image folder> <output folder>\n");
        return 2;
    }
    // Declared before any component so that it is destroyed after all of them.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto images = cwd.getChildFile(argv[1]);
    const auto output = cwd.getChildFile(argv[2]);
    // If the folder can't be created, the saves below fail to open their files and the exit code
    // becomes 1.
    output.createDirectory();

    EditorFace face(images);
    face.setSize(512, 528);

    bool ok = save(face, 1.0f, output.getChildFile("editor-face.png"));
    // The call stands before "&& ok" so that an earlier failure doesn't skip this picture.
    ok = save(face, 2.0f, output.getChildFile("editor-face@2x.png")) && ok;
    // Close-ups at 2x, where a HiDPI host shows them.
    for (auto [name, area] : {std::pair{"header", juce::Rectangle<int>(0, 0, 256, 200)},
                              std::pair{"fader", juce::Rectangle<int>(16, 150, 128, 290)},
                              std::pair{"knobs", juce::Rectangle<int>(130, 72, 252, 210)},
                              std::pair{"switch", juce::Rectangle<int>(176, 270, 160, 258)}})
        ok = save(face, 2.0f, output.getChildFile(juce::String("detail-") + name + "@2x.png"),
                  area) &&
             ok;
    face.holdFootswitch(true);
    ok = save(face, 2.0f, output.getChildFile("editor-face-footswitch-held@2x.png")) && ok;
    face.holdFootswitch(false);
    face.setBypassed(true);
    ok = save(face, 1.0f, output.getChildFile("editor-face-bypassed.png")) && ok;
    // Bypass has to end first, or the dimming would be painted over the panel too.
    face.setBypassed(false);
    face.showAdvancedPanel(true);
    ok = save(face, 1.0f, output.getChildFile("editor-face-advanced.png")) && ok;
    std::printf("%s\n", output.getFullPathName().toRawUTF8());
    return ok ? 0 : 1;
}

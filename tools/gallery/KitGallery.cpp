// Renders every widget of the interface kit in its main states into PNG
// files, so the kit can be looked at without a host:
//   vyr_gallery <output folder>

#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/dialogs/ConfirmContent.h"
#include "interface_kit/dialogs/PresetNameContent.h"
#include "interface_kit/look/DefaultLookAndFeelScope.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/HalvexHitboxLNF.h"
#include "interface_kit/look/HalvexWhiteSmallKnobVectorLNF.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/VunkLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/EphemeralOverlay.h"
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "interface_kit/widgets/InteractiveSlider.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/widgets/SimpleVUMeter.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "interface_kit/widgets/ToggleImageButton.h"

#include "BinaryData.h"

#include <juce_events/juce_events.h>

namespace
{
// Collects pictures of widgets: save writes one PNG and keeps the image, and saveContactSheet
// later tiles the kept ones. The functions below build widgets on the stack, put them into a state
// by setting fields or calling their fade and tick methods, and pass them to save. They share one
// start time from main and add to it, so animations move on without waiting. The contact sheet has
// to come last, since it holds only what was saved before it.
class Gallery
{
public:
    explicit Gallery(juce::File folder) : output(std::move(folder)) { output.createDirectory(); }

    // Paints the component over the editor's panel colour and saves it at 2x.
    void save(juce::Component& component, const juce::String& name)
    {
        const auto bounds = component.getLocalBounds();
        // Twice the component's size plus a 16-pixel margin on every side: a 128 x 32 button
        // becomes a 288 x 96 image.
        juce::Image image(juce::Image::ARGB, bounds.getWidth() * 2 + 32,
                          bounds.getHeight() * 2 + 32, true);
        {
            juce::Graphics g(image);
            g.fillAll(halvex::ui::palette::panel);
            // Scaling comes before the shift, so the margin stays 16 output pixels; the other way
            // round it would double to 32 and push the widget off centre.
            g.addTransform(juce::AffineTransform::scale(2.0f).translated(16.0f, 16.0f));
            // Paints the component and its children straight into the image, so no window is
            // needed. The true flag ignores the component's own alpha level.
            component.paintEntireComponent(g, true);
        }
        write(image, name);
        // Keeps a reference to the same pixels for the contact sheet, not a second copy.
        images.add(image);
    }

    // Every image on one sheet, in the order they were made.
    void saveContactSheet()
    {
        constexpr int columns = 6, cell = 280;
        // Rounds up so that a partly filled last row still gets its space: 36 images need 6 rows,
        // 37 would need 7.
        const int rows = (images.size() + columns - 1) / columns;
        juce::Image sheet(juce::Image::ARGB, columns * cell, rows * cell, true);
        juce::Graphics g(sheet);
        g.fillAll(halvex::ui::palette::ink);
        for (int i = 0; i < images.size(); ++i)
        {
            // Fills row by row: image 8 lands in column 2 of row 1, at x = 560, y = 280.
            const juce::Rectangle<int> area((i % columns) * cell, (i / columns) * cell, cell, cell);
            // Leaves 8 pixels free on each side of the cell. Larger images shrink to fit 264 x
            // 264, while smaller ones keep their size and are centred.
            g.drawImageWithin(images[i], area.getX() + 8, area.getY() + 8, cell - 16, cell - 16,
                              juce::RectanglePlacement::centred |
                                  juce::RectanglePlacement::onlyReduceInSize);
        }
        // Goes to write rather than save, so the sheet doesn't become one of its own images or add
        // to count.
        write(sheet, "contact-sheet");
    }

    int count() const noexcept { return images.size(); }

private:
    void write(const juce::Image& image, const juce::String& name)
    {
        const auto file = output.getChildFile(name + ".png");
        // The stream would otherwise append to a picture left by an earlier run, and the old one
        // would still be what a reader finds at the start of the file.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }

    juce::File output;
    juce::Array<juce::Image> images;
};

juce::Image embeddedImage(const char* data, int size)
{
    // The cache recognises embedded data by its address, so asking again for the same resource can
    // return the image already decoded.
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Font editorFont(float height)
{
    return juce::Font(halvex::ui::montserratFont(height));
}

// The bar buttons as the editor sets them up.
void barButtons(Gallery& gallery, juce::uint32 now)
{
    // The limiter button at SAFE: filled, light background, contrasting text.
    BarButton limiter("SAFE", editorFont(15.0f));
    limiter.setBounds(0, 0, 128, 32);
    limiter.filledStyle = true;
    limiter.autoContrastText = true;
    limiter.useCustomColours = true;
    limiter.customBackground = juce::Colour(0xffe6e7e8u);
    // White text on a nearly white background (230, 231, 232) would hardly be readable as given,
    // which makes this a telling case for autoContrastText.
    limiter.customText = halvex::ui::palette::white;
    gallery.save(limiter, "bar-button-idle");
    limiter.startHoverFade(1.0f, now);
    // One step with a time 400 ms after the start stands in for the frames a running editor would
    // deliver.
    limiter.stepHoverFade(now + 400);
    gallery.save(limiter, "bar-button-hover");
    limiter.stopHoverFade();

    // The channel-mode button on a mono bus: greyed and not clickable.
    BarButton channelMode("MONO", editorFont(15.0f));
    channelMode.setBounds(0, 0, 128, 32);
    channelMode.filledStyle = true;
    channelMode.disableHoverOutline();
    channelMode.useCustomColours = true;
    // The leading 8c is alpha, about 55 percent, so the panel colour painted by save shows through
    // the dark grey.
    channelMode.customBackground = juce::Colour(0x8c2d2d2du);
    channelMode.customText = halvex::ui::palette::grey;
    channelMode.setInterceptsMouseClicks(false, false);
    gallery.save(channelMode, "bar-button-disabled");

    // The slot buttons: the active slot lit, the other one not.
    for (auto [name, text, active] : {std::tuple{"bar-button-slot-active", "A", true},
                                      std::tuple{"bar-button-slot-inactive", "B", false}})
    {
        BarButton slot(text, editorFont(18.0f));
        slot.setBounds(0, 0, 34, 34);
        slot.outlineHoverFill = true;
        slot.setActive(active);
        // The two slots form a pair, so each is rounded on its outer side and square where they
        // meet: A on the left, B on the right.
        if (active)
            slot.setRoundedCorners(true, false, false, true);
        else
            slot.setRoundedCorners(false, true, true, false);
        gallery.save(slot, name);
    }

    // A dialog button.
    BarButton save("SAVE", editorFont(16.0f));
    save.setBounds(0, 0, 128, 32);
    save.filledStyle = true;
    save.accentStyle = true;
    save.alwaysLightText = true;
    gallery.save(save, "bar-button-dialog");
}

// Photographs one slider under two look-and-feels at each position, so the large and small knob
// can be compared at the same value.
void knobs(Gallery& gallery)
{
    VunkLookAndFeel bigKnob;
    bigKnob.knobImage =
        embeddedImage(BinaryData::QAT_PEDALS_OD_KNOB_png, BinaryData::QAT_PEDALS_OD_KNOB_pngSize);
    for (auto [name, proportion] :
         {std::pair{"min", 0.0}, std::pair{"mid", 0.5}, std::pair{"max", 1.0}})
    {
        InteractiveSlider knob;
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        // Without a text box the whole area is left to the rotary drawing.
        knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange(0.0, 1.0);
        knob.setValue(proportion, juce::dontSendNotification);
        knob.setLookAndFeel(&bigKnob);
        knob.setBounds(0, 0, 80, 80);
        gallery.save(knob, juce::String("knob-large-") + name);
        knob.setLookAndFeel(&halvex::ui::whiteSmallKnobLookAndFeel);
        // The small knob is shown at 64 x 64, so the bounds change together with the
        // look-and-feel.
        knob.setBounds(0, 0, 64, 64);
        gallery.save(knob, juce::String("knob-small-") + name);
        // Both look-and-feels outlive this knob; detaching it leaves no reference behind when the
        // loop pass ends.
        knob.setLookAndFeel(nullptr);
    }
}

void toggles(Gallery& gallery, juce::uint32 now)
{
    // The bypass footswitch shows its image only while held; bypassed, the
    // editor's dim overlay lies over it.
    ToggleImageButton toggle("bypassOn");
    toggle.onImage = embeddedImage(BinaryData::QAT_PEDALS_CMP_TOGGLE_png,
                                   BinaryData::QAT_PEDALS_CMP_TOGGLE_pngSize);
    toggle.imageOnlyWhileDown = true;
    // A bare parent that lets the switch and the dimming layer be painted together in one picture,
    // with 16 units around the 48 x 48 switch.
    juce::Component body;
    body.setSize(80, 80);
    body.addAndMakeVisible(toggle);
    toggle.setBounds(16, 16, 48, 48);
    EphemeralOverlay dim;
    dim.fillColour = halvex::ui::palette::black;
    dim.cornerRadius = 0.0f;
    // Added after the switch so that it lies on top, and hidden at first so that the off and held
    // pictures are not dimmed.
    body.addChildComponent(dim);
    dim.setBounds(body.getLocalBounds());

    toggle.setToggleState(false, juce::dontSendNotification);
    gallery.save(body, "footswitch-off");
    toggle.setState(juce::Button::buttonDown);
    gallery.save(body, "footswitch-held");
    // Released before the toggle is switched on, otherwise the last picture would still show the
    // held image.
    toggle.setState(juce::Button::buttonNormal);
    toggle.setToggleState(true, juce::dontSendNotification);
    dim.showPersistent(0.72f, now);
    dim.tick(now + 400);
    gallery.save(body, "footswitch-on");

    auto lookAndFeel = halvex::ui::createHitboxLookAndFeel();
    HalvexPanelToggleHitboxButton hitbox("panel");
    // The button gets only a raw pointer. lookAndFeel is declared first and so outlives it.
    hitbox.setLookAndFeel(lookAndFeel.get());
    hitbox.setBounds(0, 0, 176, 34);
    gallery.save(hitbox, "panel-hitbox-idle");
    hitbox.startHoverFade(1.0f);
    hitbox.tick(now + 400);
    // startHoverFade is given no time here, and now was read before the earlier pictures were
    // made, so now + 400 may already be past. Reading the clock again gives a tick at least 400 ms
    // after the fade began.
    hitbox.tick(juce::Time::getMillisecondCounter() + 400);
    gallery.save(hitbox, "panel-hitbox-hover");
    hitbox.setLookAndFeel(nullptr);
}

void overlays(Gallery& gallery, juce::uint32 now)
{
    EphemeralOverlay overlay;
    overlay.setBounds(0, 0, 176, 34);
    overlay.usePanelStyle = false;
    overlay.showPersistent(0.72f, now);
    overlay.tick(now + 400);
    gallery.save(overlay, "overlay-flat");
    // The same overlay is painted again without another tick, so the two pictures differ in style
    // and not in fade progress.
    overlay.usePanelStyle = true;
    gallery.save(overlay, "overlay-panel");

    InfoPanel panel;
    panel.setBounds(0, 0, 240, 288);
    gallery.save(panel, "info-panel");

    // Never painted itself; it only supplies the value for the caption, which holds a pointer to
    // it.
    juce::Slider knob;
    knob.setRange(0.0, 100.0);
    knob.setValue(42.0, juce::dontSendNotification);
    SmallKnobTextOverlay caption;
    caption.slider = &knob;
    caption.caption = "MIX";
    caption.setBounds(0, 0, 64, 16);
    gallery.save(caption, "knob-caption-idle");
    // Starts the drag state by a direct call, since there is no mouse here, and then refreshes the
    // text for the second picture.
    caption.beginDrag();
    caption.refreshText();
    gallery.save(caption, "knob-caption-dragging");
}

juce::String gainText(double value)
{
    auto text = juce::String(value, 2);
    // Small negative values round to a signed zero: -0.004 becomes "-0.00", which is shown as
    // "0.00 dB".
    if (text == "-0.00")
        text = "0.00";
    return text + " dB";
}

void faders(Gallery& gallery, juce::uint32 now)
{
    for (auto [name, value, dragging] :
         {std::tuple{"low", -24.0, false}, std::tuple{"unity", 0.0, false},
          std::tuple{"high", 12.0, false}, std::tuple{"dragging", -12.5, true},
          std::tuple{"dragging-widest", -28.88, true}})
    {
        IOVerticalSlider fader("INPUT");
        fader.setRange(-30.0, 30.0, 0.01);
        // Gives the fader the text format defined above, so -12.5 reads "-12.50 dB".
        fader.textFromValueFunction = [](double v)
        {
            return gainText(v);
        };
        fader.setValue(value, juce::dontSendNotification);
        fader.setBounds(0, 0, 60, 266);
        if (dragging)
        {
            // What a drag leaves on screen: the value in place of the caption.
            fader.showsValue = true;
            // The label is put into its final state by hand, and tick is left to the other branch,
            // so nothing moves it on before the picture is taken.
            fader.labelState = IOVerticalSlider::LabelState::dragging;
            fader.labelAlpha = 1.0f;
        }
        else
            fader.tick(now);
        gallery.save(fader, juce::String("fader-") + name);
    }

    for (auto [name, level] : {std::pair{"quiet", 0.2f}, std::pair{"loud", 0.9f}})
    {
        SimpleVUMeter meter;
        // Before C++20 a lambda can't capture a structured binding, hence the ordinary local.
        const float l = level;
        meter.setSources([l] { return l; }, [] { return true; });
        meter.setBounds(0, 0, 10, 220);
        // A new component starts out invisible, and this one has no parent that would have shown
        // it through addAndMakeVisible.
        meter.setVisible(true);
        for (int i = 0; i < 60; ++i)
            meter.tick(now + static_cast<juce::uint32>(i * 16));
        gallery.save(meter, juce::String("vu-meter-") + name);
        meter.clearSources();
    }
}

void delayControl(Gallery& gallery, juce::uint32 now)
{
    for (auto [name, ms, hover] : {std::tuple{"zero", 0.0f, false}, std::tuple{"mid", 2.5f, false},
                                   std::tuple{"hover", 4.2f, true}})
    {
        MsDelayForPhaseControl control;
        // Plays the part of the parameter: the getter and the setter both refer to this one local.
        float value = ms;
        control.setCallbacks([&value] { return value; }, [&value](float v) { value = v; }, [] {},
                             [] {});
        // Matches what the getter returns, so the displayed number and its source agree.
        control.setValueMs(ms);
        control.setBounds(0, 0, 60, 32);
        if (hover)
        {
            control.startHoverFade(1.0f);
            control.tick(now + 400);
            // As with the panel hitbox, the fade start takes no time argument, so a second tick is
            // based on a fresh clock reading.
            control.tick(juce::Time::getMillisecondCounter() + 400);
        }
        gallery.save(control, juce::String("delay-control-") + name);
    }
}
void dialogs(Gallery& gallery)
{
    HvxDialog::ConfirmContent confirm(
        "DELETE PRESET", "Delete \"User/My Lead\"? This can't be undone.", "DELETE", "CANCEL");
    gallery.save(confirm, "dialog-confirm");

    HvxDialog::ConfirmContent error("Preset not loaded",
                                    "We couldn't load this preset. Please try again.", "OK", {});
    gallery.save(error, "dialog-error");

    // The builder gives the host, and so the field, the content's look-and-feel.
    HvxDialog::PresetNameContent name("SAVE PRESET", "Name your preset.", "My Lead");
    // Points the component at its own member. It has to be cleared again below, because members
    // are destroyed before the Component base that still holds the reference.
    name.setLookAndFeel(&name.lookAndFeel);
    gallery.save(name, "dialog-preset-name");
    name.setLookAndFeel(nullptr);
}

void presetBrowser(Gallery& gallery)
{
    using Item = PresetMenuItem;
    // The list is flat and its order is the display order; nesting is expressed by the paths
    // alone, as in "User/Live/Encore" under the header "User/Live".
    std::vector<Item> items{
        {Item::folderHeader, "Factory", "Factory", false, false},
        {Item::preset, "Factory/Default", "Default", false, true},
        {Item::preset, "Factory/Bass Grind", "Bass Grind", true, true},
        {Item::preset, "Factory/Rat Parade", "Rat Parade", false, true},
        {Item::folderHeader, "User", "User", false, false},
        {Item::preset, "User/My Lead", "My Lead", false, false},
        {Item::preset, "User/Drums 2", "Drums 2", false, false},
        {Item::folderHeader, "User/Live", "Live", false, false},
        {Item::preset, "User/Live/Encore", "Encore", false, false},
        {Item::separator, {}, {}, false, false},
        {Item::savePreset, {}, "Save Preset", false, false},
        {Item::deleteCurrentPreset, {}, "Delete Current Preset", false, false},
    };
    // Passed to the browser by address, so it is declared first and outlives it.
    HvxDialog::PresetCalloutContent::FolderStates folders{{"User/Live", false}};
    // The callbacks do nothing, since nothing is clicked while the picture is made.
    HvxDialog::PresetCalloutContent browser(
        items, [](const juce::String&) {}, [] {}, [] {}, true, &folders, [] {}, false);
    // Fixes the width at 260 and keeps the height the content already has after construction.
    browser.setSize(260, browser.getHeight());
    gallery.save(browser, "preset-browser");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: vyr_gallery <output folder>\n");
        return 2;
    }
    // Has to exist before the first component or font and go away after the last, so it comes
    // first.
    juce::ScopedJuceInitialiser_GUI juce;
    // As in the editor: fonts given by name resolve to the embedded typefaces.
    const halvex::ui::DefaultLookAndFeelScope embeddedFonts;
    Gallery gallery{juce::File::getCurrentWorkingDirectory().getChildFile(argv[1])};
    // Read once and shared, so the galleries that take it start from the same moment.
    const auto now = juce::Time::getMillisecondCounter();
    barButtons(gallery, now);
    knobs(gallery);
    toggles(gallery, now);
    overlays(gallery, now);
    faders(gallery, now);
    delayControl(gallery, now);
    dialogs(gallery);
    presetBrowser(gallery);
    // Runs after all the galleries, because it tiles only the images collected so far.
    gallery.saveContactSheet();
    std::printf("%d images in %s\n", gallery.count(), argv[1]);
    return 0;
}

/*
 * Pins down the editor's geometry, its child order and the reuse of its scaled background. The
 * fixture gives each test its own processor, and openEditor() must come before ui(), which reaches
 * the widgets. Stacking is read from the editor's child list, in which a later child lies over an
 * earlier one. The tests change state, step the timer by hand and then read the bounds or the
 * order again. Painting is checked by calling paint() on software images, so no window has to be
 * on the screen.
 */
#include "EditorFixture.h"

#include "support/TestImages.h"

namespace
{
using EditorLayoutTest = EditorFixture;

// Bounds are relative to each widget's own parent, not to the window. The manual button at (56,
// 152), for example, lies in the info panel at (8, 72), which puts it at (64, 224) in the window.
// The literals are meant to be exact: moving a widget in the editor means changing its row here
// too.
TEST_F(EditorLayoutTest, EveryControlSitsAtItsFixedPosition)
{
    openEditor();
    const struct
    {
        juce::Component* control;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {&ui().previousPresetButton(), {134, 15, 34, 34}},
        {&ui().presetDisplayButton(), {168, 15, 176, 34}},
        {&ui().nextPresetButton(), {344, 15, 34, 34}},
        {&ui().slotAButton(), {386, 15, 34, 34}},
        {&ui().slotBButton(), {420, 15, 34, 34}},
        {&ui().advancedToggleButton(), {462, 15, 34, 34}},
        {&ui().driveKnob(), {152, 104, 80, 80}},
        {&ui().amountKnob(), {280, 104, 80, 80}},
        {&ui().freqKnob(), {216, 184, 80, 80}},
        {&ui().ledImage(), {216, 280, 80, 80}},
        {&ui().bypassButton(), {232, 344, 48, 48}},
        {&ui().inputMeter(), {64, 176, 8, 176}},
        {&ui().outputMeter(), {440, 176, 8, 176}},
        {&ui().inputSlider(), {38, 162, 60, 266}},
        {&ui().outputSlider(), {414, 162, 60, 266}},
        {&ui().infoHitbox(), {16, 0, 128, 64}},
        {&ui().infoPanel(), {8, 72, 240, 288}},
        {&ui().manualButton(), {56, 152, 128, 32}},
        {&ui().websiteButton(), {56, 192, 128, 32}},
        {&ui().shortcutsButton(), {56, 232, 128, 32}},
        {&ui().advancedPanel(), {256, 72, 240, 344}},
        {&ui().channelModeButton(), {56, 24, 128, 32}},
        {&ui().limiterButton(), {56, 64, 128, 32}},
        {&ui().polarityButton(), {56, 104, 60, 32}},
        {&ui().delayControl(), {124, 104, 60, 32}},
        {&ui().filterPlacementButton(), {56, 144, 128, 32}},
        {&ui().hpfKnob(), {16, 200, 64, 64}},
        {&ui().mixKnob(), {88, 200, 64, 64}},
        {&ui().lpfKnob(), {160, 200, 64, 64}},
        {&ui().knobOverlay(0), {16, 272, 64, 16}},
        {&ui().knobOverlay(1), {88, 272, 64, 16}},
        {&ui().knobOverlay(2), {160, 272, 64, 16}},
        {&ui().versionLabel(), {16, 304, 208, 16}},
        {&ui().bypassDimOverlay(), {0, 64, 512, 464}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the component's
    // name tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.control->getBounds(), c.bounds) << c.control->getName();

    // Each meter lies directly behind its fader.
    EXPECT_EQ(editor->getIndexOfChildComponent(&ui().inputMeter()) + 1,
              editor->getIndexOfChildComponent(&ui().inputSlider()));
    // An index difference of exactly one leaves no room for another child between the two. The
    // fader has the higher index, so it gets the mouse where they overlap: it spans x 414 to 474,
    // and the meter only 440 to 448.
    EXPECT_EQ(editor->getIndexOfChildComponent(&ui().outputMeter()) + 1,
              editor->getIndexOfChildComponent(&ui().outputSlider()));
}

// The order matters where widgets overlap. The LED covers y 280 to 360 and the bypass button
// starts at y 344, so the button has to come later in the list to stay on top in the shared 16
// rows.
TEST_F(EditorLayoutTest, EveryPartsWidgetsAreTheWindowsOwnChildrenInTheirStackingOrder)
{
    // The parts own their widgets, but the window holds them as direct
    // children: z-order, hit-testing and focus are the window's alone.
    openEditor();
    auto& a = ui();
    const std::vector<juce::Component*> bottomToTop = {&a.driveKnob(),
                                                       &a.amountKnob(),
                                                       &a.freqKnob(),
                                                       &a.inputMeter(),
                                                       &a.inputSlider(),
                                                       &a.outputMeter(),
                                                       &a.outputSlider(),
                                                       &a.ledImage(),
                                                       &a.bypassButton(),
                                                       &a.infoHitbox(),
                                                       &a.bypassDimOverlay(),
                                                       &a.infoPanel(),
                                                       &a.advancedPanel(),
                                                       &a.previousPresetButton(),
                                                       &a.nextPresetButton(),
                                                       &a.presetDisplayButton(),
                                                       &a.slotAButton(),
                                                       &a.slotBButton(),
                                                       &a.advancedToggleButton(),
                                                       &a.presetFlashOverlay(),
                                                       &a.buttonFlashOverlay()};
    std::vector<juce::Component*> children;
    // The gesture shield is a helper and not one of the parts' widgets, so it is left out. The
    // comparison below is of whole lists: any other child added to the window needs a place in
    // bottomToTop.
    for (auto* child : editor->getChildren())
        if (child != editor->getGestureShield())
            children.push_back(child);
    EXPECT_EQ(children, bottomToTop);

    // Widgets inside a panel belong to that panel, so they move, hide and stack with it and are
    // absent from the list above.
    for (auto* control : std::initializer_list<juce::Component*>{
             &a.manualButton(), &a.websiteButton(), &a.shortcutsButton()})
        EXPECT_EQ(control->getParentComponent(), &a.infoPanel());
    for (auto* control : std::initializer_list<juce::Component*>{
             &a.channelModeButton(), &a.limiterButton(), &a.polarityButton(), &a.delayControl(),
             &a.filterPlacementButton(), &a.hpfKnob(), &a.mixKnob(), &a.lpfKnob(),
             &a.versionLabel()})
        EXPECT_EQ(control->getParentComponent(), &a.advancedPanel());
}

// The overlay starts at y 64 and reaches the window's bottom edge: 528 - 64 gives its usual height
// of 464. At a height of 40 the same sum would give -24, and at 64 exactly 0; both must end as 0.
TEST_F(EditorLayoutTest, ALowWindowGivesTheDimOverlayNoHeight)
{
    openEditor();
    editor->setSize(512, 40);
    EXPECT_EQ(ui().bypassDimOverlay().getHeight(), 0);
    // The knob keeps its place and size in the small window, as positions don't scale with the
    // window's height.
    EXPECT_EQ(ui().driveKnob().getBounds(), juce::Rectangle<int>(152, 104, 80, 80));
    editor->setSize(512, 64);
    EXPECT_EQ(ui().bypassDimOverlay().getHeight(), 0);
}

// Children of the editor from the bottom, only those the layering names.
std::vector<juce::Component*> layerOrder(VyrAudioProcessorEditor& editor,
                                         const std::vector<juce::Component*>& layers)
{
    // The outer loop runs over the editor's children, so the result follows the real stacking and
    // not the order of the list passed in. A layer that is no longer a child is simply absent,
    // which makes the result shorter.
    std::vector<juce::Component*> order;
    for (auto* child : editor.getChildren())
        if (std::find(layers.begin(), layers.end(), child) != layers.end())
            order.push_back(child);
    return order;
}

TEST_F(EditorLayoutTest, LayersKeepTheirOrderAfterEveryKindOfChange)
{
    openEditor();
    auto& a = ui();
    const std::vector<juce::Component*> expected = {&a.driveKnob(),
                                                    &a.bypassDimOverlay(),
                                                    &a.infoPanel(),
                                                    &a.advancedPanel(),
                                                    &a.previousPresetButton(),
                                                    &a.nextPresetButton(),
                                                    &a.presetDisplayButton(),
                                                    &a.slotAButton(),
                                                    &a.slotBButton(),
                                                    &a.advancedToggleButton(),
                                                    &a.presetFlashOverlay(),
                                                    &a.buttonFlashOverlay()};
    // Reads the children anew at each call, so every check sees the order after the latest change.
    const auto order = [&]
    {
        return layerOrder(*editor, expected);
    };
    const auto check = [&](const char* after)
    {
        // The info and advanced panels swap when only one is open; the rest
        // stays put.
        auto seen = order();
        EXPECT_EQ(seen.size(), expected.size()) << after;
        EXPECT_EQ(seen.front(), &a.driveKnob()) << after;
        EXPECT_EQ(seen[1], &a.bypassDimOverlay()) << after;
        // Indexes 2 and 3 belong to the two panels, so the exact comparison resumes at 4, with the
        // previous preset button.
        EXPECT_EQ(std::vector<juce::Component*>(seen.begin() + 4, seen.end()),
                  std::vector<juce::Component*>(expected.begin() + 4, expected.end()))
            << after;
    };

    // Straight after construction the panels' order is fixed as well, so here the whole list is
    // compared.
    EXPECT_EQ(order(), expected);
    check("construction");

    set(ParameterIds::bypass, 1.0f);
    editor->timerCallback();
    check("bypass on");

    editor->advancedPanel().setAdvancedPanelOpen(true);
    check("advanced panel opened");
    editor->infoPanelView().toggleInfoPanel();
    check("info panel opened");

    ui().presetFlashOverlay().flash(50, 300, 0.4f, 1);
    // Restacking is asked for outright while the flash overlay is in use, so the check covers the
    // order that restackLayers() itself leaves.
    editor->restackLayers();
    check("flash");

    // A dialog covers everything and hides the dim overlay.
    auto* host = ui().pushModal();
    // The last child is the topmost one, so the dialog's host has to lie even above the two flash
    // overlays.
    EXPECT_EQ(editor->getChildren().getLast(), host);
    EXPECT_EQ(host->getBounds(), editor->getLocalBounds());
    EXPECT_FALSE(ui().bypassDimOverlay().isVisible());

    // Closing a panel under an open dialog must neither lift a layer above the dialog nor bring
    // the dim overlay back, although bypass is still on.
    editor->advancedPanel().setAdvancedPanelOpen(false);
    EXPECT_EQ(editor->getChildren().getLast(), host);
    EXPECT_FALSE(ui().bypassDimOverlay().isVisible());

    editor->modalStack().removeModal(host);
    EXPECT_EQ(ui().modalCount(), 0);
    // Bypass has been on since the start of the test, so removing the last dialog has to bring the
    // dim back without another timer step.
    EXPECT_TRUE(ui().bypassDimOverlay().isVisible());
    check("dialog closed");
}

TEST_F(EditorLayoutTest, TheBackgroundIsScaledOnceAndThenCopied)
{
    openEditor();
    // A stand-in picture at twice the window's size.
    ui().backgroundImage() = solidImage(1024, 1056, juce::Colour(0xff336699u));
    juce::Image canvas(juce::Image::ARGB, 512, 528, true, juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics object before the canvas and the cached picture are
        // examined.
        juce::Graphics g(canvas);
        editor->paint(g);
    }
    const auto& cached = ui().scaledBackground();
    ASSERT_TRUE(cached.isValid());
    EXPECT_EQ(cached.getWidth(), 512);
    EXPECT_EQ(cached.getHeight(), 528);
    EXPECT_EQ(canvas.getPixelAt(100, 100), juce::Colour(0xff336699u));

    // The address of the pixel data identifies the buffer. If the second paint scaled the picture
    // again into a new image, the size and colour would still match, but the address would not.
    const juce::Image::BitmapData first(cached, juce::Image::BitmapData::readOnly);
    const auto* pixels = first.data;
    {
        juce::Graphics g(canvas);
        editor->paint(g);
    }
    const juce::Image::BitmapData second(ui().scaledBackground(),
                                         juce::Image::BitmapData::readOnly);
    EXPECT_EQ(second.data, pixels);

    // At twice the scale the copy is made again at that size.
    juce::Image doubled(juce::Image::ARGB, 1024, 1056, true, juce::SoftwareImageType());
    {
        juce::Graphics g(doubled);
        // The transform stands for a display at double scale: the editor still paints 512 by 528
        // units, which now cover 1024 by 1056 pixels.
        g.addTransform(juce::AffineTransform::scale(2.0f));
        editor->paint(g);
    }
    EXPECT_EQ(ui().scaledBackground().getWidth(), 1024);
    // Pixel (900, 900) is unit (450, 450) at this scale. It lies outside a 512 by 528 picture, so
    // it has the right colour only if the background fills the doubled canvas.
    EXPECT_EQ(doubled.getPixelAt(900, 900), juce::Colour(0xff336699u));
}
} // namespace

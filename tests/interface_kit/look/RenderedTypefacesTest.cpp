/*
 * Draws real components and checks that the text they paint uses only the four embedded typefaces.
 * typefacesDrawnBy collects the typefaces used by a component or a drawing function, and
 * expectOnlyEmbedded compares that set with the embedded ones by address. Fonts that carry only a
 * name depend on the default look-and-feel, so each test holds a DefaultLookAndFeelScope while it
 * draws.
 */
#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/dialogs/PresetNameContent.h"
#include "interface_kit/look/DefaultLookAndFeelScope.h"
#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/TransparentCalloutLookAndFeel.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/IOVerticalSlider.h"
#include "interface_kit/widgets/MsDelayForPhaseControl.h"
#include "interface_kit/widgets/SmallKnobTextOverlay.h"
#include "support/TypefaceRecorder.h"

#include <gtest/gtest.h>

namespace
{
using namespace halvex::ui;
using Typefaces = std::set<const juce::Typeface*>;

Typefaces embeddedTypefaces()
{
    return {montserratMediumTypeface().get(), montserratBoldTypeface().get(),
            montserratLightTypeface().get(), jostBlackTypeface().get()};
}

juce::String describe(const Typefaces& faces)
{
    juce::StringArray names;
    for (const auto* face : faces)
        names.add(face->getName() + " " + face->getStyle());
    return names.joinIntoString(", ");
}

// Something was drawn, and only in our typefaces.
void expectOnlyEmbedded(const Typefaces& drawn, const char* what)
{
    const auto ours = embeddedTypefaces();
    // An empty set would pass the loop below without a single check, so drawing no text counts as
    // a failure.
    EXPECT_FALSE(drawn.empty()) << what;
    for (const auto* face : drawn)
        EXPECT_EQ(ours.count(face), 1u) << what << ": " << describe(drawn);
}

juce::Font namedOnly(float height)
{
    // The font carries only a name and no typeface, so the typeface has to be looked up when it is
    // drawn.
    return juce::Font(
        juce::FontOptions(juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain));
}

TEST(RenderedTypefaces, NameOnlyFontsResolveToOursUnderAnyLookAndFeelWhileAScopeLives)
{
    const auto drawWithCalloutLook = [](juce::Graphics& g)
    {
        juce::Label label;
        label.setLookAndFeel(TransparentCalloutLookAndFeel::getShared().get());
        label.setFont(namedOnly(14.0f));
        label.setText("Some factory presets", juce::dontSendNotification);
        label.setSize(200, 20);
        label.paintEntireComponent(g, true);
        // The look-and-feel is shared and not owned by the label, so the label lets go of it
        // before it is destroyed.
        label.setLookAndFeel(nullptr);
    };

    // Remembered by address, to show that the same object is the default again once the last scope
    // has ended.
    auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();
    {
        const DefaultLookAndFeelScope outer;
        {
            const DefaultLookAndFeelScope inner;
            expectOnlyEmbedded(typefacesDrawnBy(200, 20, drawWithCalloutLook), "inner");
        }
        // The first scope still holds it.
        EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(),
                  DefaultLookAndFeelScope::getInstalled());
        expectOnlyEmbedded(typefacesDrawnBy(200, 20, drawWithCalloutLook), "outer");
    }
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), before);
    EXPECT_EQ(DefaultLookAndFeelScope::getInstalled(), nullptr);
}

TEST(RenderedTypefaces, BrowserFactoryWarningInTheCallout)
{
    const DefaultLookAndFeelScope scope;
    // Declared before the content, so this reference keeps the look-and-feel alive until the
    // content is gone.
    const auto lookAndFeel = TransparentCalloutLookAndFeel::getShared();
    std::vector<PresetMenuItem> items{
        {PresetMenuItem::folderHeader, "Factory", "FACTORY", false, false},
        {PresetMenuItem::preset, "Factory/A", "A", true, true},
        {PresetMenuItem::savePreset, {}, {}, false, false}};
    HvxDialog::PresetCalloutContent content(items, nullptr, nullptr, nullptr, true, nullptr,
                                            nullptr, true);
    content.setLookAndFeel(lookAndFeel.get());
    content.setSize(406, 200);
    // The warning is drawn on its own below, so first make sure that the content really shows it.
    ASSERT_TRUE(content.warningLabel.isVisible());

    expectOnlyEmbedded(typefacesDrawnBy(content.warningLabel), "warning");
    expectOnlyEmbedded(typefacesDrawnBy(content), "browser");
    content.setLookAndFeel(nullptr);
}

TEST(RenderedTypefaces, NameFieldAndItsPopupMenu)
{
    const DefaultLookAndFeelScope scope;
    HvxDialog::PresetNameContent content("Save preset", "Name your preset.", "My Lead");
    content.setLookAndFeel(&content.lookAndFeel);
    expectOnlyEmbedded(typefacesDrawnBy(content), "name dialog");

    // The field's right-click menu draws with the field's look-and-feel.
    auto& lookAndFeel = content.textEditor.getLookAndFeel();
    // Draws one active, highlighted item directly, so no menu has to be opened.
    const auto menuItem = [&lookAndFeel](juce::Graphics& g)
    {
        lookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 24}, false, true, true, false, false, "Paste",
                                      "Ctrl+V", nullptr, nullptr);
    };
    expectOnlyEmbedded(typefacesDrawnBy(200, 24, menuItem), "field menu");
    // The look-and-feel is a member of the content, so it is detached before the content's members
    // are destroyed.
    content.setLookAndFeel(nullptr);
}

TEST(RenderedTypefaces, BarButtonsAndCaptions)
{
    const DefaultLookAndFeelScope scope;

    // The first button's font carries its typeface; the second has only a name and depends on the
    // installed scope.
    BarButton factoryFont("PRESET", juce::Font(montserratFont(16.0f)));
    BarButton nameOnlyFont("MANUAL", namedOnly(16.0f));
    IOVerticalSlider fader("INPUT");
    fader.setRange(-30.0, 30.0, 0.01);
    SmallKnobTextOverlay overlay;
    overlay.caption = "DRIVE";
    MsDelayForPhaseControl delay;

    struct Case
    {
        juce::Component* component;
        int width, height;
        const char* what;
    };
    const Case cases[] = {{&factoryFont, 120, 32, "bar button"},
                          {&nameOnlyFont, 120, 32, "bar button, font by name"},
                          {&fader, 60, 300, "fader caption"},
                          {&overlay, 90, 24, "knob caption"},
                          {&delay, 90, 40, "delay control"}};
    for (const auto& c : cases)
    {
        // A component needs a size first: with empty bounds it would draw no text and fail the
        // check.
        c.component->setSize(c.width, c.height);
        expectOnlyEmbedded(typefacesDrawnBy(*c.component), c.what);
    }
}
} // namespace

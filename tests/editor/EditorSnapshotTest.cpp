#include "EditorFixture.h"

namespace
{
// Renders the editor as the host would show it, in its main states. With
// VYR_EDITOR_SNAPSHOT_DIR set the pictures are written there as PNG files
// for a person to look at.
class EditorSnapshotTest : public EditorFixture
{
protected:
    juce::Image snapshot(const char* name, float scale = 1.0f)
    {
        auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, scale);
        if (const char* folder = std::getenv("VYR_EDITOR_SNAPSHOT_DIR"))
        {
            const auto file = juce::File(folder).getChildFile(juce::String(name) + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out(file);
            juce::PNGImageFormat().writeImageToStream(image, out);
        }
        return image;
    }

    // Lets every fade run to its end.
    void settle()
    {
        editor->timerCallback();
        ui().tickAnimations(juce::Time::getMillisecondCounter() + 1000);
    }

    static float brightness(const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt(x, y).getBrightness();
        return (float)(sum / area.getWidth() / area.getHeight());
    }
};

TEST_F(EditorSnapshotTest, MainStatesRender)
{
    openEditor();
    settle();
    const auto plain = snapshot("editor");
    EXPECT_EQ(plain.getWidth(), 512);
    EXPECT_EQ(plain.getHeight(), 528);
    // As a HiDPI host shows it.
    const auto doubled = snapshot("editor@2x", 2.0f);
    EXPECT_EQ(doubled.getWidth(), 1024);

    set(ParameterIds::bypass, 1.0f);
    settle();
    const auto bypassed = snapshot("editor-bypassed");
    // The body darkens; the preset bar above the overlay does not.
    const juce::Rectangle<int> body(100, 380, 300, 120);
    if (brightness(plain, body) > 0.05f)
        EXPECT_LT(brightness(bypassed, body), brightness(plain, body) * 0.5f);
    set(ParameterIds::bypass, 0.0f);
    settle();

    editor->advancedPanel().setAdvancedPanelOpen(true);
    settle();
    snapshot("editor-advanced");
    editor->advancedPanel().setAdvancedPanelOpen(false);

    editor->infoPanelView().toggleInfoPanel();
    settle();
    snapshot("editor-info");
}
} // namespace

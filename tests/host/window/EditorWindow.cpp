/*
 * Holds the plug-in's editor in a desktop window and asks the X server what became of it: whether
 * it is mapped, where it lies and what it looks like. open() builds the window, show() maps it and
 * waits for a steady picture, and click targets and captures all start from editorOnScreen().
 * Mapping and position are read over short-lived connections opened for one question each.
 */
#include "host/window/EditorWindow.h"

#include "host/window/MessageLoop.h"
#include "host/window/ScreenCapture.h"

#include <X11/Xlib.h>

namespace windowhost
{
namespace
{
struct XConnection
{
    XConnection() : display(XOpenDisplay(nullptr)) {}
    ~XConnection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    Display* display;
};

// Enough of the picture is not black: the host's own embedding component
// paints black until the plug-in's window has drawn over it.
bool looksDrawn(const juce::Image& image)
{
    if (!image.isValid())
        return false;
    int lit = 0, total = 0;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4, ++total)
            if (image.getPixelAt(x, y).getPerceivedBrightness() > 0.08f)
                ++lit;
    // More than a tenth of the samples must be lit: 512 x 528 gives 128 * 132 = 16896 of them, so
    // 1690 lit ones are enough and 1689 are not.
    return lit * 10 > total;
}
} // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(juce::AudioPluginInstance& plugin)
{
    auto* editor = plugin.createEditorIfNeeded();
    if (editor == nullptr)
        return nullptr;
    return std::unique_ptr<EditorWindow>(new EditorWindow(editor));
}

EditorWindow::EditorWindow(juce::AudioProcessorEditor* editor)
    : juce::DocumentWindow("VYR", juce::Colours::black, 0, true), hostedEditor(editor)
{
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    // The window now owns the editor and takes its size from it; hostedEditor is only an alias and
    // must not be deleted.
    setContentOwned(editor, true);
    setTopLeftPosition(60, 60);
    // Other tests may open windows on the same display meanwhile: none of
    // them may cover this one, take its clicks or spoil its pictures.
    setAlwaysOnTop(true);
}

EditorWindow::~EditorWindow()
{
    // Deletes the editor while the window around it still exists; the pumping then dispatches what
    // this has queued.
    clearContentComponent();
    pumpMessages(20);
}

bool EditorWindow::isMappedOnServer() const
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return false;
    XConnection x;
    XWindowAttributes attributes{};
    return x.display != nullptr &&
           XGetWindowAttributes(x.display,
                                (Window)(juce::pointer_sized_uint)peer->getNativeHandle(),
                                &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool EditorWindow::show(int timeoutMilliseconds)
{
    setVisible(true);
    toFront(true);
    if (!waitUntil([this] { return isMappedOnServer(); }, timeoutMilliseconds))
        return false;
    juce::Image previous;
    // The first round has no earlier picture and cannot pass, so two captures in a row must agree.
    // This wait gets the full time-out again, so show() can take about twice the time given.
    return waitUntil(
        [&]
        {
            auto now = capture();
            const bool still =
                previous.isValid() && looksDrawn(now) && meanDifference(previous, now) < 1.0;
            previous = now;
            if (!still)
                pumpMessages(50);
            return still;
        },
        timeoutMilliseconds);
}

void EditorWindow::hide()
{
    setVisible(false);
    waitUntil([this] { return !isMappedOnServer(); });
}

juce::Rectangle<int> EditorWindow::editorOnScreen() const
{
    auto* peer = getPeer();
    XConnection x;
    if (peer == nullptr || x.display == nullptr)
        return {};
    // Only the position comes from the server; the size is the editor's as the host sees it.
    const auto inPeer = getLocalArea(hostedEditor, hostedEditor->getLocalBounds());
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x.display, (Window)(juce::pointer_sized_uint)peer->getNativeHandle(),
                          DefaultRootWindow(x.display), inPeer.getX(), inPeer.getY(), &rootX,
                          &rootY, &child);
    return inPeer.withPosition(rootX, rootY);
}

juce::Point<int> EditorWindow::toScreen(juce::Point<int> editorPoint) const
{
    return editorOnScreen().getPosition() + editorPoint;
}

juce::Point<int> EditorWindow::outside() const
{
    const auto area = editorOnScreen();
    return {area.getRight() + 40, area.getBottom() + 40};
}

juce::Image EditorWindow::capture() const
{
    return captureScreen(editorOnScreen());
}
} // namespace windowhost

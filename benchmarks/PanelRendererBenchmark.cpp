// The kit's shadowed panel painted with the framework's software renderer:
// an unchanged panel (every repaint of a dialog or the browser), and the
// first paint at a size not seen before (the browser changing height).

#include "interface_kit/look/Palette.h"
#include "interface_kit/look/PanelRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace halvex::ui;

PanelStyle browserStyle()
{
    auto style = makePanelStyle(palette::surface);
    style.cornerRadius = 12.0f;
    return style;
}

PanelStyle dialogStyle()
{
    auto style = defaultPanelStyle();
    style.cornerRadius = 12.0f;
    return style;
}

void paint(benchmark::State& state, const PanelStyle& style, int width, int height)
{
    juce::Image target(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics warmUp(target);
        drawPanel(warmUp, target.getBounds().toFloat(), style);
    }
    for (auto _ : state)
    {
        juce::Graphics g(target);
        drawPanel(g, target.getBounds().toFloat(), style);
        benchmark::DoNotOptimize(target.getPixelData());
    }
}

void unchangedBrowserPanel(benchmark::State& state)
{
    paint(state, browserStyle(), 406, 400);
}

void unchangedDialogPanel(benchmark::State& state)
{
    paint(state, dialogStyle(), 480, 180);
}

// Each iteration a height the renderer has not seen yet.
void browserPanelAtANewHeight(benchmark::State& state)
{
    static int height = 300;
    const auto style = browserStyle();
    for (auto _ : state)
    {
        ++height;
        juce::Image target(juce::Image::ARGB, 406, height, true, juce::SoftwareImageType());
        juce::Graphics g(target);
        drawPanel(g, target.getBounds().toFloat(), style);
        benchmark::DoNotOptimize(target.getPixelData());
    }
}
} // namespace

BENCHMARK(unchangedBrowserPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(unchangedDialogPanel)->Unit(benchmark::kMicrosecond);
// Bounded: every new height stays in the caches.
BENCHMARK(browserPanelAtANewHeight)->Unit(benchmark::kMillisecond)->Iterations(20);

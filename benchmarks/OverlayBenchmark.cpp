// One second of the editor's 16 ms steps while bypassed: the dim overlay over
// the editor body has finished its rise and stands at 0.72. Each repaint it
// asks for is painted with the software renderer, as the window would.

#include "interface_kit/look/Palette.h"
#include "interface_kit/widgets/EphemeralOverlay.h"

#include <benchmark/benchmark.h>

namespace
{
// Remembers that a repaint was asked for.
struct RepaintFlag : juce::CachedComponentImage
{
    bool asked = false;
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return asked = true; }
    bool invalidate(const juce::Rectangle<int>&) override { return asked = true; }
    void releaseResources() override {}
};

void steadyBypassDim(benchmark::State& state, bool repaintEveryStep)
{
    juce::Component editor;
    editor.setSize(512, 528);
    EphemeralOverlay dim;
    dim.fillColour = halvex::ui::palette::black;
    editor.addAndMakeVisible(dim);
    dim.setBounds(0, 64, 512, 464);
    dim.showPersistent(0.72f, 0);
    dim.tick(1000);

    auto* flag = new RepaintFlag();
    dim.setCachedComponentImage(flag);
    juce::Image window(juce::Image::ARGB, 512, 528, true, juce::SoftwareImageType());

    juce::uint32 now = 1000;
    int repaints = 0;
    for (auto _ : state)
    {
        for (int step = 0; step < 62; ++step)
        {
            flag->asked = false;
            dim.tick(now += 16);
            if (repaintEveryStep)
                dim.repaint();
            if (flag->asked)
            {
                ++repaints;
                juce::Graphics g(window);
                g.fillAll(halvex::ui::palette::panel);
                g.setOpacity(dim.getAlpha());
                dim.paint(g);
            }
        }
    }
    state.counters["repaints/s"] =
        benchmark::Counter((double)repaints / (double)state.iterations());
    dim.setCachedComponentImage(nullptr);
}

void steadyBypassDimOneSecond(benchmark::State& state)
{
    steadyBypassDim(state, false);
}

// What the overlay cost when it repainted on every step.
void steadyBypassDimRepaintingEveryStep(benchmark::State& state)
{
    steadyBypassDim(state, true);
}
} // namespace

BENCHMARK(steadyBypassDimOneSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(steadyBypassDimRepaintingEveryStep)->Unit(benchmark::kMillisecond);

/*
 * Runs the opening and closing fades from a timer and passes the black backdrop between stacked
 * hosts. startFade notes the start time, and each step works out its progress from the clock, so
 * late ticks do not lengthen the fade. beginClose records the present alpha and dim, so closing in
 * the middle of an opening continues from there. When no other open host takes the backdrop, the
 * closing one fades it out itself.
 */
#include "interface_kit/dialogs/ModalTransitionHost.h"
#include "interface_kit/look/AlphaByte.h"

namespace halvex::ui
{
ModalTransitionHost::ModalTransitionHost() : container(std::make_unique<juce::Component>())
{
    setOpaque(false);
    container->setVisible(true);
    addAndMakeVisible(*container);
    container->setAlpha(0.0f);
}

ModalTransitionHost::~ModalTransitionHost()
{
    stopTimer();
}

void ModalTransitionHost::beginClose(std::function<void()> onFinished)
{
    beginClose(std::move(onFinished), juce::Time::getMillisecondCounterHiRes());
}

void ModalTransitionHost::beginClose(std::function<void()> onFinished, double nowMs)
{
    if (closing)
        return; // onFinished goes out of scope uncalled

    closing = true;
    onCloseFinished = std::move(onFinished);
    startAlpha = container->getAlpha();
    startLevel = dimLevel;

    if (dimming)
    {
        if (auto* parent = getParentComponent())
        {
            // Goes from the topmost child down and gives the backdrop, at its present level, to
            // the first host that is not closing. This host stops painting it in the same pass, so
            // the two never dim together.
            for (int i = parent->getNumChildComponents(); --i >= 0;)
            {
                auto* below = dynamic_cast<ModalTransitionHost*>(parent->getChildComponent(i));
                if (below == nullptr || below == this || below->closing)
                    continue;

                below->dimming = true;
                below->dimLevel = dimLevel;
                below->startLevel = dimLevel;
                below->repaint();
                dimming = false;
                break;
            }
        }
    }

    container->setEnabled(false);
    startFade(nowMs);
}

void ModalTransitionHost::startFade(double nowMs)
{
    fadeStartMs = nowMs;
    startTimer(fadeTimerMs);
}

void ModalTransitionHost::step(double nowMs)
{
    // At 62.5 ms p is 0.25 and f is about 0.156; at 125 ms both are 0.5. The clamp holds a late
    // step at the end value.
    const auto p = juce::jlimit(0.0, 1.0, (nowMs - fadeStartMs) / fadeMs);
    const auto f = (float)(p * p * (3.0 - 2.0 * p));

    if (closing)
    {
        container->setAlpha((1.0f - f) * startAlpha);
        dimLevel = (1.0f - f) * startLevel;
    }
    else
    {
        // The dim rises from the level taken over from another host, not from 0.
        container->setAlpha(f);
        dimLevel = startLevel + (1.0f - startLevel) * f;
    }
    repaint();

    if (p >= 1.0)
    {
        // Stopped before the completion runs, because no member may be touched after that.
        stopTimer();
        if (closing)
        {
            // Taken out first: the completion usually deletes this host.
            auto finished = std::move(onCloseFinished);
            onCloseFinished = nullptr;
            if (finished)
                finished();
        }
    }
}

void ModalTransitionHost::timerCallback()
{
    step(juce::Time::getMillisecondCounterHiRes());
}

void ModalTransitionHost::paint(juce::Graphics& g)
{
    if (!dimming)
        return;
    g.fillAll(juce::Colour(0xff000000u).withAlpha(alphaByte(dimLevel * dimAlpha)));
}
} // namespace halvex::ui

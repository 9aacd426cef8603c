#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace panelFade
{
inline constexpr int fadeMs = 200;

inline void openPanel(juce::ComponentAnimator& animator, juce::Component& panel)
{
    // fadeIn makes the panel visible itself; it does nothing for a panel that
    // already shows at full alpha.
    animator.fadeIn(&panel, fadeMs);
    panel.setVisible(true);
}

inline void closePanel(juce::ComponentAnimator& animator, juce::Component& panel)
{
    // The proxy image does the fading; the panel itself goes at once.
    if (panel.isShowing())
        animator.animateComponent(&panel, panel.getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);
    panel.setVisible(false);
}
} // namespace panelFade

#include "interface_kit/look/DefaultLookAndFeelScope.h"

namespace halvex::ui
{
namespace
{
struct InstalledDefault
{
    int scopes = 0;
    std::unique_ptr<HvxGlobalLNF> lookAndFeel;
    juce::WeakReference<juce::LookAndFeel> previous;
};

InstalledDefault& installed()
{
    static InstalledDefault state;
    return state;
}

void makeDefault(juce::LookAndFeel* lookAndFeel)
{
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel);
    // The framework caches name-to-typeface look-ups made through the old default.
    juce::Typeface::clearTypefaceCache();
}
} // namespace

DefaultLookAndFeelScope::DefaultLookAndFeelScope()
{
    auto& state = installed();
    if (state.scopes++ > 0)
        return;

    state.previous = &juce::LookAndFeel::getDefaultLookAndFeel();
    state.lookAndFeel = std::make_unique<HvxGlobalLNF>();
    makeDefault(state.lookAndFeel.get());
}

DefaultLookAndFeelScope::~DefaultLookAndFeelScope()
{
    auto& state = installed();
    if (--state.scopes > 0)
        return;

    // The framework must not hold a default that is about to be deleted.
    makeDefault(state.previous.get());
    state.lookAndFeel.reset();
}

juce::LookAndFeel* DefaultLookAndFeelScope::getInstalled()
{
    return installed().lookAndFeel.get();
}
} // namespace halvex::ui

#pragma once

#include "interface_kit/look/HvxGlobalLNF.h"

#include <memory>

namespace halvex::ui
{
// While at least one scope lives, the framework's default look-and-feel is
// one shared HvxGlobalLNF. The framework resolves every font given only by a
// name through the default look-and-feel, whatever look-and-feel the drawing
// component has, so this is what makes such fonts come out in our typefaces.
// The editor holds one for its whole life, declared before its components.
// Message thread, or with the message manager locked.
class DefaultLookAndFeelScope
{
public:
    DefaultLookAndFeelScope();
    ~DefaultLookAndFeelScope();

    // The look-and-feel installed as the default while any scope lives.
    static juce::LookAndFeel* getInstalled();

private:
    JUCE_DECLARE_NON_COPYABLE(DefaultLookAndFeelScope)
};
} // namespace halvex::ui

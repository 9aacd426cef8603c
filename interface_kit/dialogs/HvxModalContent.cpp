/*
 * Paints the default panel with the dialogs' own corner radius; the component is not opaque, so
 * what lies behind still shows at the rounded corners.
 */
#include "interface_kit/dialogs/HvxModalContent.h"

#include "interface_kit/look/PanelRenderer.h"

namespace HvxDialog
{
HvxModalContent::HvxModalContent()
{
    setOpaque(false);
}

HvxModalContent::~HvxModalContent() = default;

bool HvxModalContent::acceptsReturnKey() const
{
    return true;
}

void HvxModalContent::paint(juce::Graphics& g)
{
    auto style = halvex::ui::defaultPanelStyle();
    style.cornerRadius = panelCornerRadius;
    halvex::ui::drawPanel(g, getLocalBounds().toFloat(), style);
}
} // namespace HvxDialog

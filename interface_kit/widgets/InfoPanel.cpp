/*
 * Paints one rounded card over the component's whole bounds in the shared panel style.
 */
#include "interface_kit/widgets/InfoPanel.h"

#include "interface_kit/look/PanelRenderer.h"

void InfoPanel::paint(juce::Graphics& g)
{
    auto style = halvex::ui::defaultPanelStyle();
    style.cornerRadius = 12.0f;
    halvex::ui::drawPanel(g, getLocalBounds().toFloat(), style);
}

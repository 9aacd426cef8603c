/*
 * Tracks the row under the mouse in a list box and repaints just the rows whose hover state
 * changes. The rows sit inside the viewport's content, so the list box registers there as a mouse
 * listener, checks that registration again on each resize and removes it on destruction. Moves and
 * drags are turned into a row number; wheel events from outside the content go to the visible
 * scroll bars.
 */
#include "interface_kit/browser/HoverListBox.h"

#include <cmath>

namespace HvxDialog
{
HoverListBox::HoverListBox(const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox(name, listModel)
{
    attachToViewportContent();
}

HoverListBox::~HoverListBox()
{
    if (viewportContent != nullptr)
        viewportContent->removeMouseListener(this);
}

void HoverListBox::mouseMove(const juce::MouseEvent& e)
{
    updateHoveredRow(e);
}

void HoverListBox::mouseDrag(const juce::MouseEvent& e)
{
    updateHoveredRow(e);
}

void HoverListBox::mouseExit(const juce::MouseEvent&)
{
    if (hoveredRow == -1)
        return;

    const int old = hoveredRow;
    hoveredRow = -1;
    repaintRow(old);
}

void HoverListBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The viewport has already scrolled on a wheel over the rows; acting on
    // the listener's copy too would scroll every notch twice.
    if (comesFromViewportContent(e))
        return;

    bool handled = false;

    if (!juce::approximatelyEqual(wheel.deltaX, 0.0f) && getHorizontalScrollBar().isVisible())
    {
        getHorizontalScrollBar().mouseWheelMove(e, wheel);
        handled = true;
    }

    if (!juce::approximatelyEqual(wheel.deltaY, 0.0f) && getVerticalScrollBar().isVisible())
    {
        getVerticalScrollBar().mouseWheelMove(e, wheel);
        handled = true;
    }

    // With no visible scroll bar for the movement, the base class passes the event to the parent,
    // so an enclosing view can scroll.
    if (!handled)
        juce::Component::mouseWheelMove(e, wheel);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    // Checked again here in case the viewport's content was replaced since the last attach.
    attachToViewportContent();
}

void HoverListBox::updateHoveredRow(const juce::MouseEvent& e)
{
    // The event may come from a row component, so its position is converted to the list box's
    // coordinates first.
    const auto position = e.getEventRelativeTo(this).position;
    auto* listViewport = getViewport();
    const int top = listViewport != nullptr ? listViewport->getY() : 0;
    const int viewY = listViewport != nullptr ? listViewport->getViewPositionY() : 0;
    const int heightOfRow = juce::jmax(1, getRowHeight());

    // Takes off the viewport's top edge and adds the scroll offset. With top 20, offset 30 and
    // rows 24 high, y 50 gives 60 / 24 = 2.5, so row 2. Above the rows, y 10 at offset 0 gives
    // about -0.42, which floor makes -1; a plain cast would give row 0.
    int row = (int)std::floor((position.y - (float)top + (float)viewY) / (float)heightOfRow);
    const int numRows = getListBoxModel() != nullptr ? getListBoxModel()->getNumRows() : 0;

    if (position.x < 0.0f || position.x > (float)getWidth() || row < 0 || row >= numRows)
        row = -1;

    if (row == hoveredRow)
        return;

    const int old = hoveredRow;
    hoveredRow = row;

    if (old >= 0)
        repaintRow(old);
    if (row >= 0)
        repaintRow(row);
}

void HoverListBox::attachToViewportContent()
{
    auto* listViewport = getViewport();
    auto* content = listViewport != nullptr ? listViewport->getViewedComponent() : nullptr;

    // Unchanged content keeps its existing registration.
    if (content == viewportContent.getComponent())
        return;

    if (viewportContent != nullptr)
        viewportContent->removeMouseListener(this);

    viewportContent = content;

    // The true argument also delivers events from components nested in the content, which is how
    // moves over the rows arrive.
    if (content != nullptr)
        content->addMouseListener(this, true);
}

bool HoverListBox::comesFromViewportContent(const juce::MouseEvent& e) const
{
    auto* source = e.eventComponent;
    auto* content = viewportContent.getComponent();
    return source != nullptr && content != nullptr &&
           (source == content || content->isParentOf(source));
}
} // namespace HvxDialog

/*
 * Shows presets, their folders and the save and delete actions as a list inside a call-out. The
 * full list stays in items, while rows holds what is visible now; toggling a folder rebuilds rows
 * from items, resizes the call-out and sets the scroll position again. Clicks arrive in
 * listBoxItemClicked, which either toggles a folder or runs a callback and then dismisses the
 * menu. Those callbacks may delete this content, so the click path works through copies and safe
 * pointers. Folder states can live in a map owned by the caller, which lets them outlast one menu.
 */
#include "interface_kit/browser/PresetCalloutContent.h"

#include "interface_kit/look/Fonts.h"
#include "interface_kit/look/Palette.h"
#include "interface_kit/look/PanelRenderer.h"

namespace HvxDialog
{
namespace
{
namespace palette = halvex::ui::palette;

const juce::Colour hoverFill{0xd98e8e8eu};

// The rows that light up under the mouse. Delete counts even while it is disabled; headers and
// separators don't.
bool isActionRow(int kind)
{
    return kind == PresetMenuItem::preset || kind == PresetMenuItem::savePreset ||
           kind == PresetMenuItem::deleteCurrentPreset;
}

void drawRowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.drawText(text, area, juce::Justification::centredLeft, true);
}

// Draws in a square whose side s is the shorter side of the area, then moves it to the area's
// centre. The corner size is 0.18 of s but at most 3: for s = 20 that gives 3.6, cut to 3. The tab
// rises from 0.33 s to 0.18 s.
juce::Path makeFolderOutline(juce::Rectangle<float> area)
{
    const float s = juce::jmin(area.getWidth(), area.getHeight());
    const float c = juce::jmin(0.18f * s, 3.0f);
    const float top = 0.33f * s;

    juce::Path p;
    p.startNewSubPath(c, top);
    p.lineTo(0.1f * s, top);
    p.lineTo(0.2f * s, 0.18f * s);
    p.lineTo(0.65f * s, 0.18f * s);
    p.lineTo(0.75f * s, top);
    p.lineTo(s - c, top);
    p.quadraticTo(s, top, s, top + c);
    p.lineTo(s, s - c);
    p.quadraticTo(s, s, s - c, s);
    p.lineTo(c, s);
    p.quadraticTo(0.0f, s, 0.0f, s - c);
    p.lineTo(0.0f, top + c);
    p.quadraticTo(0.0f, top, c, top);
    p.closeSubPath();

    p.applyTransform(juce::AffineTransform::translation(area.getCentreX() - s * 0.5f,
                                                        area.getCentreY() - s * 0.5f));
    return p;
}

void drawTick(juce::Graphics& g, juce::Rectangle<float> area)
{
    // Maps fractions of the area to points, so the tick scales with its box.
    const auto at = [&area](float fx, float fy)
    {
        return juce::Point<float>(area.getX() + fx * area.getWidth(),
                                  area.getY() + fy * area.getHeight());
    };

    juce::Path tick;
    tick.startNewSubPath(at(0.15f, 0.55f));
    tick.lineTo(at(0.4f, 0.8f));
    tick.lineTo(at(0.85f, 0.2f));

    g.setColour(palette::white);
    g.strokePath(tick, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
}
} // namespace

// The argument is moved into rows and items is copied from rows, so rows has to be initialised
// first; the order of declaration in the class decides that.
PresetCalloutContent::PresetCalloutContent(
    std::vector<PresetMenuItem> itemsToShow,
    std::function<void(const juce::String&)> presetChosenCallback,
    std::function<void()> saveCallback, std::function<void()> deleteCallback, bool isDeleteEnabled,
    FolderStates* sharedFolderStates, std::function<void()> dismissCallback,
    bool showFactoryWarning)
    : rows(std::move(itemsToShow)), items(rows), folderStates(sharedFolderStates),
      onPresetChosen(std::move(presetChosenCallback)), onSave(std::move(saveCallback)),
      onDelete(std::move(deleteCallback)), onDismiss(std::move(dismissCallback)),
      deleteEnabled(isDeleteEnabled), factoryInstallFailed(showFactoryWarning),
      list("PresetList", this)
{
    // Added hidden; resized shows it when the factory warning is wanted.
    addChildComponent(warningLabel);

    addAndMakeVisible(list);
    list.setRowHeight(rowHeight);
    if (auto* viewport = list.getViewport())
        viewport->setSingleStepSizes(20, rowHeight);
    // A transparent list lets the rounded panel drawn by paint show through.
    list.setColour(juce::ListBox::backgroundColourId, juce::Colour(0x00000000u));
    list.setColour(juce::ListBox::outlineColourId, juce::Colour(0x00000000u));
    list.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId,
                                          juce::Colour(0x80ffffffu));
    list.getVerticalScrollBar().setColour(juce::ScrollBar::trackColourId, palette::track);

    setOpaque(false);
    setWantsKeyboardFocus(true);

    auto& map = folderMap();
    // emplace leaves existing entries alone, so a folder closed in a shared map stays closed and a
    // new one starts open.
    for (const auto& item : items)
        if (item.kind == PresetMenuItem::folderHeader)
            map.emplace(item.folderKey(), true);

    rebuildVisibleRows();

    const int current = firstCurrentPresetRow();
    if (current >= 0)
    {
        // The second argument tells the list not to scroll. Scrolling waits for resized, when the
        // list has its real height.
        list.selectRow(current, true);
        // Set after rebuildVisibleRows, whose own setSize can call resized and would use the flag
        // up too early.
        selectCurrentOnLayout = true;
    }
}

PresetCalloutContent::~PresetCalloutContent()
{
    // The list uses this object as its model and is destroyed after this body, so the link is cut
    // first.
    list.setModel(nullptr);
}

const juce::String& PresetCalloutContent::factoryWarningText()
{
    static const juce::String text(
        "Some factory presets couldn't be updated. If this continues, contact support.");
    return text;
}

PresetCalloutContent::FolderStates& PresetCalloutContent::folderMap()
{
    // The caller's map wins when there is one. It is held by pointer and has to outlive this
    // content.
    return folderStates != nullptr ? *folderStates : ownFolderStates;
}

const PresetCalloutContent::FolderStates& PresetCalloutContent::folderMap() const
{
    return folderStates != nullptr ? *folderStates : ownFolderStates;
}

int PresetCalloutContent::firstCurrentPresetRow() const
{
    // Searches the visible rows, so the result is -1 when the current preset sits in a closed
    // folder.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == PresetMenuItem::preset && rows[i].isCurrent)
            return (int)i;
    return -1;
}

void PresetCalloutContent::paint(juce::Graphics& g)
{
    auto style = halvex::ui::makePanelStyle(palette::surface);
    style.cornerRadius = 12.0f;
    halvex::ui::drawPanel(g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    // Leaves a margin of 4 on each side, and no negative size when the content is tiny.
    const int w = juce::jmax(getWidth() - 8, 0);
    const int hh = juce::jmax(getHeight() - 8, 0);

    if (factoryInstallFailed)
    {
        warningLabel.setVisible(true);
        warningLabel.setFont(juce::Font(juce::FontOptions(juce::Font::getDefaultSansSerifFontName(),
                                                          14.0f, juce::Font::plain)));
        warningLabel.setColour(juce::Label::textColourId, palette::white);
        warningLabel.setText(factoryWarningText(), juce::dontSendNotification);

        // The warning gets at most half the height, so the list keeps the rest: with hh = 200 and
        // a preferred height of 130, both get 100.
        const int f = juce::jmin(warningLabel.getPreferredHeight(w), hh / 2, hh);
        warningLabel.setBounds(4, 4, w, f);
        list.setBounds(4, f + 4, w, hh - f);
    }
    else
    {
        warningLabel.setVisible(false);
        list.setBounds(4, 4, w, hh);
    }

    if (selectCurrentOnLayout)
    {
        // A one-time jump to the current preset. Later layouts leave the user's scroll position
        // alone.
        selectCurrentOnLayout = false;
        const int current = firstCurrentPresetRow();
        if (current >= 0)
        {
            list.selectRow(current, true);
            scrollRowToTop(current);
        }
    }
}

int PresetCalloutContent::getNumRows()
{
    return (int)rows.size();
}

void PresetCalloutContent::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                            bool rowIsSelected)
{
    // A list box may ask for rows past the end of the model.
    if (row < 0 || row >= (int)rows.size())
        return;

    const auto& item = rows[(size_t)row];
    const int r = juce::jmax(width - 20, 0);
    const int hh = juce::jmax(height, 0);
    const juce::Rectangle<float> background(4.0f, 2.0f, (float)juce::jmax(width - 8, 0),
                                            (float)juce::jmax(height - 4, 0));

    // A preset is filled because it is current, not because the list has it selected; selection
    // matters for the save and delete rows.
    const bool current = item.kind == PresetMenuItem::preset && item.isCurrent;
    const bool selectedAction =
        rowIsSelected && (item.kind == PresetMenuItem::savePreset ||
                          (item.kind == PresetMenuItem::deleteCurrentPreset && deleteEnabled));

    // The solid fill takes precedence over the hover fill.
    if (current || selectedAction)
    {
        g.setColour(palette::ink);
        g.fillRoundedRectangle(background, 12.0f);
    }
    else if (isActionRow(item.kind) && row == list.hoveredRow)
    {
        g.setColour(hoverFill);
        g.fillRoundedRectangle(background, 12.0f);
    }

    g.setColour(palette::white);

    switch (item.kind)
    {
    case PresetMenuItem::folderHeader:
    {
        g.setFont(juce::Font(halvex::ui::montserratBoldFont(18.0f)));
        drawRowText(g, item.label, {10, 0, juce::jmax(r - 26, 0), hh});

        // For a width of 200, r is 180: the text ends at 164 and the icon runs from 170 to 190.
        const juce::Rectangle<float> iconArea((float)(r - 10), 6.0f, 20.0f,
                                              (float)juce::jmax(height - 12, 0));
        // An open folder's icon is brighter than a closed one's.
        g.setColour(palette::white.withAlpha(isFolderExpanded(item) ? 0.9f : 0.45f));
        g.strokePath(makeFolderOutline(iconArea),
                     juce::PathStrokeType(1.6f, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded));
        break;
    }
    case PresetMenuItem::preset:
    {
        g.setFont(juce::Font(halvex::ui::montserratFontWithFallback(17.0f)));
        if (item.isCurrent)
        {
            // With room to spare tickSpace is 16: the tick covers x from 12 to 24 and the text
            // area starts at 26. The leading spaces in both labels make up the rest of the indent.
            const int tickSpace = juce::jmin(r, 16);
            drawTick(g, {12.0f, 6.0f, (float)juce::jmax(tickSpace - 4, 0),
                         (float)juce::jmax(height - 12, 0)});
            drawRowText(g, "  " + item.label, {tickSpace + 10, 0, r - tickSpace, hh});
        }
        else
        {
            drawRowText(g, "       " + item.label, {10, 0, r, hh});
        }
        break;
    }
    case PresetMenuItem::separator:
    {
        const float y = (float)(height / 2);
        g.setColour(palette::black);
        g.drawLine(8.0f, y, (float)(width - 8), y, 1.0f);
        break;
    }
    case PresetMenuItem::savePreset:
        g.setFont(juce::Font(halvex::ui::montserratFontWithFallback(17.0f)));
        drawRowText(g, "Save Preset", {10, 0, r, hh});
        break;
    case PresetMenuItem::deleteCurrentPreset:
        g.setFont(juce::Font(halvex::ui::montserratFontWithFallback(17.0f)));
        if (!deleteEnabled)
            g.setColour(palette::ink);
        drawRowText(g, "Delete Current Preset", {10, 0, r, hh});
        break;
    default:
        break;
    }
}

void PresetCalloutContent::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int)rows.size())
        return;

    // Tells after the callbacks whether this content still exists.
    const juce::Component::SafePointer<PresetCalloutContent> safeThis(this);
    const auto& item = rows[(size_t)row];

    switch (item.kind)
    {
    case PresetMenuItem::folderHeader:
        // This rebuilds rows, so item refers to nothing valid afterwards and must not be used
        // again.
        toggleFolder(item);
        // The rebuild may have selected the current preset's row. Returning here, without a
        // dismissal, keeps the menu open.
        list.deselectAllRows();
        return;
    case PresetMenuItem::preset:
    {
        list.selectRow(row, true);
        // A copy: the callback may rebuild the rows it came from.
        const juce::String key = item.key;
        // Called through copies: a callback may close and delete this content.
        if (auto chosen = onPresetChosen)
            chosen(key);
        break;
    }
    case PresetMenuItem::separator:
        list.deselectAllRows();
        return;
    case PresetMenuItem::savePreset:
        if (auto save = onSave)
            save();
        break;
    case PresetMenuItem::deleteCurrentPreset:
        // With delete disabled nothing is removed, but the click still closes the menu.
        if (auto remove = onDelete; remove && deleteEnabled)
            remove();
        break;
    default:
        return;
    }

    if (safeThis != nullptr)
        safeThis->dismiss();
}

void PresetCalloutContent::dismiss()
{
    const juce::Component::SafePointer<PresetCalloutContent> safeThis(this);
    if (safeThis == nullptr || !onDismiss)
        return;

    // The owner deletes this content while closing the call-out.
    const auto callback = onDismiss;
    callback();
}

bool PresetCalloutContent::isFolderExpanded(const PresetMenuItem& header) const
{
    const auto& map = folderMap();
    const auto found = map.find(header.folderKey());
    // A folder without an entry counts as open.
    return found == map.end() || found->second;
}

void PresetCalloutContent::toggleFolder(const PresetMenuItem& header)
{
    // The header may be one of the rows about to be rebuilt.
    const juce::String key = header.folderKey();
    const bool expanded = isFolderExpanded(header);
    folderMap()[key] = !expanded;
    lastToggledFolder = key;
    // Tells the next rebuild to bring this folder's header to the top instead of jumping to the
    // current preset.
    folderToggled = true;
    rebuildVisibleRows();
}

void PresetCalloutContent::rebuildVisibleRows()
{
    auto* viewport = list.getViewport();
    // Read before the rows change, since updating the list can move the view.
    const auto remembered = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();
    const bool afterToggle = folderToggled;
    // Cleared at once, so it affects this one rebuild.
    folderToggled = false;

    rows.clear();
    // Holds the state of the latest header. Presets before the first header are shown; a closed
    // folder with three presets adds its header and nothing else. Separators and actions are kept
    // whatever the state.
    bool shown = true;
    for (const auto& item : items)
    {
        switch (item.kind)
        {
        case PresetMenuItem::folderHeader:
            shown = isFolderExpanded(item);
            rows.push_back(item);
            break;
        case PresetMenuItem::preset:
            if (shown)
                rows.push_back(item);
            break;
        default:
            rows.push_back(item);
            break;
        }
    }

    // The list has to learn the new row count before the size and the scroll position are set from
    // it.
    list.updateContent();
    updateCalloutSize();

    if (viewport != nullptr)
    {
        juce::Point<int> target = remembered;
        if (afterToggle)
        {
            for (size_t i = 0; i < rows.size(); ++i)
            {
                if (rows[i].kind == PresetMenuItem::folderHeader &&
                    rows[i].folderKey() == lastToggledFolder)
                {
                    // Puts the toggled header at the top, with its presets below it: a header at
                    // index 5 gives y = 5 * rowHeight. The viewport limits this near the end of
                    // the list.
                    target = {remembered.x, (int)i * rowHeight};
                    break;
                }
            }
        }
        viewport->setViewPosition(target);
    }

    const int current = firstCurrentPresetRow();
    if (current >= 0)
    {
        list.selectRow(current, true);
        // After a toggle the position set above must stand; otherwise the current preset decides
        // it.
        if (!afterToggle)
            scrollRowToTop(current);
    }
    else
    {
        list.deselectAllRows();
    }

    repaint();
}

void PresetCalloutContent::scrollRowToTop(int row)
{
    auto* viewport = list.getViewport();
    if (viewport == nullptr)
    {
        list.scrollToEnsureRowIsOnscreen(row);
        return;
    }

    // Leaves one row visible above the target: row 5 scrolls to 4 * rowHeight, while rows 0 and 1
    // scroll to the start.
    const int y = row >= 2 ? (row - 1) * rowHeight : 0;
    viewport->setViewPosition(viewport->getViewPositionX(), y);
}

// The point is in the coordinates of the call-out's parent, as it is passed to setTopLeftPosition.
// It takes effect at the next updateCalloutSize.
void PresetCalloutContent::setAnchor(juce::Point<int> topLeft)
{
    anchor = topLeft;
    hasAnchor = true;
}

void PresetCalloutContent::updateCalloutSize()
{
    const int h = heightForRows((int)rows.size());
    auto* box = findParentComponentOfClass<juce::CallOutBox>();

    // Not yet inside a call-out, as during construction: only the content's own height needs
    // setting.
    if (box == nullptr)
    {
        if (h != getHeight())
            setSize(getWidth(), h);
        return;
    }

    // Taken before any resizing, because setSize makes the box move. Without an anchor the box
    // stays where it is now.
    const auto position = hasAnchor ? anchor : box->getPosition();

    if (h != getHeight())
    {
        setSize(getWidth(), h);
        box->setBounds(box->getX(), box->getY(), getWidth(), h);
    }

    // The box re-places itself when its content changes size; put it back.
    box->setTopLeftPosition(position);
    juce::Component::SafePointer<juce::CallOutBox> safeBox(box);
    // Set again a moment later to override a placement that comes after this call. The box may be
    // closed by then, hence the safe pointer.
    juce::Timer::callAfterDelay(1,
                                [safeBox, position]
                                {
                                    if (safeBox != nullptr)
                                        safeBox->setTopLeftPosition(position);
                                });
}
} // namespace HvxDialog

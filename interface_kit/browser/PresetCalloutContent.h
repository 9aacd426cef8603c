#pragma once

#include "interface_kit/browser/HoverListBox.h"
#include "interface_kit/browser/PresetMenuItem.h"
#include "interface_kit/dialogs/ModalMessageLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace HvxDialog
{
// The preset browser's content: presets grouped under folder headers that
// fold, then a separator, "Save Preset" and "Delete Current Preset". Every
// choice ends by asking the owner to close the call-out through onDismiss.
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    using FolderStates = std::map<juce::String, bool>;

    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 14;

    // The content's height for a number of visible rows: the list grows to
    // maxVisibleRows and scrolls beyond.
    static constexpr int heightForRows(int visibleRows)
    {
        return rowHeight * juce::jmin(visibleRows, maxVisibleRows) + 8;
    }

    PresetCalloutContent(std::vector<PresetMenuItem> items,
                         std::function<void(const juce::String&)> onPresetChosen,
                         std::function<void()> onSave, std::function<void()> onDelete,
                         bool deleteEnabled, FolderStates* folderStates,
                         std::function<void()> onDismiss, bool factoryInstallFailed);
    ~PresetCalloutContent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                          bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& e) override;

    void dismiss();
    bool isFolderExpanded(const PresetMenuItem& header) const;
    void toggleFolder(const PresetMenuItem& header);
    void rebuildVisibleRows();
    void scrollRowToTop(int row);
    void updateCalloutSize();

    // Where the owner keeps the call-out box's top-left, in the coordinates
    // of the box's parent; the box goes back there after every resize.
    void setAnchor(juce::Point<int> topLeft);

    halvex::ui::ModalMessageLabel warningLabel;
    std::vector<PresetMenuItem> rows;
    std::vector<PresetMenuItem> items;
    FolderStates* folderStates = nullptr;
    FolderStates ownFolderStates;
    std::function<void(const juce::String&)> onPresetChosen;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    std::function<void()> onDismiss;
    bool deleteEnabled = false;
    // The last factory installation had a problem: a warning sits above the list.
    bool factoryInstallFailed = false;
    bool selectCurrentOnLayout = false;
    juce::Point<int> anchor;
    bool hasAnchor = false;
    juce::String lastToggledFolder;
    bool folderToggled = false;
    HoverListBox list;

    static const juce::String& factoryWarningText();

private:
    FolderStates& folderMap();
    const FolderStates& folderMap() const;
    int firstCurrentPresetRow() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetCalloutContent)
};
} // namespace HvxDialog

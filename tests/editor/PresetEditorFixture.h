#pragma once

#include "EditorTestAccess.h"
#include "interface_kit/browser/PresetCalloutContent.h"
#include "interface_kit/dialogs/ConfirmContent.h"
#include "interface_kit/dialogs/EmbeddedDialogHost.h"
#include "interface_kit/dialogs/PresetNameContent.h"
#include "support/MessageLoop.h"
#include "support/PresetStoreFixture.h"

#include <memory>

// An editor over a processor under a fresh HOME, with the preset files and
// dialogs its preset bar works on.
class PresetEditorFixture : public PresetStoreFixture
{
protected:
    std::unique_ptr<VyrAudioProcessorEditor> editor =
        std::make_unique<VyrAudioProcessorEditor>(*processor);
    VyrEditorTestAccess access{*editor};

    void TearDown() override
    {
        editor.reset();
        // Call-out boxes delete themselves through the message queue.
        pumpMessages();
    }

    // Lets the message loop run (posted calls, dismissed boxes, short
    // delayed calls): for a while, then until nothing more is pending.
    static void pumpMessages(int milliseconds = 0)
    {
        runMessageLoopFor(milliseconds);
        runMessageLoop();
    }

    // Puts the editor in a window of its own, away from the host tests'
    // windows, and waits for the window manager to give it the focus; false
    // without a display or when the focus never came.
    bool showInFocusedWindow()
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            return false;
        editor->setTopLeftPosition(720, 440);
        editor->addToDesktop(0);
        editor->setVisible(true);
        return runMessageLoopUntil(
            [this]
            {
                if (editor->getPeer() != nullptr && editor->getPeer()->isFocused())
                    return true;
                editor->toFront(true);
                return false;
            });
    }

    juce::File factory() const { return presets().getChildFile("Factory"); }
    juce::File user() const { return presets().getChildFile("User"); }

    // A valid preset file at a path below the presets folder, holding the
    // live settings.
    juce::File writePreset(const juce::String& relativePath)
    {
        const auto file = presets().getChildFile(relativePath + ".hvx");
        EXPECT_EQ(store().savePresetFile(file).code, 0) << relativePath;
        return file;
    }

    // Leaves only the given presets on disk.
    void usePresets(const juce::StringArray& relativePaths)
    {
        presets().deleteRecursively();
        presets().createDirectory();
        for (const auto& path : relativePaths)
            writePreset(path);
        editor->presetBar().rescanPresetList();
    }

    void setActiveKey(const juce::String& key)
    {
        editor->slotView().namePreset(access.activeSlot(), key);
    }
    juce::String activeKey() { return access.slotPresetKey(access.activeSlot()); }
    juce::String displayText() { return access.presetDisplayButton().getButtonText(); }

    juce::CallOutBox* callout() { return dynamic_cast<juce::CallOutBox*>(access.presetCallout()); }

    HvxDialog::PresetCalloutContent* browser()
    {
        if (auto* box = callout())
            for (auto* child : box->getChildren())
                if (auto* content = dynamic_cast<HvxDialog::PresetCalloutContent*>(child))
                    return content;
        return nullptr;
    }

    // The rows as "[FOLDER]", "name", "*name" (current), "-", "save", "delete".
    juce::StringArray describeRows(const std::vector<PresetMenuItem>& rows)
    {
        juce::StringArray out;
        for (const auto& row : rows)
        {
            switch (row.kind)
            {
            case PresetMenuItem::folderHeader:
                out.add("[" + row.label + "]");
                break;
            case PresetMenuItem::preset:
                out.add((row.isCurrent ? "*" : "") + row.label);
                break;
            case PresetMenuItem::separator:
                out.add("-");
                break;
            case PresetMenuItem::savePreset:
                out.add("save");
                break;
            default:
                out.add("delete");
                break;
            }
        }
        return out;
    }

    HvxDialog::EmbeddedDialogHost* dialog(int index)
    {
        auto& stack = access.modalStack();
        if (index < 0 || index >= (int)stack.size())
            return nullptr;
        return dynamic_cast<HvxDialog::EmbeddedDialogHost*>(stack[(size_t)index].get());
    }

    HvxDialog::EmbeddedDialogHost* topDialog() { return dialog(access.modalCount() - 1); }

    HvxDialog::ConfirmContent* topConfirm()
    {
        auto* host = topDialog();
        return host != nullptr ? dynamic_cast<HvxDialog::ConfirmContent*>(host->getContent())
                               : nullptr;
    }

    HvxDialog::PresetNameContent* topNameDialog()
    {
        auto* host = topDialog();
        return host != nullptr ? dynamic_cast<HvxDialog::PresetNameContent*>(host->getContent())
                               : nullptr;
    }

    juce::String topTitle()
    {
        if (auto* confirm = topConfirm())
            return confirm->titleLabel.getText();
        if (auto* name = topNameDialog())
            return name->titleLabel.getText();
        return {};
    }

    juce::String topMessage()
    {
        if (auto* confirm = topConfirm())
            return confirm->messageLabel.getText();
        return {};
    }

    // A click on a dialog button, as the button delivers it.
    static void click(juce::Button& button)
    {
        ASSERT_TRUE(button.onClick != nullptr);
        auto handler = button.onClick;
        handler();
    }

    // Runs every closing dialog's fade to its end, which removes it.
    void finishFades()
    {
        for (int guard = 0; guard < 8; ++guard)
        {
            bool stepped = false;
            for (int i = access.modalCount(); --i >= 0;)
            {
                auto* host = dialog(i);
                if (host != nullptr && host->closing)
                {
                    host->step(host->fadeStartMs + 1000.0);
                    stepped = true;
                    break;
                }
            }
            if (!stepped)
                return;
        }
    }

    // Types a name into the open name dialog and presses SAVE.
    void saveAs(const juce::String& name)
    {
        auto* content = topNameDialog();
        ASSERT_NE(content, nullptr);
        content->textEditor.setText(name);
        click(content->primaryButton);
    }

    float drive() { return value("vyrDriveDb"); }
};

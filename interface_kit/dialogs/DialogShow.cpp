/*
 * Opens the confirm and preset name dialogs by giving showEmbeddedModal a content, the builder
 * that wires it and a handler that adapts the result to the caller's callback. The builders point
 * the buttons at the finish function object with 1 or 0, and the first press leads to the handler.
 * Each builder casts to its own content class and leaves any other content unwired.
 */
#include "interface_kit/dialogs/DialogShow.h"

#include "interface_kit/dialogs/ConfirmContent.h"
#include "interface_kit/dialogs/EmbeddedModal.h"
#include "interface_kit/dialogs/PresetNameContent.h"

namespace
{
// The host then refers to an object inside its own content, so it has to drop the look-and-feel
// before the content goes; its destructor does so.
void useContentLookAndFeel(HvxDialog::HvxModalContent& content, juce::Component& host)
{
    if (&host.getLookAndFeel() != &content.lookAndFeel)
        host.setLookAndFeel(&content.lookAndFeel);
}
} // namespace

namespace HvxDialog
{
void showConfirmDialog(juce::Component* parent, const juce::String& title,
                       const juce::String& message, const juce::String& confirmText,
                       const juce::String& cancelText, std::function<void(int)> onResult)
{
    showEmbeddedModal(parent,
                      std::make_unique<ConfirmContent>(title, message, confirmText, cancelText),
                      wireConfirmContent,
                      [callback = std::move(onResult)](HvxModalContent*, int result)
                      {
                          if (callback)
                              callback(result);
                      });
}

void showPresetNameDialog(juce::Component* parent, const juce::String& title,
                          const juce::String& message, const juce::String& initialName,
                          std::function<void(int, const juce::String&)> onResult)
{
    showEmbeddedModal(parent, std::make_unique<PresetNameContent>(title, message, initialName),
                      wirePresetNameContent,
                      [callback = std::move(onResult)](HvxModalContent* content, int result)
                      {
                          if (!callback)
                              return;
                          // The content still exists here, because the handler runs before the
                          // parent is asked to close the host.
                          auto* nameContent = dynamic_cast<PresetNameContent*>(content);
                          // The text is passed on cancel too, so the callback has to check the
                          // result before it uses the name.
                          callback(result, nameContent != nullptr
                                               ? nameContent->textEditor.getText()
                                               : juce::String());
                      });
}

void wireConfirmContent(HvxModalContent* content, juce::Component* host,
                        std::function<void(int)> finish)
{
    auto* confirm = dynamic_cast<ConfirmContent*>(content);
    if (confirm == nullptr || host == nullptr)
        return;

    // Each button keeps its own copy of finish; the copies share one flag, so a second click
    // delivers nothing.
    confirm->confirmButton.onClick = [finish]
    {
        finish(resultConfirm);
    };
    confirm->cancelButton.onClick = [finish]
    {
        finish(resultCancel);
    };
    useContentLookAndFeel(*confirm, *host);
}

void wirePresetNameContent(HvxModalContent* content, juce::Component* host,
                           std::function<void(int)> finish)
{
    auto* nameContent = dynamic_cast<PresetNameContent*>(content);
    if (nameContent == nullptr || host == nullptr)
        return;

    nameContent->primaryButton.onClick = [finish]
    {
        finish(resultConfirm);
    };
    nameContent->cancelButton.onClick = [finish]
    {
        finish(resultCancel);
    };
    useContentLookAndFeel(*nameContent, *host);

    // All selected with the caret at the end, so typing replaces the name.
    auto& field = nameContent->textEditor;
    // showEmbeddedModal focuses the host before it runs the builder, so this moves the focus on to
    // the field.
    field.grabKeyboardFocus();
    field.setCaretPosition(0);
    field.setHighlightedRegion({0, field.getTotalNumChars()});

    // Return in the field delivers inside the key press, whereas Return handled by the host goes
    // through a posted message.
    nameContent->onReturn = [finish]
    {
        finish(resultConfirm);
    };
}
} // namespace HvxDialog

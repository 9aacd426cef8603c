/*
 * Places a dialog content in the fading container, centres it and turns Escape and Return into
 * results. Results leave through finish, which posts a copy of onFinish; the message does not
 * capture the host, so it can still run after the host is deleted.
 */
#include "interface_kit/dialogs/EmbeddedDialogHost.h"

namespace HvxDialog
{
EmbeddedDialogHost::EmbeddedDialogHost(std::unique_ptr<HvxModalContent> dialogContent,
                                       std::function<void(int)> finishCallback)
    : onFinish(std::move(finishCallback)), content(std::move(dialogContent))
{
    setInterceptsMouseClicks(true, true);
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);

    if (content != nullptr)
        container->addAndMakeVisible(*content);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    stopTimer();
    // The look-and-feel usually belongs to the content, which goes next.
    setLookAndFeel(nullptr);
    onFinish = nullptr;
    content.reset();
}

void EmbeddedDialogHost::finish(int result)
{
    if (!onFinish || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // A message of its own with its own copy: the queue keeps the order.
    juce::MessageManager::callAsync([callback = onFinish, result] { callback(result); });
}

void EmbeddedDialogHost::resized()
{
    container->setBounds(getLocalBounds());

    if (content == nullptr)
        return;

    // A content that has set its own size keeps it, and the default only fills in for a zero. A
    // 480 x 192 content in an 800 x 600 host lands at 160, 204.
    const auto width = content->getWidth() > 0 ? content->getWidth() : defaultContentWidth;
    const auto height = content->getHeight() > 0 ? content->getHeight() : defaultContentHeight;
    content->setBounds((getWidth() - width) / 2, (getHeight() - height) / 2, width, height);
}

bool EmbeddedDialogHost::keyPressed(const juce::KeyPress& key)
{
    // During the closing fade every key is swallowed, so none gives another answer or travels on
    // to the parent.
    if (closing)
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        finish(resultCancel);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        // Ctrl+Return confirms even when the content declines a plain Return.
        if (content != nullptr && (content->acceptsReturnKey() || key.getModifiers().isCtrlDown()))
        {
            finish(resultConfirm);
            return true;
        }
        return false;
    }

    return false;
}
} // namespace HvxDialog

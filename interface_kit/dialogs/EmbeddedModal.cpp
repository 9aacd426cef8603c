#include "interface_kit/dialogs/EmbeddedModal.h"

#include "interface_kit/dialogs/DialogParent.h"
#include "interface_kit/dialogs/EmbeddedDialogHost.h"

#include <atomic>

namespace HvxDialog
{
void showEmbeddedModal(juce::Component* parent, std::unique_ptr<HvxModalContent> content,
                       ContentBuilder builder, ContentResultHandler onResult)
{
    auto* dialogParent = dynamic_cast<DialogParent*>(parent);
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (dialogParent == nullptr || content == nullptr || messageManager == nullptr ||
        !messageManager->isThisTheMessageThread())
        return;

    // Shared by every copy of the finish function object: the first result wins.
    auto done = std::make_shared<std::atomic<bool>>(false);

    auto* contentPointer = content.get();
    auto ownedHost = std::make_unique<EmbeddedDialogHost>(std::move(content), nullptr);
    auto* host = ownedHost.get();

    const DialogResultState state{parent, host, contentPointer, std::move(onResult)};
    const std::function<void(int)> finishOnce = [state, done](int result)
    {
        if (done->exchange(true))
            return;

        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager == nullptr)
            return;

        // A copy on the stack: the handler may delete the button whose click
        // holds this function object, and the state with it.
        if (manager->isThisTheMessageThread())
        {
            const auto local = state;
            local.deliver(result);
        }
        else
            juce::MessageManager::callAsync([state, result] { state.deliver(result); });
    };
    host->onFinish = finishOnce;

    host->setVisible(true);
    parent->addAndMakeVisible(*host);
    host->setBounds(0, 0, parent->getWidth(), parent->getHeight());
    host->toFront(true);
    host->grabKeyboardFocus();
    dialogParent->appendModal(std::move(ownedHost));
    dialogParent->modalStackChanged();

    // The backdrop passes from whichever host painted it, at its level.
    for (auto* child : parent->getChildren())
    {
        auto* other = dynamic_cast<halvex::ui::ModalTransitionHost*>(child);
        if (other == nullptr || other == host || !other->dimming)
            continue;
        host->startLevel = other->dimLevel;
        other->dimming = false;
        other->repaint();
    }
    host->dimLevel = host->startLevel;

    host->startFade(juce::Time::getMillisecondCounterHiRes());

    if (builder)
        builder(contentPointer, host, finishOnce);
}
} // namespace HvxDialog

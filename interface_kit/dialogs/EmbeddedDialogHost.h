#pragma once

#include "interface_kit/dialogs/DialogResult.h"
#include "interface_kit/dialogs/HvxModalContent.h"
#include "interface_kit/dialogs/ModalTransitionHost.h"

#include <functional>
#include <memory>

namespace HvxDialog
{
// The layer that shows one dialog content centred over the editor. It takes
// every click its children leave, so nothing behind it can be clicked, and
// answers Escape and Return that its focused child leaves.
class EmbeddedDialogHost : public halvex::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost(std::unique_ptr<HvxModalContent> content, std::function<void(int)> onFinish);
    ~EmbeddedDialogHost() override;

    // Posts onFinish(result) through the message queue, even on the message
    // thread.
    void finish(int result);

    HvxModalContent* getContent() const noexcept { return content.get(); }

    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

    std::function<void(int)> onFinish;

    static constexpr int defaultContentWidth = 480;
    static constexpr int defaultContentHeight = 384;

private:
    std::unique_ptr<HvxModalContent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EmbeddedDialogHost)
};
} // namespace HvxDialog

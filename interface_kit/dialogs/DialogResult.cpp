/*
 * Runs the caller's handler while the content can still be read, and only then has the parent
 * close the host.
 */
#include "interface_kit/dialogs/DialogResult.h"

#include "interface_kit/dialogs/DialogParent.h"

namespace HvxDialog
{
void DialogResultState::deliver(int result) const
{
    // A deleted parent reads as null here and fails the cast as well.
    if (dynamic_cast<DialogParent*>(parent.getComponent()) == nullptr || host == nullptr)
        return;

    if (onResult && content != nullptr)
        onResult(content, result);

    // The handler may have deleted either of them.
    if (parent == nullptr || host == nullptr)
        return;

    if (auto* dialogParent = dynamic_cast<DialogParent*>(parent.getComponent()))
        dialogParent->closeModal(host.getComponent());
}
} // namespace HvxDialog

#pragma once

#include "interface_kit/dialogs/DialogResult.h"
#include "interface_kit/dialogs/HvxModalContent.h"

#include <memory>

namespace HvxDialog
{
// Shows content in a dialog host over parent, which must be a DialogParent:
// the host is pushed on the parent's stack, takes the dim from any host
// below it and fades in; builder wires the content to the finish function
// object. onResult gets at most one result, on the message thread, while the
// parent and the host exist; the parent then closes the host. Message thread
// only: otherwise, or with no parent or content, the content is deleted and
// nothing is shown.
void showEmbeddedModal(juce::Component* parent, std::unique_ptr<HvxModalContent> content,
                       ContentBuilder builder, ContentResultHandler onResult);
} // namespace HvxDialog

#pragma once

#include "processor/state/SafeXml.h"

// The names each kind of document is built from, in the exact letter case our
// writers have always used: the parameter document (slot blobs, preset
// files, the clipboard, the slots inside a host state block) and the host's
// state block itself. Attributes of other names are read past and dropped; a
// parameter document refuses any other element, the host block reads past
// other children of its root.
const XmlVocabulary& parameterDocumentVocabulary();
const XmlVocabulary& hostStateVocabulary();

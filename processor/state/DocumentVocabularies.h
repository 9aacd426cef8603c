#pragma once

#include "processor/state/SafeXml.h"

// Every name each kind of document can carry, in the exact letter case our
// writers have always used: the parameter document (slot blobs, preset
// files, the clipboard, the slots inside a host state block) and the host's
// state block itself.
const XmlVocabulary& parameterDocumentVocabulary();
const XmlVocabulary& hostStateVocabulary();

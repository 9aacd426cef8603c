#include "processor/state/DocumentVocabularies.h"

#include "processor/state/DocumentNames.h"

const XmlVocabulary& parameterDocumentVocabulary()
{
    namespace names = ParameterDocumentNames;
    // Our documents hold fifteen nodes; the rest of the bound leaves room for
    // hand-edited files with repeated parameters.
    static const XmlVocabulary vocabulary{
        {{names::root, {names::sentinelVersion, names::isStateA, names::presetName}},
         {names::parameter, {names::id, names::value}}},
        defaultMaxDocumentNodes};
    return vocabulary;
}

const XmlVocabulary& hostStateVocabulary()
{
    namespace names = HostStateNames;
    // Five nodes: the root, two slots and their texts. The root and slot tags
    // have always been read in any letter case. Its reader looks up only its
    // own attributes and slots, so a later version's additions are read past.
    static const XmlVocabulary vocabulary{
        {{names::root,
          {names::isStateA, names::globalBypassOn, names::uiShortcutsEnabled, names::slotPreset[0],
           names::slotPreset[1], names::slotDirty[0], names::slotDirty[1],
           names::slotHasBaseline[0], names::slotHasBaseline[1], names::slotBaseline[0],
           names::slotBaseline[1], names::pluginVersion},
          true,
          true},
         {names::slotState[0], {}, true},
         {names::slotState[1], {}, true}},
        64};
    return vocabulary;
}

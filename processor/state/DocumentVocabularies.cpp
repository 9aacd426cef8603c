#include "processor/state/DocumentVocabularies.h"

const XmlVocabulary& parameterDocumentVocabulary()
{
    // "isStateA" and "presetName" are never written but are read and dropped.
    // Our documents hold fifteen nodes; the rest of the bound leaves room for
    // hand-edited files with repeated parameters.
    static const XmlVocabulary vocabulary{
        {{"VYRParamsV1", {"filterOffSentinelsVersion", "isStateA", "presetName"}},
         {"PARAM", {"id", "value"}}},
        1024};
    return vocabulary;
}

const XmlVocabulary& hostStateVocabulary()
{
    // Five nodes: the root, two slots and their texts. The root and slot tags
    // have always been read in any letter case.
    static const XmlVocabulary vocabulary{
        {{"VYRStateV1",
          {"isStateA", "globalBypassOn", "uiShortcutsEnabled", "slotPresetA", "slotPresetB",
           "slotDirtyA", "slotDirtyB", "slotHasBaselineA", "slotHasBaselineB", "slotBaselineA01",
           "slotBaselineB01", "pluginVersion"},
          true},
         {"STATE_A", {}, true},
         {"STATE_B", {}, true}},
        64};
    return vocabulary;
}

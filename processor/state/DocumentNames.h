#pragma once

// The names our documents carry, in the letter case they have always been
// written in: the writers use them and the readers' vocabularies accept them.
// Saved sessions, presets and clipboards hold them, so none may change.

// The parameter document: slot blobs, preset files, the clipboard.
namespace ParameterDocumentNames
{
inline constexpr const char* root = "VYRParamsV1";
inline constexpr const char* parameter = "PARAM";
inline constexpr const char* id = "id";
inline constexpr const char* value = "value";
inline constexpr const char* sentinelVersion = "filterOffSentinelsVersion";
// Never written, but read and dropped.
inline constexpr const char* isStateA = "isStateA";
inline constexpr const char* presetName = "presetName";
} // namespace ParameterDocumentNames

// The host's state block. The per-slot names are indexed by slot, A first.
namespace HostStateNames
{
inline constexpr const char* root = "VYRStateV1";
inline constexpr const char* isStateA = "isStateA";
inline constexpr const char* globalBypassOn = "globalBypassOn";
inline constexpr const char* uiShortcutsEnabled = "uiShortcutsEnabled";
inline constexpr const char* pluginVersion = "pluginVersion";
inline constexpr const char* slotState[2] = {"STATE_A", "STATE_B"};
inline constexpr const char* slotPreset[2] = {"slotPresetA", "slotPresetB"};
inline constexpr const char* slotDirty[2] = {"slotDirtyA", "slotDirtyB"};
inline constexpr const char* slotHasBaseline[2] = {"slotHasBaselineA", "slotHasBaselineB"};
inline constexpr const char* slotBaseline[2] = {"slotBaselineA01", "slotBaselineB01"};
} // namespace HostStateNames

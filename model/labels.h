// The table of 60 map labels: on a site, on a plain place or on a party (which the label follows).
// Kept in memory only. Entries come in groups of 12 per nation, entry (nation - 1) x 12 +
// 4 x kind + i (kind 0..2, i 0..3), so only nations 1..5 have groups; kind 2 holds the labels of
// the nation's labelled sites. An entry is free when its subject is 255.
#pragma once

#include "model/records.h"

inline constexpr int LABELS_PER_NATION = 12;
inline constexpr int LABEL_KIND_SIZE = 4;
inline constexpr int LABELLED_NATIONS = LABEL_COUNT / LABELS_PER_NATION;  // 5
inline constexpr u16 LABEL_SUBJECT_FREE = 255;
inline constexpr u16 LABEL_SUBJECT_PLACE = 222;
inline constexpr int LABEL_COMMENT_SIZE = 32;

// With a site, a site label; with 65535 and a cell, a place label named after terrainKind; with
// 65535 and no cell (x or y 65535), the entry is cleared. Then every tool window refreshes.
void SetSiteLabel(unsigned entry, u16 site, const char* comment, u16 terrainKind, u16 x, u16 y);
// A party label, or with 65535 the entry is cleared; then every tool window refreshes.
void SetPartyLabel(unsigned entry, u16 party, const char* comment);
void ClearLabelEntry(unsigned entry);
void ClearAllLabels();
// Every owned site loses its label flag.
void ClearSiteLabelFlags();
// The nation's labelled sites lose their flag and its kind-2 entries are cleared.
void ClearNationLabels(unsigned nation);
// Looks up, for each labelled site, the first free entry of its owner's kind-2 group; changes
// nothing.
void ScanSiteLabels();
// 1 when the current nation's entry of kind and index is in use. In a network game only index 0
// of kind 2 counts; with flag 1 that entry also counts when its second flag byte is 1. The nation
// argument is not read.
int GetVictoryLabelEntry(unsigned nation, unsigned kind, unsigned index, int flag);
// The network end-phase check that the nation has attached its labels: always passes.
int CheckVictoryLabel(int interactive);
int ScanNationLabels();

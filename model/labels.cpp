/*
 * Fills, clears and queries the label table, in which each labelled nation has a block of groups
 * of LABEL_KIND_SIZE entries, one group per kind. The setters clear an entry before filling it, so
 * nothing of its former subject remains, and then refresh the tool windows. Sites carry a label
 * flag of their own, which is reset separately from the table entries.
 */
#include "model/labels.h"

#include <cstdint>
#include <cstring>

#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "win/text.h"

namespace {

// Copies at most limit bytes of text (a field of sourceSize bytes that need not be terminated)
// into out, never splitting a double-byte character, and terminates it.
void CopyText(char* out, std::size_t limit, const char* text, std::size_t sourceSize = SIZE_MAX) {
  // limit leaves out the terminator, so out needs limit + 1 bytes. With limit 15 and 14 bytes
  // copied, a double-byte character would reach 16 and is dropped whole. A lead byte with nothing
  // after it counts as one byte.
  std::size_t n = 0;
  while (n < sourceSize && text[n] != '\0') {
    std::size_t width =
        platform::IsSjisLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < sourceSize && text[n + 1] ? 2 : 1;
    if (n + width > limit) break;
    n += width;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

LabelRecord* Entry(unsigned entry) { return entry < LABEL_COUNT ? GetLabelTable() + entry : nullptr; }

const char* TerrainName(u16 kind) {
  // The fixed table stands in while no terrain table is loaded.
  const TerrainRecord* terrain = GetTerrainTable() ? GetTerrainTable() : GetFixedTerrainTable();
  return kind < TERRAIN_COUNT ? terrain[kind].name : "";
}

void SetComment(LabelRecord& label, const char* comment) {
  CopyText(label.comment, LABEL_COMMENT_SIZE, comment ? comment : "");
}

bool IsOwnedSite(const SiteRecord& s) { return s.type != NO_INDEX && s.owner != 0 && s.owner != NO_NATION; }

}  // namespace

void ClearLabelEntry(unsigned entry) {
  LabelRecord* label = Entry(entry);
  if (!label) return;
  *label = LabelRecord{};
  // Zero is a valid coordinate and a valid site number, so an empty entry needs these markers on
  // top of the zeroed record.
  label->x = NO_CELL;
  label->y = NO_CELL;
  label->subject = LABEL_SUBJECT_FREE;
  label->owner = NO_NATION;
  label->category = 255;
}

void ClearAllLabels() {
  for (unsigned i = 0; i < LABEL_COUNT; ++i) ClearLabelEntry(i);
}

void SetSiteLabel(unsigned entry, u16 site, const char* comment, u16 terrainKind, u16 x, u16 y) {
  LabelRecord* label = Entry(entry);
  if (!label) return;
  // A place label needs site 65535 and a cell on the map. Any other site number outside the table
  // only empties the entry, though the windows are still refreshed.
  bool isPlace = site == NO_INDEX && x < MAP_SIZE && y < MAP_SIZE;
  if (site >= SITE_COUNT && !isPlace) {
    ClearLabelEntry(entry);
  } else if (isPlace) {
    ClearLabelEntry(entry);
    CopyText(label->name, sizeof label->name - 1, TerrainName(terrainKind), 16);
    label->x = x;
    label->y = y;
    label->kind = terrainKind;
    label->subject = LABEL_SUBJECT_PLACE;
    // Nobody's, in place of the NO_NATION that clearing left.
    label->owner = 0;
    label->siteLabel = 1;
    SetComment(*label, comment);
  } else {
    const SiteRecord& s = GetSiteTable()[site];
    ClearLabelEntry(entry);
    CopyText(label->name, sizeof label->name - 1, TerrainName(s.type), 16);
    label->x = s.x;
    label->y = s.y;
    label->kind = s.type;
    label->subject = site;
    label->income = s.income;
    label->owner = s.owner;
    for (int i = 0; i < LAYER_COUNT; ++i) label->params[i] = s.params[i];
    label->siteLabel = 1;
    SetComment(*label, comment);
  }
  RefreshAllToolWindows();
}

void SetPartyLabel(unsigned entry, u16 party, const char* comment) {
  LabelRecord* label = Entry(entry);
  if (!label) return;
  ClearLabelEntry(entry);
  if (party < PARTY_COUNT) {
    // A party number outside the table skips this block and leaves the entry empty.
    const PartyRecord& p = GetPartyTable()[party];
    CopyText(label->name, sizeof label->name - 1, p.name, sizeof p.name);
    // Without a valid weapon, name2 stays empty and category keeps the 255 set by clearing.
    if (p.weapon < WEAPON_COUNT) {
      const WeaponRecord& w = GetWeaponTable()[p.weapon];
      CopyText(label->name2, sizeof label->name2 - 1, w.name, sizeof w.name);
      label->category = w.category;
    }
    // The label follows its party.
    label->x = NO_CELL;
    label->y = NO_CELL;
    label->kind = p.weapon;
    label->value = p.experience;
    // Stored one higher than the party number, while a site label stores the site number itself.
    // Party 4 and site 5 both give 5, so siteLabel must be read first to tell them apart.
    label->subject = static_cast<u16>(party + 1);
    label->owner = GetPartyNation(party);
    label->siteLabel = 0;
    SetComment(*label, comment);
  }
  RefreshAllToolWindows();
}

void ClearSiteLabelFlags() {
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    if (IsOwnedSite(sites[i])) sites[i].labelFlag = 0;
  }
}

void ClearNationLabels(unsigned nation) {
  if (nation < 1 || nation > NATION_COUNT) return;
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    // Only a flag of exactly 1 is reset; other values stay.
    if (sites[i].type != NO_INDEX && sites[i].owner == nation && sites[i].labelFlag == 1) sites[i].labelFlag = 0;
  }
  if (nation > LABELLED_NATIONS) return;  // no group of its own in the table
  // Nations count from 1 and the group cleared is kind 2, so nation 1 starts at 2 *
  // LABEL_KIND_SIZE. The groups of kinds 0 and 1 are left alone.
  unsigned first = (nation - 1) * LABELS_PER_NATION + 2 * LABEL_KIND_SIZE;
  for (unsigned i = 0; i < LABEL_KIND_SIZE; ++i) ClearLabelEntry(first + i);
}

void ScanSiteLabels() {
  const SiteRecord* sites = GetSiteTable();
  const LabelRecord* labels = GetLabelTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    if (!IsOwnedSite(s) || s.labelFlag == 0 || s.owner > LABELLED_NATIONS) continue;
    unsigned first = (s.owner - 1) * LABELS_PER_NATION + 2 * LABEL_KIND_SIZE;
    for (unsigned e = first; e < first + LABEL_KIND_SIZE; ++e) {
      if (labels[e].subject == LABEL_SUBJECT_FREE) break;
    }
  }
}

int GetVictoryLabelEntry(unsigned, unsigned kind, unsigned index, int flag) {
  // The nation comes from the game state; the first parameter plays no part in the answer.
  unsigned nation = GetGameState()->nation;
  if (nation < 1 || nation > LABELLED_NATIONS || kind > 2 || index >= LABEL_KIND_SIZE) return 0;
  bool network = !IsOfflineGame();
  // In a network game only the first entry of kind 2 can count.
  if (network && (kind != 2 || index != 0)) return 0;
  const LabelRecord& label = GetLabelTable()[(nation - 1) * LABELS_PER_NATION + LABEL_KIND_SIZE * kind + index];
  // Party labels have no cell of their own, so the subject must be tested as well as x.
  if (label.x != NO_CELL || label.subject != LABEL_SUBJECT_FREE) return 1;
  // An empty entry still counts in a network game when the caller passes flag 1 and the entry's
  // own flag is 1; off-line it gives 0.
  return network && flag == 1 && label.flag == 1;
}

int CheckVictoryLabel(int) { return 1; }

int ScanNationLabels() { return 1; }

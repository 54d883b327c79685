/*
 * Gathers the map cells that matter to the current goals into one fixed list, which readers get as
 * a whole array. The list must be cleared before it is collected, because collecting only appends.
 * One pass over the map tests each cell's party and site against the player's conditions and the
 * enemies', and a second pass over the parties adds transport targets.
 */
#include "windows/briefing_marks.h"

#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/victory.h"

namespace {

MissionMark g_marks[MISSION_MARK_COUNT];
int g_count = 0;

void Mark(u16 x, u16 y, u8 flag) {
  // A full list drops further marks silently, so the later map rows and then the transport targets
  // are lost first.
  if (g_count >= MISSION_MARK_COUNT) return;
  g_marks[g_count++] = MissionMark{x, y, flag};
}

bool MarkedParty(u16 party) {
  // A cell without a party may hold an index beyond the table, so the range is tested before the
  // lookup.
  if (party >= PARTY_COUNT) return false;
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon >= WEAPON_COUNT || (p.flags & PARTYFL_AUTO)) return false;
  return p.transportMark != 0 || p.victoryMark != 0 || p.protectMark != 0;
}

}  // namespace

void ClearMissionMarks() {
  // Every entry is reset, not just the count, because readers walk the whole array and skip unused
  // entries by their x.
  for (MissionMark& m : g_marks) m = MissionMark{MISSION_MARK_NONE, MISSION_MARK_NONE, MISSION_MARK_OWN};
  g_count = 0;
}

void CollectMissionMarks() {
  const u16 user = GetUserNation();
  const NationRecord* player = GetNationRecord(user);
  if (!player) return;
  const u16 v = player->victory, d = player->defeat;
  u16 enemyBits = 0;
  const bool enemyTargets = CollectVictoryConditions(enemyBits) != 0;
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      const MapCell& cell = *GetMapCell(x, y);
      if (((v & (VICTORY_PARTIES | VICTORY_TRANSPORT)) || (d & 1)) && MarkedParty(cell.party)) {
        Mark(x, y, MISSION_MARK_OWN);
      }
      const SiteRecord* site = cell.site < SITE_COUNT ? GetSiteTable() + cell.site : nullptr;
      if (!site) continue;
      if (v & (VICTORY_CAPITALS | VICTORY_SITES)) {
        const bool enemyCapital =
            (v & VICTORY_CAPITALS) && site->type == SITETYPE_CAPITAL && !IsAlliedByRelations(user, site->owner);
        if (site->victoryMark != 0 || enemyCapital) Mark(x, y, MISSION_MARK_OWN);
      }
      // The test is separate from the one above, so a site that serves both sides takes two
      // entries, one filled and one framed.
      if (enemyTargets && IsVictoryTargetSite(cell.site, enemyBits)) Mark(x, y, MISSION_MARK_OTHER);
    }
  }
  if (v & VICTORY_TRANSPORT) {
    for (u16 party = 0; party < PARTY_COUNT; ++party) {
      const PartyRecord& p = GetPartyTable()[party];
      if (p.weapon >= WEAPON_COUNT || p.transportMark == 0 || (p.flags & PARTYFL_AUTO)) continue;
      if (p.targetX < MAP_SIZE && p.targetY < MAP_SIZE) Mark(p.targetX, p.targetY, MISSION_MARK_OTHER);
    }
  }
}

const MissionMark* GetMissionMarks() { return g_marks; }
int CountMissionMarks() { return g_count; }

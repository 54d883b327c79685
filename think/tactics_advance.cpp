// Letters B, N, O, Q, R: toward the front.
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/tactics.h"
#include "think/think.h"

namespace {

constexpr u16 CATEGORY_CIVILIANS = 35;
constexpr u16 CIVIL_NATION = 9;

bool ClassIn(u16 lo, u16 hi) {
  const u16 c = CursorType().thinkClass;
  return c >= lo && c <= hi;
}

// The enemy party on the map nearest to p that p's nation sees (the later one of equals).
bool NearestEnemy(const PartyRecord& p, u16 own, u16& x, u16& y) {
  // The value -1 stands for no enemy so far. x and y are written only when a party passes every
  // test, so on a false return the caller's values are untouched.
  int best = -1;
  const PartyRecord* all = GetPartyTable();
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& t = all[i];
    const WeaponRecord* tw = GetUnitType(t);
    const MapCell* cell = ThinkCell(t.x, t.y);
    if (!tw || !cell || IsAllied(own, GetPartyNation(i))) continue;
    if (!IsCellDetected(*cell, tw->domain, own, t.status)) continue;
    const int d = GetHexDistance(p.x, p.y, t.x, t.y);
    if (best < 0 || d <= best) {
      best = d;
      x = t.x;
      y = t.y;
    }
  }
  return best >= 0;
}

}  // namespace

// Returns the nearest victory target of the thinking nation. One best distance runs through both
// passes, and equals replace it: a site at distance 7 followed by a marked party at distance 7
// leaves the party. x and y change only on success, so callers can keep their own goal as the
// fallback.
int FindVictoryTarget(const PartyRecord& p, u16& x, u16& y) {
  const ThinkContext& c = GetThinkContext();
  const NationRecord* n = GetThinkNation();
  if (!n) return 0;
  const u16 v = n->victory;
  const u16 own = GetPartyNation(c.party);
  // The start value doubles as the sign for nothing found, so a target counts only at a distance
  // below 255.
  int best = 255;
  u16 bx = 0, by = 0;
  if (v & (VICTORY_CAPITALS | VICTORY_SITES)) {
    for (int i = 0; i < SITE_COUNT; ++i) {
      const SiteRecord& s = c.sites[i];
      if (s.type == NO_INDEX || IsAllied(own, s.owner) || s.durability == 0 || s.capturePoints == 0) continue;
      if (s.x >= MAP_SIZE && s.y >= MAP_SIZE) continue;
      if (!IsOnMap(s.x, s.y)) continue;
      // An unallied capital counts without a mark, any other site only with one, whichever of the
      // two flags opened this pass.
      if (s.type != SITETYPE_CAPITAL && s.victoryMark == 0) continue;
      const int d = GetHexDistance(p.x, p.y, s.x, s.y);
      if (d <= best) {
        best = d;
        bx = s.x;
        by = s.y;
      }
    }
  }
  if (v & VICTORY_PARTIES) {
    for (u16 i = 0; i < PARTY_COUNT; ++i) {
      const PartyRecord& t = c.parties[i];
      const WeaponRecord* tw = GetUnitType(t);
      const MapCell* cell = ThinkCell(t.x, t.y);
      if (!tw || !cell || t.victoryMark == 0 || IsAllied(own, GetPartyNation(i))) continue;
      if (!IsCellDetected(*cell, tw->domain, own, t.status)) continue;
      const int d = GetHexDistance(p.x, p.y, t.x, t.y);
      if (d <= best) {
        best = d;
        bx = t.x;
        by = t.y;
      }
    }
  }
  if (best >= 255) return 0;
  x = bx;
  y = by;
  return 1;
}

// The goal is built in layers: first a base goal, then a victory target replaces it if there is
// one. Mode 1 under a home threat starts from the own capital; otherwise the base is the goal
// nation's capital or, without one, the nearest enemy seen.
void ThinkAdvance(int mode) {
  const ThinkContext& c = GetThinkContext();
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  if ((p.flags & PARTYFL_AUTO) || !IsUnitReady(p) || !IsOnMap(p.x, p.y)) return;
  // Civilians head for the cell held in the think state. This comes before the goal logic, so
  // neither the mode nor enemies affect them.
  if (c.nation == CIVIL_NATION && w.category == CATEGORY_CIVILIANS) {
    MoveTowardCell(GetMovePower(p, w), c.state->cellX, c.state->cellY);
    return;
  }
  u16 gx = 0, gy = 0, vx = 0, vy = 0;
  if (mode == 1 && c.homeThreat) {
    gx = c.capitalX;
    gy = c.capitalY;
    if (FindVictoryTarget(p, vx, vy)) {
      gx = vx;
      gy = vy;
    }
    if (p.x == gx && p.y == gy) return;
    MoveTowardCell(GetMovePower(p, w), gx, gy);
    return;
  }
  // With neither a goal capital on the map nor a seen enemy the advance ends here, before victory
  // targets are considered.
  if (c.goalNation != 0 && IsOnMap(c.goalCapitalX, c.goalCapitalY)) {
    gx = c.goalCapitalX;
    gy = c.goalCapitalY;
  } else if (!NearestEnemy(p, GetPartyNation(c.party), gx, gy)) {
    return;
  }
  if (FindVictoryTarget(p, vx, vy)) {
    gx = vx;
    gy = vy;
  }
  if (p.x == gx && p.y == gy) return;
  ApproachCell(gx, gy);
}

void ThinkCmdB() {
  if (ClassIn(10, 10) && IsNeedSupply() == 0) ThinkAdvance(0);
}

void ThinkCmdN() {
  if (ClassIn(0, 2) && IsNeedSupply() == 0) ThinkAdvance(1);
}

void ThinkCmdO() {
  if (ClassIn(3, 5) && IsNeedSupply() == 0) ThinkAdvance(1);
}

void ThinkCmdQ() {
  if (ClassIn(9, 9) && IsNeedSupply() == 0) ThinkAdvance(0);
}

void ThinkCmdR() {
  // A civilian party skips the supply check: the test below stops at its first half and
  // IsNeedSupply is not called.
  const bool civilian = GetThinkContext().nation == CIVIL_NATION && CursorType().category == CATEGORY_CIVILIANS;
  if (civilian || IsNeedSupply() == 0) ThinkAdvance(0);
}

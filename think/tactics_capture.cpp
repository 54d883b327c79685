// Letters A, M, S: capture enemy sites, repair destroyed own ones and bridges.
#include <algorithm>

#include "model/hex.h"
#include "model/move_range.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/tactics.h"
#include "think/think.h"

namespace {

// Destroyed, and the nation's own or a bridge of anybody.
bool IsRepairable(const SiteRecord& s, u16 owner) {
  // The owner comes from the caller: the square scan passes the owner of the cell, the other
  // callers that of the site. A bridge passes whatever the owner.
  return s.type != NO_INDEX && s.durability == 0 && (owner == GetThinkContext().nation || s.type == SITETYPE_BRIDGE);
}

const SiteRecord* SiteAt(const MapCell& cell) { return GetSite(cell.site); }

// Calls score(x, y, cell, grid) over the square of half-width a around the party (on the map).
template <class F>
void OverSquare(u16 a, F score) {
  const PartyRecord& p = CursorParty();
  // A party off the map gets no calls, so the scores stay cleared. Beyond this point the clipped
  // bounds keep every cell on the map, which is why both lookups are dereferenced unchecked.
  if (!IsOnMap(p.x, p.y)) return;
  const int y0 = std::max(0, p.y - a), y1 = std::min(MAP_SIZE - 1, p.y + a);
  const int x0 = std::max(0, p.x - a), x1 = std::min(MAP_SIZE - 1, p.x + a);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) score(static_cast<u16>(x), static_cast<u16>(y), *ThinkCell(x, y), *GridCell(x, y));
  }
}

// The search must come first because it fills the marks that the callbacks test. Clearing the
// scores last leaves only what the callbacks write for SelBestCell to find.
void Prepare(u16 a) {
  SearchFromParty(CursorType(), a, 0, 0);
  ClearAlliedMarks(1);
  ClearScores();
}

bool CanCapture() { return (CursorType().abilities & ABILITY_CAPTURE) != 0; }
bool CanRepair() { return (CursorType().abilities & ABILITY_ENGINEER) != 0; }

}  // namespace

void ScoreCapturableSites(u16 a) {
  Prepare(a);
  const PartyRecord& p = CursorParty();
  const u16 own = GetThinkContext().nation;
  OverSquare(a, [&](u16 x, u16 y, const MapCell& cell, MoveGridCell& g) {
    const SiteRecord* s = SiteAt(cell);
    // Bridges are left out here; they are dealt with only as repair sites.
    if (!s || s->type == NO_INDEX || s->type == SITETYPE_BRIDGE || IsAllied(own, s->owner)) return;
    if (g.mark == MOVE_MARK_REACH) g.score = ScoreByDistance(p.x, p.y, x, y);
  });
}

void ScoreRepairableSites(u16 a) {
  Prepare(a);
  const PartyRecord& p = CursorParty();
  OverSquare(a, [&](u16 x, u16 y, const MapCell& cell, MoveGridCell& g) {
    const SiteRecord* s = SiteAt(cell);
    if (!s || !IsRepairable(*s, cell.owner)) return;
    // A bridge also counts on a cell with the zone mark, which A picks up in a separate choice
    // after the reached cells.
    if (g.mark == MOVE_MARK_REACH || (g.mark == MOVE_MARK_ZONE && s->type == SITETYPE_BRIDGE)) {
      g.score = ScoreByDistance(p.x, p.y, x, y);
    }
  });
}

void RefreshGoalIfCapital(u16 x, u16 y) {
  const MapCell* cell = ThinkCell(x, y);
  // Terrain and site types share their numbers, so a capital is recognised from the cell without
  // looking up its site.
  if (cell && cell->terrain == SITETYPE_CAPITAL) SetThinkGoal();
}

// Asks neither marks nor scores, so the site under the party counts even when the search left that
// cell unmarked.
int IsRepairableHere(u16& x, u16& y) {
  const PartyRecord& p = CursorParty();
  const MapCell* cell = ThinkCell(p.x, p.y);
  const SiteRecord* s = cell ? SiteAt(*cell) : nullptr;
  if (!s || !IsRepairable(*s, s->owner)) return 0;
  x = p.x;
  y = p.y;
  return 1;
}

// Looks over the whole map without regard to movement, as a distant goal for A. Sites whose cell
// shows a party are passed over, and the later of two equally near sites wins.
int FindNearestRepairSite(u16& x, u16& y) {
  const PartyRecord& p = CursorParty();
  int best = -1;
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = GetSiteTable()[i];
    const MapCell* cell = ThinkCell(s.x, s.y);
    if (!cell || !IsRepairable(s, s.owner) || cell->party != NO_INDEX) continue;
    const int d = GetHexDistance(p.x, p.y, s.x, s.y);
    if (best < 0 || d <= best) {
      best = d;
      x = s.x;
      y = s.y;
    }
  }
  return best >= 0;
}

// Capture goes before repair for a party that can do both. The repair search overwrites the grid,
// which is fine because a capture found earlier has already returned.
void ThinkCmdA() {
  if (IsNeedSupply() != 0) return;
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  u16 x = 0, y = 0;
  if (CanCapture()) {
    const u16 m = GetMovePower(p, w);
    if (m == 0 || !IsUnitReady(p)) return;
    ScoreCapturableSites(m);
    if (SelBestCell(MOVE_MARK_REACH, 1, x, y)) {
      RefreshGoalIfCapital(x, y);
      PutCaptureOrder(1, x, y);
      return;
    }
  }
  if (!CanRepair()) return;
  const u16 m = GetMovePower(p, w);
  if (m == 0 || !IsUnitReady(p)) return;
  ScoreRepairableSites(m);
  // The order of the tests is the order of preference, and the first hit fills x and y: a reached
  // site, then the site under the party, then a bridge in the zone.
  if (SelBestCell(MOVE_MARK_REACH, 1, x, y) || IsRepairableHere(x, y) || SelBestCell(MOVE_MARK_ZONE, 1, x, y)) {
    PutRepairOrder(1, x, y);
    return;
  }
  if (FindNearestRepairSite(x, y)) ApproachCell(x, y);
}

// Searches twice: a wide search over param1 moves chooses the site, then a search over one move
// decides between capturing now and moving closer. With move power 5 and param1 3 a site at cost
// 12 is found within 15 but not within 5, so the party only moves toward it.
void ThinkCmdM() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  if (!CanCapture() || IsNeedSupply() != 0 || !IsUnitReady(p)) return;
  const u16 m = GetMovePower(p, w);
  if (m == 0) return;
  ScoreCapturableSites(static_cast<u16>(m * GetThinkContext().command.param1));
  u16 x = 0, y = 0;
  if (!SelBestCell(MOVE_MARK_REACH, 1, x, y)) return;
  SearchFromParty(w, m, 0, 0);
  ClearAlliedMarks(1);
  if (MarkAt(x, y) == MOVE_MARK_REACH) {
    RefreshGoalIfCapital(x, y);
    PutCaptureOrder(1, x, y);
  } else {
    MoveTowardCell(m, x, y);
  }
}

void ThinkCmdS() {
  const PartyRecord& p = CursorParty();
  if (!CanCapture() || IsNeedSupply() != 0 || !IsUnitReady(p)) return;
  const MapCell* cell = ThinkCell(p.x, p.y);
  // The party must be the one shown on its cell, or the cell must show none.
  if (!cell || (cell->party != NO_INDEX && cell->party != GetThinkContext().party)) return;
  // A transformed party gets the order without a look at the site below it.
  if (p.status & PARTYST_TRANSFORMED) {
    PutCaptureOrder(0, 0, 0);
    return;
  }
  const SiteRecord* s = SiteAt(*cell);
  if (s && s->type != NO_INDEX && !IsAllied(GetThinkContext().nation, s->owner)) {
    RefreshGoalIfCapital(p.x, p.y);
    PutCaptureOrder(0, 0, 0);
  }
}

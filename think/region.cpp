/*
 * Sums up forces and sites by map region and plans production from them. GoThinkBuy runs the
 * planner: BuildProductionSiteList fills the site list in the context's scratch memory,
 * BuildProductionQueue fills the code queue, and RunProductionQueue matches codes with sites. The
 * summary, targets, queue and reference point are shared by all functions here, so each step
 * relies on what the one before it left. Without an allocated summary the planner still works,
 * measuring from the nation's own capital.
 */
#include "think/region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/hex.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/random100.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/production.h"
#include "think/think.h"

namespace {

constexpr u8 CODE_LIMIT = 10;
constexpr u16 OWNER_NONE = 10;
constexpr u16 NO_TARGET = 255;

RegionRecord* g_summary = nullptr;
TargetCell g_targets[NATION_COUNT];
u8 g_queue[PLAN_QUEUE_LIMIT];
int g_queueLength = 0;
TargetCell g_reference{NO_TARGET, NO_TARGET};

// Regions are numbered row by row, eight to a row: cell (17, 9) gives 1 * 8 + 2 = region 10.
int RegionOf(u16 x, u16 y) { return (y / REGION_SIZE) * (MAP_SIZE / REGION_SIZE) + x / REGION_SIZE; }

// A view of the scratch memory, not a copy: the list holds only until something else writes there.
PlanSite* Sites() { return reinterpret_cast<PlanSite*>(GetThinkContext().productionScratch); }

// The shortfall codes from base b: the parties of the three class groups (0 and 3 in the high
// air, 1 and 4 on the ground, 2 and 5 at sea) against the strongest of them; the group furthest
// behind gets the most codes, and code b + 3 closes the run.
void QueueShortfall(u8 base, int count) {
  int byClass[11][5];
  CountUnitsByClassAndDomain(byClass);
  const int domains[3] = {DOMAIN_HIGH_AIR, DOMAIN_GROUND, DOMAIN_SEA};
  int have[3];
  for (int g = 0; g < 3; ++g) have[g] = byClass[g][domains[g]] + byClass[g + 3][domains[g]];
  int order[3] = {0, 1, 2};
  std::stable_sort(order, order + 3, [&](int a, int b) { return have[a] < have[b]; });
  // The shares may add up to more than count - 1, so the loops cut them off to leave room for the
  // closing code. With base 0, count 5 and 2 air, 7 ground and 4 sea parties, the queue gets 0, 0,
  // 0, 2, 3. The stable sort keeps tied groups in the order air, ground, sea.
  const int share[3] = {(count + 1) / 2, count / 3, 1};
  int queued = 0;
  for (int i = 0; i < 3 && queued < count - 1; ++i) {
    for (int k = 0; k < share[i] && queued < count - 1; ++k, ++queued)
      QueueProductionCode(static_cast<u8>(base + order[i]));
  }
  QueueProductionCode(static_cast<u8>(base + 3));
}

}  // namespace

// A repeated call keeps the buffer and just clears it. When the allocation fails the result is 0
// and the summary stays null, which the functions below check for.
int AllocRegionSummary() {
  if (!g_summary) g_summary = static_cast<RegionRecord*>(std::calloc(REGION_COUNT, sizeof(RegionRecord)));
  if (g_summary) ClearRegionSummary();
  return g_summary ? 1 : 0;
}

void FreeRegionSummary() {
  std::free(g_summary);
  g_summary = nullptr;
}

void ClearRegionSummary() {
  if (g_summary) std::memset(g_summary, 0, REGION_SUMMARY_SIZE);
  // Targets go with the counts they were picked from, even when there is no buffer, so each
  // rebuild of the summary also drops the targets of all nations.
  for (TargetCell& t : g_targets) t = TargetCell{NO_TARGET, NO_TARGET};
}

const RegionRecord* GetRegionSummary() { return g_summary; }

// Nations are numbered from 1 while the array starts at 0; a number outside the range yields the
// "none" cell.
TargetCell GetRegionTarget(unsigned nation) {
  return nation >= 1 && nation <= NATION_COUNT ? g_targets[nation - 1] : TargetCell{NO_TARGET, NO_TARGET};
}

void BuildRegionSummary() {
  if (!g_summary) return;
  ClearRegionSummary();
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    // The sites array has ten entries, so an owner of 10 or more would be counted outside it.
    if (s.type == NO_INDEX || s.owner >= OWNER_NONE || !IsOnMap(s.x, s.y)) continue;
    ++g_summary[RegionOf(s.x, s.y)].sites[s.owner];
  }
  const PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& p = parties[i];
    const WeaponRecord* w = GetUnitType(p);
    if (!w || p.strength == 0 || !IsOnMap(p.x, p.y)) continue;
    RegionRecord& r = g_summary[RegionOf(p.x, p.y)];
    // The party table holds one block per nation, so the index alone gives the nation: with 200
    // parties a block, party 405 falls in column 2, which is nation 3.
    const int n = i / PARTIES_PER_NATION;
    r.strength[n] = static_cast<u16>(r.strength[n] + p.strength);
    // A nation's block has 200 parties at most, so a byte is wide enough for this count.
    ++r.parties[n];
    if (w->domain < 5) ++r.domainRows[n * REGION_ROW_SIZE + w->domain];
  }
}

// Takes the region holding most of the nation's parties; on a tie the one whose corner lies nearer
// the goal capital wins, and if that is equal too, the lower number. It reads the counts as they
// stand, so BuildRegionSummary must run first. With no party counted, the stored target comes back
// unchanged.
TargetCell PickTargetRegion() {
  const ThinkContext& c = GetThinkContext();
  if (!g_summary || c.nation < 1 || c.nation > NATION_COUNT) return TargetCell{NO_TARGET, NO_TARGET};
  const int n = c.nation - 1;
  int best = -1;
  for (int r = 0; r < REGION_COUNT; ++r) {
    const int count = g_summary[r].parties[n];
    if (count == 0) continue;
    if (best < 0 || count > g_summary[best].parties[n]) {
      best = r;
    } else if (count == g_summary[best].parties[n]) {
      const auto corner = [](int region, u16& x, u16& y) {
        x = static_cast<u16>(region % 8 * REGION_SIZE);
        y = static_cast<u16>(region / 8 * REGION_SIZE);
      };
      u16 bx, by, rx, ry;
      corner(best, bx, by);
      corner(r, rx, ry);
      if (GetHexDistance(rx, ry, c.goalCapitalX, c.goalCapitalY) <
          GetHexDistance(bx, by, c.goalCapitalX, c.goalCapitalY)) {
        best = r;
      }
    }
  }
  // The offset of 4 moves from the region's corner to its middle: region 10 gives (2 * 8 + 4, 1 *
  // 8 + 4) = (20, 12).
  if (best >= 0)
    g_targets[n] =
        TargetCell{static_cast<u16>(best % 8 * REGION_SIZE + 4), static_cast<u16>(best / 8 * REGION_SIZE + 4)};
  return g_targets[n];
}

// Tells the planner to stop buying; an outer threat rules that out at once. The averages are
// multiplied out to avoid rounding: against three active nations with 60 parties in all, 31 own
// parties are enough (31 * 6 = 186 > 180), while 30 are not.
int IsThinkNationStrong() {
  const ThinkContext& c = GetThinkContext();
  if (c.outerThreat) return 0;
  int others = 0, total = 0;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (n == c.nation || !IsNationActive(n)) continue;
    ++others;
    total += CountNationUnits(n);
  }
  if (others == 0) return 0;
  // At least 20 on average, and more than 1.5 times that average.
  return total >= 20 * others && CountThinkUnits() * 2 * others > 3 * total;
}

int BuildProductionSiteList() {
  const ThinkContext& c = GetThinkContext();
  // Must come before the site loop, which reads this search's grid to mark the sites it reached.
  // Without a goal nation the search is made for the thinking nation itself.
  SearchFrom(c.goalCapitalX, c.goalCapitalY, c.weapons[REFERENCE_MOVER], 1000, c.goalNation ? c.goalNation : c.nation,
             0, 1);
  g_reference = TargetCell{c.capitalX, c.capitalY};
  const NationRecord* own = GetThinkNation();
  if (own && own->playMark == 3) {
    BuildRegionSummary();
    const TargetCell t = PickTargetRegion();
    // Without a target the reference stays at the capital; taking 255, 255 would make the
    // distances meaningless.
    if (t.x != NO_TARGET) g_reference = t;
  }
  PlanSite* list = Sites();
  int count = 0;
  for (int i = 0; i < SITE_COUNT && count < PLAN_SITE_LIMIT; ++i) {
    const SiteRecord& s = GetSiteTable()[i];
    // PickQueueSite selects by kind bits, so a site without any could not be chosen and would only
    // use up an entry.
    if (s.type == NO_INDEX || s.owner != c.nation || s.kinds == 0 || !IsOnMap(s.x, s.y)) continue;
    int free = 0;
    for (int k = 0; k < std::min<int>(s.capacity, SITE_STOCK_COUNT); ++k) free += s.stock[k] == NO_INDEX;
    if (free == 0) continue;
    const MoveGridCell* g = GridCell(s.x, s.y);
    list[count++] = PlanSite{static_cast<u16>(i),
                             static_cast<u16>(free),
                             s.kinds,
                             static_cast<u16>(g && g->total != MOVE_UNREACHED ? 1 : 0),
                             GetHexDistance(s.x, s.y, g_reference.x, g_reference.y),
                             GetHexDistance(s.x, s.y, c.goalCapitalX, c.goalCapitalY)};
  }
  // A full list has no end mark, so readers must also stop at PLAN_SITE_LIMIT.
  if (count < PLAN_SITE_LIMIT) list[count].site = NO_INDEX;
  return count;
}

void CountUnitsByDomain(int counts[5]) {
  std::fill(counts, counts + 5, 0);
  const PartyRecord* own = GetThinkUnits();
  for (int i = 0; own && i < PARTIES_PER_NATION; ++i) {
    const WeaponRecord* w = GetUnitType(own[i]);
    if (w && w->domain < 5) ++counts[w->domain];
  }
}

void CountUnitsByClassAndDomain(int counts[11][5]) {
  for (int k = 0; k < 11; ++k) std::fill(counts[k], counts[k] + 5, 0);
  const PartyRecord* own = GetThinkUnits();
  for (int i = 0; own && i < PARTIES_PER_NATION; ++i) {
    const WeaponRecord* w = GetUnitType(own[i]);
    // Both bounds guard the array; a party whose class or domain lies outside them is left out of
    // the counts.
    if (w && w->domain < 5 && w->thinkClass < 11) ++counts[w->thinkClass][w->domain];
  }
}

// A code above CODE_LIMIT or one too many for the queue is refused with 0. The builders ignore
// that result, so such a code is simply dropped.
int QueueProductionCode(u8 code) {
  if (code > CODE_LIMIT || g_queueLength >= PLAN_QUEUE_LIMIT) return 0;
  g_queue[g_queueLength++] = code;
  return 1;
}

const u8* GetProductionQueue(int& length) {
  length = g_queueLength;
  return g_queue;
}

const PlanSite* GetPlanSites() { return Sites(); }

int BuildProductionQueue() {
  const ThinkContext& c = GetThinkContext();
  g_queueLength = 0;
  if (c.outerThreat) {
    // Draws 0 or 1, which RunProductionQueue maps to air and ground sites.
    for (int i = 0; i < 5; ++i) QueueProductionCode(static_cast<u8>(Random100() % 2));
    QueueShortfall(3, 4);
    QueueProductionCode(9);
    QueueProductionCode(9);
  } else {
    // With fog and from turn 3 on, this branch queues 3 + 1 + 5 + 4 + 1 + 1 + 1 = 16 codes,
    // exactly PLAN_QUEUE_LIMIT. A further code needs a larger queue, or the last one is lost.
    for (int i = 0; i < 3; ++i) QueueProductionCode(9);
    if (c.state->fog) QueueProductionCode(10);
    QueueShortfall(0, 5);
    QueueShortfall(3, 4);
    QueueProductionCode(8);
    QueueProductionCode(6);
    if (c.state->turn >= 3) QueueProductionCode(7);
  }
  return g_queueLength;
}

u16 PickQueueType(int, u8, u32) { return NO_INDEX; }

// Returns an index into the plan list, not a site number, or -1. The nearest site wins, measured
// to the goal capital under an outer threat and to the reference point otherwise; on equal
// distance the earlier entry stays.
int PickQueueSite(u16 kinds) {
  const ThinkContext& c = GetThinkContext();
  const PlanSite* list = Sites();
  int best = -1;
  for (int i = 0; i < PLAN_SITE_LIMIT && list[i].site != NO_INDEX; ++i) {
    if (!(list[i].kinds & kinds) || list[i].freePlaces == 0) continue;
    const u16 d = c.outerThreat ? list[i].goalDistance : list[i].distance;
    const u16 bd = best < 0 ? 0 : (c.outerThreat ? list[best].goalDistance : list[best].distance);
    if (best < 0 || d < bd) best = i;
  }
  return best;
}

void RunProductionQueue() {
  // Code groups: 0..2 and 3..5 one per domain group (air, ground, sea), the rest by their code.
  static constexpr u16 kKinds[3] = {0x1, 0x2, 0x4};
  for (int i = 0; i < g_queueLength; ++i) {
    // Asked again before each code, since a purchase can fill the nation or make it strong enough
    // in the middle of the queue.
    if (IsThinkNationFull() || IsThinkNationStrong()) return;
    const u8 code = g_queue[i];
    // Code 5 gives 5 % 3 = 2, a sea site; codes 6 to 10 go to ground sites.
    const int group = code < 6 ? code % 3 : 1;
    const NationRecord* n = GetThinkNation();
    const u16 type = PickQueueType(group, code, n ? n->funds : 0);
    if (type == NO_INDEX) continue;
    const int entry = PickQueueSite(kKinds[group]);
    if (entry < 0) continue;
    PlanSite& s = Sites()[entry];
    // The list is not rebuilt during the run, so the place is taken off here; otherwise
    // PickQueueSite would go on offering a full site.
    if (BuyThinkUnit(s.site, type) != NO_INDEX && s.freePlaces > 0) --s.freePlaces;
  }
}

void GoThinkBuy() {
  if (IsThinkNationFull() || IsThinkNationStrong()) return;
  if (BuildProductionSiteList() == 0) return;
  BuildProductionQueue();
  RunProductionQueue();
  RefreshAllToolWindows();
}

// The first scenario of each series played off-line by a person of nation 1 against the computer,
// through the program's windows as a reasonable player plays: in the production phase it buys
// capturing infantry and the strongest units its funds allow at each of its producing sites; in
// the action phase it attacks what it reaches when the forecast favours it, sends its capturing
// parties to the nearest site it does not hold and captures, brings parties short of fuel or
// strength back to its own sites to refill, calls its nearest forces home when the enemy comes
// near its capital or its marked sites, sends help to an ally's capital in danger, walks the
// parties it must carry to their goal, and sends the rest toward the enemy's capital. Each game
// is seeded and plays the same every time; it prints what happened, a line a turn of the person
// and at the end.
//
// The suite plays the first turns of QTV2002_1-1; the whole games of the nine series are disabled
// and play with (a filter such as --gtest_filter='*QTV2002_4_1' picks one)
//   build-release/tests/shell/campaign_play_tests --gtest_also_run_disabled_tests
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "model/attack.h"
#include "model/capture.h"
#include "model/cell_view.h"
#include "model/commands.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/fog.h"
#include "model/nations.h"
#include "model/production.h"
#include "model/random100.h"
#include "model/supply.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "campaign_plan.h"
#include "campaign_plan_8_1.h"
#include "campaign_plan_9_1.h"
#include "person_fixture.h"
#include "shell/shell_host.h"
#include "shell/window_table.h"
#include "support/random.h"
#include "think/player.h"
#include "win/automation.h"
#include "win/dialog.h"
#include "fixtures/dialog_answers.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/production_dialog.h"

namespace {

constexpr std::uint32_t kSeed = 1;

// The program's host, whose forecast the person reads before it answers the dialog.
class ForecastReadingHost : public ShellGameHost {
 public:
  int OpenTempBattleDialog(const BattleForecastRecord& forecast) override {
    shown = forecast;
    pending = true;
    const int go = ShellGameHost::OpenTempBattleDialog(forecast);
    pending = false;
    return go;
  }
  BattleForecastRecord shown{};
  bool pending = false;
};

bool IsAir(const WeaponRecord& w) { return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR; }
bool Captures(const WeaponRecord& w) { return (w.abilities & ABILITY_CAPTURE) != 0; }
// Landing craft put their cargo ashore from a shoal.
bool Lands(const WeaponRecord& w) {
  return w.cargoCapacity > 0 && (w.category == CATEGORY_LANDING_SHIP || w.category == CATEGORY_ASSAULT_SHIP ||
                                 w.category == CATEGORY_HOVERCRAFT);
}
// Ground carriers and transport ships, which take civilians aboard.
constexpr u16 kTransportShip = 46;
bool ShipsCivilians(const WeaponRecord& w) { return w.domain == DOMAIN_SEA && w.cargoCapacity > 0 && w.category == kTransportShip; }
bool CarriesCivilians(const WeaponRecord& w) {
  return (w.domain == DOMAIN_GROUND && w.cargoCapacity > 0 && w.category == CATEGORY_PERSONNEL_CARRIER) || ShipsCivilians(w);
}
// Its best attack on ground parties with an artillery slot, which draws no fire back; 0 without.
int ArtilleryValue(const WeaponRecord& w) {
  int value = 0;
  for (const WeaponSlot& s : w.slots) {
    if ((s.kind == 2 || s.kind == 4) && s.range >= 2) value = std::max<int>(value, s.attack[DOMAIN_GROUND]);
  }
  return w.domain == DOMAIN_GROUND ? value : 0;
}
bool Bombs(const WeaponRecord& w) { return (w.abilities & ABILITY_BOMB_BUILDINGS) != 0 && w.domain <= DOMAIN_LOW_AIR; }
const WeaponRecord& TypeOf(u16 party) { return GetWeaponTable()[GetPartyTable()[party].weapon]; }

// What a unit type is worth in a fight: its best attack on ground parties and its defence.
int FightValue(const WeaponRecord& w) {
  int attack = 0;
  for (const WeaponSlot& s : w.slots) {
    if (s.kind != SLOTKIND_NONE && s.kind != SLOTKIND_SUPPLIES) attack = std::max<int>(attack, s.attack[DOMAIN_GROUND]);
  }
  return attack + w.defence[DOMAIN_GROUND];
}

struct Ledger {
  int turns = 0, bought = 0, attacks = 0, declined = 0, captures = 0, refills = 0, bombings = 0;
  int boardings = 0, landings = 0;
  int taken = 0, lost = 0;           // sites that came to the person, and that it lost
  std::vector<std::string> events;  // "turn 5: took 大都市 (20,31) from 灰原公国"
};

struct Game {
  const char* scenario;
  int turns;  // the person's turns played, 0 to the end
};

class Campaign : public PersonTest, public testing::WithParamInterface<Game> {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    SetGameHost(&host_);
  }

  // ---- What the person sees ----

  bool Mine(u16 owner) const { return owner == person_; }
  bool Friendly(u16 owner) const { return owner >= 1 && owner <= NATION_COUNT && IsAllied(person_, owner); }
  static bool LiveSite(const SiteRecord& s) { return s.type != NO_INDEX; }
  static int Dist(int x1, int y1, int x2, int y2) {
    return GetHexDistance(static_cast<u16>(x1), static_cast<u16>(y1), static_cast<u16>(x2), static_cast<u16>(y2));
  }

  // Records the sites that changed hands since the last look.
  void Survey() {
    const GameStateRecord& g = *GetGameState();
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      const u16 owner = LiveSite(r) ? r.owner : 0;
      const auto known = owners_.find(s);
      if (known != owners_.end() && known->second != owner) {
        const char* what = nullptr;
        if (Mine(owner)) {
          ++ledger_.taken;
          what = "took";
        } else if (Mine(known->second)) {
          ++ledger_.lost;
          what = "lost";
        }
        if (what) {
          char line[160];
          const NationRecord* other = GetNationRecord(Mine(owner) ? known->second : owner);
          std::snprintf(line, sizeof line, "turn %d: %s site type %d (%d,%d) %s %s", g.turn, what, r.type, r.x, r.y,
                        Mine(owner) ? "from" : "to", other ? other->name : "nobody");
          ledger_.events.push_back(line);
        }
      }
      owners_[s] = owner;
    }
  }

  // Enemy parties on the map that the person's nation detects.
  std::vector<u16> SeenEnemies() const {
    std::vector<u16> out;
    for (u16 p = 0; p < PARTY_COUNT; ++p) {
      if (!IsLive(p)) continue;
      const u16 n = GetPartyNation(p);
      if (n < 1 || n > NATION_COUNT || Friendly(n) || n == NATION_COUNT) continue;
      if (!IsPartyOnMap(GetPartyTable()[p]) || !IsPartyDetectedBy(person_, p)) continue;
      out.push_back(p);
    }
    return out;
  }

  // Sites the person does not hold and may capture: the enemies' and nobody's.
  std::vector<u16> SitesToTake() const {
    std::vector<u16> out;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || Friendly(r.owner) || r.type == SITETYPE_BRIDGE || r.type == SITETYPE_TUNNEL) continue;
      if (r.owner == NATION_COUNT) continue;  // the civil side is at peace
      out.push_back(s);
    }
    return out;
  }

  // A site the person's victory needs gone from the enemy side: an enemy capital or marked site
  // that stands on the map.
  bool NeededSite(u16 s) const {
    const SiteRecord& r = GetSiteTable()[s];
    const u16 victory = GetNationRecord(person_)->victory;
    if (!LiveSite(r) || r.durability == 0 || r.x >= MAP_SIZE || r.y >= MAP_SIZE) return false;
    if (r.owner >= 1 && r.owner <= NATION_COUNT && IsAlliedByRelations(r.owner, person_)) return false;
    return ((victory & VICTORY_CAPITALS) && r.type == SITETYPE_CAPITAL) ||
           ((victory & VICTORY_SITES) && r.victoryMark && r.type != SITETYPE_BRIDGE);
  }

  // The cells a capturing foot party reaches by land from the person's capital.
  std::vector<bool> LandFrom(int fromX, int fromY) const {
    std::vector<bool> land(MAP_CELLS, false);
    const WeaponRecord* foot = nullptr;
    for (int t = 0; t < WEAPON_COUNT && !foot; ++t) {
      const WeaponRecord& w = GetWeaponTable()[t];
      if (w.domain == DOMAIN_GROUND && Captures(w) && w.moveType != 0) foot = &w;
    }
    if (!foot || !IsOnMap(fromX, fromY)) return land;
    std::vector<int> open{fromY * MAP_SIZE + fromX};
    land[open[0]] = true;
    while (!open.empty()) {
      const int c = open.back();
      open.pop_back();
      for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
        u16 x = static_cast<u16>(c % MAP_SIZE), y = static_cast<u16>(c / MAP_SIZE);
        if (!GetNeighbourCell(x, y, d) || land[y * MAP_SIZE + x]) continue;
        const MapCell& m = *GetMapCell(x, y);
        const u16 cost = TerrainMoveCost(m.terrain, foot->moveType, *foot, m.site);
        if (cost == 0 || cost == NO_INDEX || m.terrain == TERRAIN_SHOAL) continue;
        land[y * MAP_SIZE + x] = true;
        open.push_back(y * MAP_SIZE + x);
      }
    }
    return land;
  }
  void MapLand() {
    const NationRecord& me = *GetNationRecord(person_);
    land_ = LandFrom(me.capitalX, me.capitalY);
  }
  bool OnLand(int x, int y) const { return IsOnMap(x, y) && !land_.empty() && land_[y * MAP_SIZE + x]; }

  // A needed site being captured: an own capturing party stands on it and its capture points run
  // for the person's side.
  bool InHand(u16 s) const {
    if (!plan_->holderFirst) return false;
    const SiteRecord& r = GetSiteTable()[s];
    const u16 q = GetMapCell(r.x, r.y)->party;
    return IsLive(q) && Mine(GetPartyNation(q)) && Captures(TypeOf(q)) && r.capturingNation != 0 &&
           IsAlliedByRelations(r.capturingNation, person_);
  }

  // The one site the forces go for together: kept while it is needed, else the needed site
  // nearest the person's capital, those it reaches by land first. A site whose capture is in hand
  // sends the forces on to the next one while its capturing party stays.
  void ChooseObjective() {
    if (objective_ != NO_INDEX && NeededSite(objective_) && !InHand(objective_)) return;
    NoteTaken();
    bool open = false;
    for (u16 s = 0; s < SITE_COUNT; ++s) open |= NeededSite(s) && !InHand(s);
    objective_ = PlannedObjective(open);
    if (const u16 first = FirstTaken(objective_); first != NO_INDEX) objective_ = first;
    const POINT from = ObjectiveOrigin();
    int best = objective_ != NO_INDEX ? -1 : 1 << 30;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      if (!NeededSite(s) || (open && InHand(s))) continue;
      const SiteRecord& r = GetSiteTable()[s];
      const int d = Dist(r.x, r.y, from.x, from.y) + (OnLand(r.x, r.y) ? 0 : 1000);
      if (d < best) {
        best = d;
        objective_ = s;
      }
    }
    if (objective_ != NO_INDEX && objective_ != lastObjective_) {
      const SiteRecord& r = GetSiteTable()[objective_];
      char line[120];
      std::snprintf(line, sizeof line, "turn %d: objective site type %d (%d,%d)%s", GetGameState()->turn, r.type, r.x,
                    r.y, OnLand(r.x, r.y) ? "" : " across the sea");
      ledger_.events.push_back(line);
      lastObjective_ = objective_;
      restage_ = plan_->onwardFromLastTaken;  // the stage moves on with the objective
    }
  }
  // The objective just given up, when the person took it: where the forces stand, and with the
  // plan a capital to garrison.
  void NoteTaken() {
    if (objective_ == NO_INDEX) return;
    const SiteRecord& r = GetSiteTable()[objective_];
    if (!LiveSite(r) || !Mine(r.owner)) return;
    lastTaken_ = POINT{r.x, r.y};
    taken_.insert(objective_);
  }
  bool TakenAt(POINT k) const {
    for (u16 s : taken_) {
      if (GetSiteTable()[s].x == k.x && GetSiteTable()[s].y == k.y) return true;
    }
    return false;
  }
  // Where the next objective is measured from: the capital, or with the plan the last one taken.
  POINT ObjectiveOrigin() const {
    const NationRecord& me = *GetNationRecord(person_);
    if (plan_->onwardFromLastTaken && lastTaken_.x >= 0) return lastTaken_;
    return POINT{me.capitalX, me.capitalY};
  }

  // A cell within seven of the person's capital, where every party near it turns on an enemy.
  bool NearHome(int x, int y) const {
    const NationRecord& me = *GetNationRecord(person_);
    return Dist(x, y, me.capitalX, me.capitalY) <= 7;
  }
  // No enemy is seen on the objective or within four cells of it.
  bool Unguarded() const {
    const POINT o = ObjectiveCell();
    if (objective_ == NO_INDEX) return false;
    for (u16 e : enemies_) {
      if (Dist(GetPartyTable()[e].x, GetPartyTable()[e].y, o.x, o.y) <= 4) return false;
    }
    return true;
  }
  // The first of the plan's objectives still needed and, while others are open, not in hand.
  u16 PlannedObjective(bool open) const {
    for (const POINT& at : plan_->objectives) {
      const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
      if (s < SITE_COUNT && NeededSite(s) && !(open && InHand(s))) return s;
    }
    return NO_INDEX;
  }
  // The first site the plan takes on the way to the objective that stands and an enemy holds.
  u16 FirstTaken(u16 objective) const {
    for (const CampaignPlan::OnTheWay& way : plan_->takeFirst) {
      const POINT at = way.at;
      const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
      if (s >= SITE_COUNT || objective >= SITE_COUNT) continue;
      if (GetSiteTable()[objective].x != way.before.x || GetSiteTable()[objective].y != way.before.y) continue;
      const SiteRecord& r = GetSiteTable()[s];
      if (LiveSite(r) && r.durability > 0 && r.owner >= 1 && r.owner <= NATION_COUNT && !Friendly(r.owner)) return s;
    }
    return NO_INDEX;
  }
  // The own sites the plan holds, kept like the capital.
  void AddPlannedHolds(std::vector<std::pair<POINT, bool>>& keep) const {
    for (const CampaignPlan::Hold& at : plan_->holds) {
      const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
      const bool kept = std::any_of(keep.begin(), keep.end(), [&](const auto& k) { return k.first.x == at.x && k.first.y == at.y; });
      if (s < SITE_COUNT && Mine(GetSiteTable()[s].owner) && !kept && Serving(at)) keep.push_back({POINT{at.x, at.y}, true});
    }
  }
  // A hold that serves an objective is kept while that objective is needed.
  bool Serving(const CampaignPlan::Hold& at) const {
    if (!IsOnMap(at.serves.x, at.serves.y)) return true;
    const u16 s = GetMapCell(at.serves.x, at.serves.y)->site;
    return s < SITE_COUNT && NeededSite(s);
  }
  // The most parties a kept site calls: the plan's number for its holds.
  int MostDefenders(POINT k, int wanted) const {
    for (const CampaignPlan::Hold& at : plan_->holds) {
      if (at.x == k.x && at.y == k.y) return std::min(wanted, at.most);
    }
    return wanted;
  }
  // The cost of the way by land from every cell to the goal for the party's type: the entry
  // costs of the cells on the cheapest way, roads and crossings as the moves count them; -1 where
  // no way leads. Kept for the turn.
  const std::vector<int>& WayTo(POINT goal, const WeaponRecord& w) {
    const int key = (goal.y * MAP_SIZE + goal.x) * MOVETYPE_COUNT + w.moveType;
    const auto known = ways_.find(key);
    if (known != ways_.end()) return known->second;
    std::vector<int> cost(MAP_CELLS, -1);
    const auto entry = [&](int c) -> int {
      const MapCell& m = GetMapCells()[c];
      const u16 t = m.terrain;
      if ((m.roads & 0x3F) && t != SITETYPE_BRIDGE) return GetTerrainTable()[TERRAIN_ROAD].cost[w.moveType];
      const u16 need = t == TERRAIN_SHOAL ? ABILITY_CROSS_SHOAL : t == TERRAIN_SHALLOW_SEA ? ABILITY_CROSS_SHALLOW_SEA
                       : t == TERRAIN_DEEP_RIVER ? ABILITY_CROSS_DEEP_RIVER : t == TERRAIN_RIVER ? ABILITY_CROSS_RIVER : 0;
      if (need && !(w.abilities & need)) return -1;
      const u16 c16 = TerrainMoveCost(t, w.moveType, w, m.site);
      return c16 == 0 || c16 == NO_INDEX ? -1 : c16;
    };
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    if (IsOnMap(goal.x, goal.y)) {
      cost[goal.y * MAP_SIZE + goal.x] = 0;
      open.push({0, goal.y * MAP_SIZE + goal.x});
    }
    while (!open.empty()) {
      const auto [c, i] = open.top();
      open.pop();
      if (c > cost[i]) continue;
      const int step = i == goal.y * MAP_SIZE + goal.x ? 1 : entry(i);
      for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
        u16 x = static_cast<u16>(i % MAP_SIZE), y = static_cast<u16>(i / MAP_SIZE);
        if (!GetNeighbourCell(x, y, d)) continue;
        const int n = y * MAP_SIZE + x;
        if (entry(n) < 0 || (cost[n] >= 0 && cost[n] <= c + step)) continue;
        cost[n] = c + step;
        open.push({cost[n], n});
      }
    }
    return ways_.emplace(key, std::move(cost)).first->second;
  }

  // ---- Over the sea ----

  bool Crossing() const {
    const POINT o = ObjectiveCell();
    return objective_ != NO_INDEX && !OnLand(o.x, o.y) && !beachSea_.empty();
  }
  bool OnObjectiveLand(int x, int y) const { return IsOnMap(x, y) && !objLand_.empty() && objLand_[y * MAP_SIZE + x]; }
  static bool SeaCell(int x, int y) {
    const u16 t = GetMapCell(x, y)->terrain;
    return t == TERRAIN_SHOAL || t == TERRAIN_SHALLOW_SEA || t == 9 || t == SITETYPE_PORT;
  }
  // A shoal beside the objective's land, where landing craft put their cargo ashore.
  bool LandingShoal(int x, int y) const {
    if (!IsOnMap(x, y) || GetMapCell(x, y)->terrain != TERRAIN_SHOAL) return false;
    for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
      u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
      if (GetNeighbourCell(nx, ny, d) && OnObjectiveLand(nx, ny)) return true;
    }
    return false;
  }
  // The steps by sea to the beaches where the person sees room to go ashore this turn.
  void FindFreeBeaches() {
    std::vector<int> free;
    for (int c : beaches_) {
      if (BeachFree(c % MAP_SIZE, c / MAP_SIZE)) free.push_back(c);
    }
    freeSea_ = free.empty() ? std::vector<int>{} : SeaSteps(free);
  }
  // A landing shoal with a cell of the objective's land beside it that the person sees empty,
  // where a party can go ashore.
  bool BeachFree(int x, int y) const {
    for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
      u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
      if (!GetNeighbourCell(nx, ny, d) || !OnObjectiveLand(nx, ny)) continue;
      const u16 there = GetMapCell(nx, ny)->party;
      if (!IsLive(there) || (!Friendly(GetPartyNation(there)) && !IsPartyDetectedBy(person_, there))) return true;
    }
    return false;
  }
  // Steps over the sea from a set of cells to every sea cell; -1 where the sea does not reach.
  static std::vector<int> SeaSteps(const std::vector<int>& from) {
    std::vector<int> steps(MAP_CELLS, -1);
    std::vector<int> open;
    for (int c : from) {
      steps[c] = 0;
      open.push_back(c);
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
      const int c = open[i];
      for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
        u16 x = static_cast<u16>(c % MAP_SIZE), y = static_cast<u16>(c / MAP_SIZE);
        if (!GetNeighbourCell(x, y, d) || steps[y * MAP_SIZE + x] >= 0 || !SeaCell(x, y)) continue;
        steps[y * MAP_SIZE + x] = steps[c] + 1;
        open.push_back(y * MAP_SIZE + x);
      }
    }
    return steps;
  }
  // For an objective across the sea: its land, and the steps by sea to the landing shoals nearest
  // it that the person's ports reach.
  void PlanLanding() {
    const POINT o = ObjectiveCell();
    if (objective_ == landObjective_) return;
    landObjective_ = objective_;
    objLand_.clear();
    beachSea_.clear();
    beaches_.clear();
    if (objective_ == NO_INDEX || OnLand(o.x, o.y)) return;
    objLand_ = LandFrom(o.x, o.y);
    std::vector<int> ports;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (LiveSite(r) && Mine(r.owner) && r.type == SITETYPE_PORT) ports.push_back(r.y * MAP_SIZE + r.x);
    }
    const std::vector<int> fromPorts = SeaSteps(ports);
    int nearest = 1 << 30;
    for (int c = 0; c < MAP_CELLS; ++c) {
      if (fromPorts[c] >= 0 && LandingShoal(c % MAP_SIZE, c / MAP_SIZE)) nearest = std::min(nearest, Dist(c % MAP_SIZE, c / MAP_SIZE, o.x, o.y));
    }
    std::vector<int> beaches;
    for (int c = 0; c < MAP_CELLS; ++c) {
      if (fromPorts[c] >= 0 && LandingShoal(c % MAP_SIZE, c / MAP_SIZE) && Dist(c % MAP_SIZE, c / MAP_SIZE, o.x, o.y) <= nearest + 2) {
        beaches.push_back(c);
      }
    }
    if (!beaches.empty()) beachSea_ = SeaSteps(beaches);
    beaches_ = beaches;
    ChooseLandingPort(ports);
    char line[120];
    std::snprintf(line, sizeof line, "turn %d: %d landing shoals within %d of the objective", GetGameState()->turn,
                  static_cast<int>(beaches.size()), nearest + 2);
    ledger_.events.push_back(line);
  }
  // A ship's way to the beach: a landing shoal it reaches, the nearest the objective; else the
  // fewest steps by sea.
  int SeaScore(int x, int y) const {
    const POINT o = ObjectiveCell();
    if (LandingShoal(x, y) && BeachFree(x, y)) return Dist(x, y, o.x, o.y);
    const int free = freeSea_.empty() ? -1 : freeSea_[y * MAP_SIZE + x];
    if (free >= 0) return 100 + free + (plan_->clearLane && NearEnemyShip(x, y) ? 8 : 0);
    const int steps = beachSea_.empty() ? -1 : beachSea_[y * MAP_SIZE + x];
    return steps < 0 ? 100000 : 100 + steps;
  }
  // The own port nearest the party that holds a landing craft with room, or false.
  bool EmbarkPort(u16 party, POINT& at) {
    const PartyRecord& p = GetPartyTable()[party];
    int best = 1 << 30;
    u16 pick = NO_INDEX;
    for (const auto& [site, room] : room_) {
      const SiteRecord& r = GetSiteTable()[site];
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (plan_->oneLandingPort && !IsLandingPort(r.x, r.y)) continue;
      if (room > 0 && OnLand(r.x, r.y) && d < best) {
        best = d;
        pick = site;
      }
    }
    if (pick == NO_INDEX) return false;
    --room_[pick];
    at = POINT{GetSiteTable()[pick].x, GetSiteTable()[pick].y};
    return true;
  }
  // The room left on the landing craft in each own port.
  void CountRoom() {
    room_.clear();
    if (!Crossing()) return;
    for (u16 q = First(); q < Last(); ++q) {
      if (!IsLive(q) || !Lands(TypeOf(q)) || !(GetPartyTable()[q].status & PARTYST_STOWED)) continue;
      const PartyRecord& r = GetPartyTable()[q];
      const u16 site = GetMapCell(r.x, r.y)->site;
      if (site < SITE_COUNT && GetSiteTable()[site].type == SITETYPE_PORT) {
        room_[site] += TypeOf(q).cargoCapacity - r.cargoCount;
      }
    }
  }

  // ---- Capturing infantry carried to the front ----

  static bool RidesCapturers(const WeaponRecord& w) {
    return w.domain == DOMAIN_GROUND && w.cargoCapacity > 0 && w.category == CATEGORY_PERSONNEL_CARRIER;
  }
  // Within this of the objective a carrier's infantry gets down and walks.
  static int DismountDistance() { return 6; }
  bool FarFromObjective(const PartyRecord& p) const {
    const POINT o = ObjectiveCell();
    return objective_ != NO_INDEX && OnLand(o.x, o.y) && Dist(p.x, p.y, o.x, o.y) > DismountDistance() + 3;
  }
  // Each capturing party far from the objective gets the nearest empty carrier within twelve
  // cells.
  void AssignRides() {
    ride_.clear();
    std::map<u16, int> room;
    for (u16 q = First(); q < Last(); ++q) {
      const PartyRecord& r = GetPartyTable()[q];
      if (IsLive(q) && RidesCapturers(TypeOf(q)) && r.x < MAP_SIZE && !(r.status & (PARTYST_ABOARD | PARTYST_STOWED)) &&
          r.cargoCount == 0 && !defenders_.count(q)) {
        room[q] = TypeOf(q).cargoCapacity;
      }
    }
    for (u16 c = First(); c < Last(); ++c) {
      const PartyRecord& r = GetPartyTable()[c];
      if (!IsLive(c) || !Captures(TypeOf(c)) || TypeOf(c).domain != DOMAIN_GROUND || defenders_.count(c)) continue;
      if ((r.status & (PARTYST_ABOARD | PARTYST_STOWED)) || r.x >= MAP_SIZE || !FarFromObjective(r)) continue;
      int best = 13;
      u16 pick = NO_INDEX;
      for (const auto& [q, left] : room) {
        const int d = Dist(r.x, r.y, GetPartyTable()[q].x, GetPartyTable()[q].y);
        if (left > 0 && d < best && (!ride_.count(q) || ride_[q] == c)) {
          best = d;
          pick = q;
        }
      }
      if (pick == NO_INDEX) continue;
      --room[pick];
      ride_[c] = pick;
      if (!ride_.count(pick)) ride_[pick] = c;  // the carrier waits for its first rider
    }
  }
  // A carrier's or a rider's way: a loaded carrier drives on to the objective; an empty one with
  // a rider drives beside it; a rider walks onto its carrier and boards. False for the rest.
  bool RideGoal(u16 party, POINT& at) {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    if (RidesCapturers(w) && p.cargoCount > 0 && objective_ != NO_INDEX) {
      at = Target();
      return true;
    }
    if (!ride_.count(party)) return false;
    if (RidesCapturers(w)) {
      const PartyRecord& r = GetPartyTable()[ride_[party]];
      at = POINT{r.x, r.y};
      return true;
    }
    const PartyRecord& c = GetPartyTable()[ride_[party]];
    at = POINT{c.x, c.y};
    embark_ = true;
    return true;
  }
  // A capturing party aboard a carrier near enough the objective, which gets down.
  bool Dismounts(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    if (!plan_->carryCapturers || !IsLive(p.carrier) || !RidesCapturers(TypeOf(p.carrier)) || objective_ == NO_INDEX) return false;
    const PartyRecord& c = GetPartyTable()[p.carrier];
    const POINT o = ObjectiveCell();
    return c.x < MAP_SIZE && Dist(c.x, c.y, o.x, o.y) <= DismountDistance() && CanCarriedPartyDeploy(party);
  }

  // ---- Landings by convoy ----

  // The own port with the fewest steps by sea to the beaches, where a plan with one landing port
  // builds its landing craft and boards its army.
  void ChooseLandingPort(const std::vector<int>& ports) {
    landingPort_ = POINT{-1, -1};
    int fewest = 1 << 30;
    for (int c : ports) {
      const int steps = beachSea_.empty() ? -1 : beachSea_[c];
      if (steps >= 0 && steps < fewest && OnLand(c % MAP_SIZE, c / MAP_SIZE)) {
        fewest = steps;
        landingPort_ = POINT{c % MAP_SIZE, c / MAP_SIZE};
      }
    }
  }
  bool IsLandingPort(int x, int y) const { return x == landingPort_.x && y == landingPort_.y; }
  bool LandingPortTakes(u16 party) const {
    if (!IsOnMap(landingPort_.x, landingPort_.y)) return false;
    const u16 site = GetMapCell(landingPort_.x, landingPort_.y)->site;
    return site < SITE_COUNT && Mine(GetSiteTable()[site].owner) && CanPartyUseSite(site, party);
  }
  // Whether the loaded landing craft in port sail this turn: with a convoy, when enough of them
  // are full or they have waited long enough; else each one when it is nearly full or has waited.
  void PlanConvoy() {
    convoyGo_ = false;
    if (!Crossing() || plan_->convoy <= 1) return;
    int full = 0, loaded = 0, craft = 0;
    for (u16 q = First(); q < Last(); ++q) {
      if (!IsLive(q) || !Lands(TypeOf(q))) continue;
      const PartyRecord& r = GetPartyTable()[q];
      ++craft;
      if (!(r.status & PARTYST_STOWED) || r.cargoCount == 0) continue;
      ++loaded;
      full += r.cargoCount + 1 >= TypeOf(q).cargoCapacity;
    }
    if (loaded == 0) {
      convoyWaited_ = 0;
      return;
    }
    // While the ports still build craft for it, the convoy waits for its whole number, and for a
    // clear way when its plan says so.
    const int wanted = craft < plan_->landers ? plan_->convoy : std::min(plan_->convoy, craft);
    convoyGo_ = (full >= wanted && (!plan_->clearLane || LaneClear())) || ++convoyWaited_ > plan_->convoyWait;
    if (convoyGo_) {
      char line[120];
      std::snprintf(line, sizeof line, "turn %d: a convoy of %d landing craft sails (%d full)", GetGameState()->turn, loaded, full);
      ledger_.events.push_back(line);
      convoyWaited_ = 0;
    }
  }
  // An enemy ship seen near the way from the landing port to the objective.
  bool OnLane(u16 enemy) const {
    const PartyRecord& e = GetPartyTable()[enemy];
    const POINT o = ObjectiveCell();
    const u16 domain = TypeOf(enemy).domain;
    return (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) && IsOnMap(landingPort_.x, landingPort_.y) &&
           Dist(landingPort_.x, landingPort_.y, e.x, e.y) + Dist(e.x, e.y, o.x, o.y) <= Dist(landingPort_.x, landingPort_.y, o.x, o.y) + 6;
  }
  bool NearEnemyShip(int x, int y) const {
    return std::any_of(enemies_.begin(), enemies_.end(), [&](u16 e) {
      const u16 domain = TypeOf(e).domain;
      return (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) && Dist(x, y, GetPartyTable()[e].x, GetPartyTable()[e].y) <= 2;
    });
  }
  bool LaneClear() const {
    return std::none_of(enemies_.begin(), enemies_.end(), [&](u16 e) { return OnLane(e); });
  }
  // A warship's goal when it clears the convoy's way: the nearest enemy ship on it, else the
  // landing craft at sea nearest the objective, else the landing port, off its way in.
  POINT EscortGoal(u16 party) {
    const PartyRecord& p = GetPartyTable()[party];
    const POINT o = ObjectiveCell();
    int best = 1 << 30;
    POINT at{p.x, p.y};
    for (u16 e : enemies_) {
      const int d = Dist(p.x, p.y, GetPartyTable()[e].x, GetPartyTable()[e].y);
      if (OnLane(e) && d < best) {
        best = d;
        at = POINT{GetPartyTable()[e].x, GetPartyTable()[e].y};
      }
    }
    if (best < (1 << 30)) return at;
    for (u16 q = First(); q < Last(); ++q) {
      const PartyRecord& r = GetPartyTable()[q];
      if (!IsLive(q) || !Lands(TypeOf(q)) || (r.status & PARTYST_STOWED) || r.cargoCount == 0 || r.x >= MAP_SIZE) continue;
      const int d = Dist(r.x, r.y, o.x, o.y);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    if (best < (1 << 30)) return at;
    gathering_ = true;
    return landingPort_;
  }
  // A loaded landing craft at sea that has not moved for three turns.
  bool Stuck(u16 party) {
    const PartyRecord& p = GetPartyTable()[party];
    if (p.status & PARTYST_STOWED) {
      still_.erase(party);
      return false;
    }
    auto& [cell, turns] = still_[party];
    const int here = p.y * MAP_SIZE + p.x;
    turns = cell == here ? turns + 1 : 0;
    cell = here;
    return turns >= 3;
  }
  bool SailsNow(u16 party) {
    const PartyRecord& p = GetPartyTable()[party];
    if (!(p.status & PARTYST_STOWED)) return true;
    if (plan_->convoy > 1) return convoyGo_;
    return p.cargoCount + 1 >= TypeOf(party).cargoCapacity || ++waited_[party] > plan_->convoyWait;
  }

  // ---- Civilians to carry ----

  // The steps by sea to a goal cell, kept for the goal.
  void SeaGoal(POINT goal) {
    if (goal.x == seaGoalAt_.x && goal.y == seaGoalAt_.y && !seaGoal_.empty()) return;
    seaGoalAt_ = goal;
    seaGoal_ = SeaSteps({goal.y * MAP_SIZE + goal.x});
  }

  // Each civilian waiting for its transport gets the nearest carrier with room.
  void AssignCarriers() {
    pickup_.clear();
    std::map<u16, int> room;
    for (u16 q = First(); q < Last(); ++q) {
      const bool inPort = (GetPartyTable()[q].status & PARTYST_STOWED) != 0;
      if (IsLive(q) && CarriesCivilians(TypeOf(q)) && GetPartyTable()[q].x < MAP_SIZE && (inPort || !ShipsCivilians(TypeOf(q)))) {
        room[q] = TypeOf(q).cargoCapacity - GetPartyTable()[q].cargoCount;
      }
    }
    for (u16 c = First(); c < Last(); ++c) {
      const PartyRecord& r = GetPartyTable()[c];
      if (!IsLive(c) || !r.transportMark || (r.flags & PARTYFL_AUTO) || (r.status & PARTYST_ABOARD) || r.x >= MAP_SIZE) continue;
      int best = 1 << 30;
      u16 pick = NO_INDEX;
      for (const auto& [q, left] : room) {
        const int d = Dist(r.x, r.y, GetPartyTable()[q].x, GetPartyTable()[q].y);
        if (left > 0 && d < best) {
          best = d;
          pick = q;
        }
      }
      if (pick == NO_INDEX) continue;
      --room[pick];
      pickup_[c] = pick;
      if (!pickup_.count(pick)) pickup_[pick] = c;  // the carrier goes for its first civilian
    }
  }
  // The goal of a party carrying civilians: where its cargo must go.
  bool CargoGoal(u16 party, POINT& at) const {
    const PartyRecord& p = GetPartyTable()[party];
    for (int i = 0; i < p.cargoCount && i < CARGO_COUNT; ++i) {
      const u16 q = p.cargo[i];
      if (IsLive(q) && GetPartyTable()[q].transportMark && !(GetPartyTable()[q].flags & PARTYFL_AUTO)) {
        at = POINT{GetPartyTable()[q].targetX, GetPartyTable()[q].targetY};
        return true;
      }
    }
    return false;
  }

  // Where the forces gather before they go for the objective together: the own site nearest it
  // that they reach by land. They go when most of them stand there or at the objective, and fall
  // back to gather again when too few are left.
  void Muster() {
    if (objective_ == NO_INDEX) return;
    const POINT o = ObjectiveCell();
    const u16 here = IsOnMap(stage_.x, stage_.y) ? GetMapCell(stage_.x, stage_.y)->site : NO_INDEX;
    const bool kept = here < SITE_COUNT && Mine(GetSiteTable()[here].owner);
    // While the forces advance their stage stays where they gathered.
    int best = kept && !restage_ ? (advancing_ ? -1 : Dist(stage_.x, stage_.y, o.x, o.y) - 4) : 1 << 30;
    restage_ = false;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || !OnLand(r.x, r.y)) continue;
      const int d = Dist(r.x, r.y, o.x, o.y);
      if (d < best) {
        best = d;
        stage_ = POINT{r.x, r.y};
      }
    }
    if (best == 1 << 30) stage_ = o;
    // Massed: by the stage, or nearer the objective than it. The front is the distance from the
    // objective of the first quarter of them, which nobody passes by more than three cells.
    const int front = Dist(stage_.x, stage_.y, o.x, o.y);
    int massed = 0, total = 0;
    std::vector<int> distances;
    for (u16 p = First(); p < Last(); ++p) {
      if (!IsLive(p) || defenders_.count(p) || !IsFighter(p) || ForceOf(p) != force_) continue;
      if (plan_->frontOfFit && NeedsRefill(p)) continue;
      const PartyRecord& r = GetPartyTable()[p];
      ++total;
      distances.push_back(Dist(r.x, r.y, o.x, o.y));
      massed += Dist(r.x, r.y, stage_.x, stage_.y) <= 5 || distances.back() <= front;
    }
    std::sort(distances.begin(), distances.end());
    if (plan_->lineOfForcesAhead) LineOfForcesAhead(distances, front);
    front_ = distances.empty() ? 0 : distances[LeadingGroup(distances.size())];
    const bool was = advancing_;
    advancing_ = total > 0 && massed * 10 >= total * (was ? 3 : 6) && massed >= (was ? 5 : 10);
    if (plan_->pressOn && was && total > 0) advancing_ = true;
    if (plan_->advanceWith > 0) advancing_ = massed >= (was ? plan_->advanceWith / 3 : plan_->advanceWith);
    if (advancing_ != was) {
      char line[120];
      std::snprintf(line, sizeof line, "turn %d: %s (%d of %d fighting parties massed)", GetGameState()->turn,
                    advancing_ ? "advances on the objective" : "gathers again", massed, total);
      ledger_.events.push_back(line);
    }
  }
  // With the plan the line is that of the forces that reached the stage: those still coming up
  // from far behind do not hold back the ones in front.
  static void LineOfForcesAhead(std::vector<int>& distances, int stage) {
    std::vector<int> ahead;
    for (int d : distances) {
      if (d <= stage + 5) ahead.push_back(d);
    }
    if (!ahead.empty()) distances = ahead;
  }
  // ---- A second force ----

  // What a force keeps of its own between the turns while the other one acts.
  struct ForceState {
    u16 objective = NO_INDEX, lastObjective = NO_INDEX;
    POINT stage{};
    bool advancing = false, restage = false;
    int front = 0;
  };
  bool Splits() const { return !mainPlan_->second.objectives.empty(); }
  void SplitForces() {
    mainPlan_ = plan_;
    secondPlan_ = *plan_;
    secondPlan_.objectives = plan_->second.objectives;
  }
  // The force a party goes with: 1 for the second one's members, else 0; a bomber goes with the
  // force whose objective is nearer.
  int ForceOf(u16 party) const {
    if (Splits() && Bombs(TypeOf(party))) return ForceNear(POINT{GetPartyTable()[party].x, GetPartyTable()[party].y});
    return Splits() && second_.count(party) ? 1 : 0;
  }
  ForceState InPlay() const { return ForceState{objective_, lastObjective_, stage_, advancing_, restage_, front_}; }
  // Puts the force's objective, stage and advance in play, and its plan's objectives.
  void UseForce(int f) {
    if (f == force_ || !Splits()) return;
    forces_[force_] = InPlay();
    const ForceState& in = forces_[f];
    objective_ = in.objective;
    lastObjective_ = in.lastObjective;
    stage_ = in.stage;
    advancing_ = in.advancing;
    restage_ = in.restage;
    front_ = in.front;
    plan_ = f ? &secondPlan_ : mainPlan_;
    force_ = f;
  }
  POINT ObjectiveOf(int f) const {
    const u16 s = f == force_ ? objective_ : forces_[f].objective;
    return s < SITE_COUNT ? POINT{GetSiteTable()[s].x, GetSiteTable()[s].y} : POINT{-100, -100};
  }
  // The force whose objective is nearer the cell.
  int ForceNear(POINT at) const {
    if (!Splits()) return 0;
    const POINT a = ObjectiveOf(0), b = ObjectiveOf(1);
    return Dist(at.x, at.y, b.x, b.y) < Dist(at.x, at.y, a.x, a.y) ? 1 : 0;
  }
  // How far the cell lies from the objective of the force not in play.
  int NearOtherForce(POINT at) const {
    if (!Splits()) return 1 << 30;
    const POINT o = ObjectiveOf(1 - force_);
    return IsOnMap(o.x, o.y) ? Dist(at.x, at.y, o.x, o.y) : 1 << 30;
  }
  // The second force chooses its objective, is brought up to its numbers with the parties of the
  // army nearest that objective, and musters.
  void MusterSecondForce() {
    if (!Splits()) return;
    for (auto it = second_.begin(); it != second_.end();) it = IsLive(*it) ? std::next(it) : second_.erase(it);
    UseForce(1);
    ChooseObjective();
    const POINT o = ObjectiveCell();
    int fighters = 0, capturers = 0;
    for (u16 p : second_) {
      fighters += IsFighter(p);
      capturers += Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND;
    }
    std::vector<std::pair<int, u16>> near;
    for (u16 p = First(); p < Last(); ++p) {
      if (!IsLive(p) || second_.count(p) || defenders_.count(p) || GetPartyTable()[p].x >= MAP_SIZE) continue;
      if (IsFighter(p) || (Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND)) {
        near.push_back({Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, o.x, o.y), p});
      }
    }
    std::sort(near.begin(), near.end());
    for (const auto& [d, p] : near) {
      int& have = IsFighter(p) ? fighters : capturers;
      if (have >= (IsFighter(p) ? plan_->second.fighters : plan_->second.capturers)) continue;
      ++have;
      second_.insert(p);
    }
    Muster();
    UseForce(0);
  }
  void ReportSecondForce() const {
    if (!Splits()) return;
    const POINT o = ObjectiveOf(1);
    const ForceState b = force_ == 1 ? InPlay() : forces_[1];
    const u16 holder = IsOnMap(o.x, o.y) ? GetMapCell(o.x, o.y)->party : NO_INDEX;
    std::printf("; second force of %zu: objective %d,%d, held by %d (strength %d), stage %d,%d, front %d%s", second_.size(),
                o.x, o.y, IsLive(holder) ? GetPartyNation(holder) : 0, IsLive(holder) ? GetPartyTable()[holder].strength : 0,
                b.stage.x, b.stage.y, b.front, b.advancing ? ", advancing" : "");
  }

  // Where a supply truck that goes with the army drives: to the fighting party near the front
  // lowest on fuel, which it refills from beside it.
  bool SupplyGoal(POINT& at) const {
    if (plan_->supplyTrucks == 0 || !advancing_) return false;
    const POINT o = ObjectiveCell();
    int least = 101;
    for (u16 q = First(); q < Last(); ++q) {
      if (!IsLive(q) || !IsFighter(q) || TypeOf(q).category == CATEGORY_SUPPLY_TRUCK) continue;
      const PartyRecord& r = GetPartyTable()[q];
      const ArmamentMode& m = TypeOf(q).modes[r.mode < ARMAMENT_MODE_COUNT ? r.mode : 0];
      if (m.maxFuel == 0 || Dist(r.x, r.y, o.x, o.y) > front_ + 4 || Dist(r.x, r.y, o.x, o.y) < 2) continue;
      const int share = r.fuel * 100 / m.maxFuel;
      if (share < least) {
        least = share;
        at = POINT{r.x, r.y};
      }
    }
    return least < 70;
  }

  // On a long march the fighting parties keep walking, and fight what meets them on the way
  // after their move rather than stopping for every enemy in reach.
  bool Marching() const { return plan_->marches && advancing_ && front_ > 8 && !Crossing(); }

  // How many fighting parties lead the advance: a quarter of them, but never more than a road's
  // width fits ahead of the line, or a large army crawls behind its own vanguard.
  std::size_t LeadingGroup(std::size_t fighters) const {
    return plan_->holderFirst ? std::min<std::size_t>(fighters / 4, 10) : fighters / 4;
  }

  // A ground party that fights, on the map.
  bool IsFighter(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    return w.domain == DOMAIN_GROUND && !Captures(w) && !p.protectMark && !p.transportMark && p.x < MAP_SIZE &&
           !(p.status & PARTYST_ABOARD) && (w.slots[0].kind != SLOTKIND_NONE || w.slots[1].kind != SLOTKIND_NONE);
  }
  POINT Target() const { return advancing_ ? ObjectiveCell() : stage_; }

  POINT ObjectiveCell() const {
    return objective_ == NO_INDEX ? POINT{-100, -100} : POINT{GetSiteTable()[objective_].x, GetSiteTable()[objective_].y};
  }
  bool IsObjectiveCell(int x, int y) const {
    const POINT o = ObjectiveCell();
    return o.x == x && o.y == y;
  }

  // ---- The action phase ----

  void PlayActionPhase() override {
    UseForce(0);
    ++ledger_.turns;
    Survey();
    Progress();
    strikes_ = 0;
    ways_.clear();
    const NationRecord& me = *GetNationRecord(person_);
    if (land_.empty()) MapLand();
    ChooseObjective();
    enemies_ = SeenEnemies();
    claimed_.clear();
    // The capital and the sites the enemy needs for its victory: each keeps its nearest fighting
    // party on it, and the enemy near one calls as many more home.
    defenders_.clear();
    guards_.clear();
    // An ally's capital, whose fall loses the game too, is helped when the enemy is seen near it.
    std::vector<std::pair<POINT, bool>> keep{{POINT{me.capitalX, me.capitalY}, true}};
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r)) continue;
      if (Mine(r.owner) && r.victoryMark && r.type != SITETYPE_CAPITAL) keep.push_back({POINT{r.x, r.y}, true});
      if (plan_->garrisonTakenCapitals && Mine(r.owner) && taken_.count(s)) keep.push_back({POINT{r.x, r.y}, true});
      if (!Mine(r.owner) && Friendly(r.owner) && r.owner != NATION_COUNT && r.type == SITETYPE_CAPITAL) {
        keep.push_back({POINT{r.x, r.y}, false});
      }
    }
    // A plan's one landing port, without which no landing sails, is kept like them.
    if (plan_->oneLandingPort && IsOnMap(landingPort_.x, landingPort_.y)) {
      const u16 site = GetMapCell(landingPort_.x, landingPort_.y)->site;
      if (site < SITE_COUNT && Mine(GetSiteTable()[site].owner)) keep.push_back({landingPort_, true});
    }
    AddPlannedHolds(keep);
    for (const auto& [k, own] : keep) {
      int threat = 0;
      for (u16 e : enemies_) threat += Dist(GetPartyTable()[e].x, GetPartyTable()[e].y, k.x, k.y) <= 7;
      if (!own && threat == 0) continue;
      std::vector<std::pair<int, u16>> near;
      for (u16 p = First(); p < Last(); ++p) {
        if (!IsLive(p) || TypeOf(p).domain != DOMAIN_GROUND || GetPartyTable()[p].protectMark) continue;
        if (defenders_.count(p) || GetPartyTable()[p].y >= MAP_SIZE) continue;
        near.push_back({Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, k.x, k.y) + (Captures(TypeOf(p)) ? 3 : 0), p});
      }
      std::sort(near.begin(), near.end());
      // Its own capital and marked sites get half as many again as the enemies near them.
      int wanted = own ? threat + (threat + 1) / 2 + 1 : threat + 1;
      // A taken capital's garrison is a few parties; the rest go on.
      if (plan_->garrisonTakenCapitals && TakenAt(k)) wanted = std::min(threat / 2 + 2, 5);
      wanted = MostDefenders(k, wanted);
      for (std::size_t i = 0; i < near.size() && static_cast<int>(i) < wanted; ++i) {
        defenders_[near[i].second] = k;
        if (i == 0 && own) guards_.insert(near[i].second);
      }
    }
    MusterSecondForce();
    Muster();
    PlanLanding();
    FindFreeBeaches();
    CountRoom();
    PlanConvoy();
    AssignCarriers();
    if (plan_->carryCapturers) AssignRides();
    for (int round = 0; round < 3; ++round) {
      if (round == 1 && plan_->swapsCapturers) SwapCapturers();
      for (u16 party : ActingOrder()) {
        if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
        if (!IsLive(party)) continue;
        const PartyRecord& p = GetPartyTable()[party];
        if (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN)) continue;
        if ((p.status & PARTYST_ABOARD) && !GoesAshore(party) && !Dismounts(party)) continue;
        if (ActingRound(party) != round) continue;
        UseForce(ForceOf(party));
        Act(party);
      }
    }
    Survey();
  }

  // The round of the action phase in which a party acts: where the plan says so the capturing
  // parties come after the others, who may have cleared their sites, and a bomber strike's escorts
  // after the bombers they keep beside.
  int ActingRound(u16 party) const {
    if (IsStrikeEscort(strike_, party)) return 2;
    return plan_->capturersLast && Captures(TypeOf(party)) ? 1 : 0;
  }

  // A weak capturing party on the objective steps aside for a stronger one beside it, which steps
  // on and captures.
  void SwapCapturers() {
    const POINT o = ObjectiveCell();
    u16 off = NO_INDEX, on = NO_INDEX;
    if (HasFailure() || !CapturerSwap(person_, o, off, on)) return;
    for (const auto& [party, goal] : {std::pair{off, POINT{GetPartyTable()[on].x, GetPartyTable()[on].y}}, std::pair{on, o}}) {
      if (HasFailure() || (party == on && GetMapCell(o.x, o.y)->party != NO_INDEX) || !Select(party)) return;
      bySea_ = embark_ = toGoal_ = gathering_ = false;
      accommodate_ = NO_INDEX;
      WalkTo(party, goal, false, false);
      for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) Press(CMDBTN_CANCEL, "cancelling");
    }
    char line[120];
    std::snprintf(line, sizeof line, "turn %d: a capturer of strength %d takes the place of one of %d on %d,%d", GetGameState()->turn,
                  GetPartyTable()[on].strength, GetPartyTable()[off].strength, o.x, o.y);
    ledger_.events.push_back(line);
  }

  // The order the parties act in. While an enemy holds the objective, those near it strike it
  // first, artillery before the rest, and the capturing parties nearest it follow, the strongest
  // first, to step on the moment it falls; everybody else after them. An objective standing empty
  // gets its capturing parties first.
  std::vector<u16> ActingOrder() const {
    const POINT o = ObjectiveCell();
    const bool held = plan_->holderFirst && Holder() != NO_INDEX && IsPartyDetectedBy(person_, Holder());
    const bool empty = plan_->holderFirst && IsOnMap(o.x, o.y) && GetMapCell(o.x, o.y)->party == NO_INDEX;
    std::vector<std::pair<int, u16>> keyed;
    for (u16 p = First(); p < Last(); ++p) {
      const PartyRecord& r = GetPartyTable()[p];
      const int d = IsLive(p) && r.x < MAP_SIZE ? Dist(r.x, r.y, o.x, o.y) : 99;
      int key = 100000 + p;
      if (held && d <= 8 && !Captures(TypeOf(p)) && !r.protectMark && FightValue(TypeOf(p)) > TypeOf(p).defence[DOMAIN_GROUND]) {
        key = (ArtilleryValue(TypeOf(p)) > 0 ? 0 : 100) + d;
      } else if ((held || empty) && d <= 8 && Captures(TypeOf(p))) {
        key = 1000 + (FULL_STRENGTH - r.strength) * 20 + d;
      }
      keyed.push_back({key, p});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<u16> order;
    for (const auto& [key, p] : keyed) order.push_back(p);
    return order;
  }

  // A party aboard a landing craft on a landing shoal, which may go ashore.
  bool GoesAshore(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    if (!Crossing() || !IsLive(p.carrier) || !Lands(TypeOf(p.carrier))) return false;
    const PartyRecord& c = GetPartyTable()[p.carrier];
    return !(c.status & PARTYST_STOWED) && LandingShoal(c.x, c.y) && CanCarriedPartyDeploy(party);
  }

  u16 First() const { return static_cast<u16>((person_ - 1) * PARTIES_PER_NATION); }
  u16 Last() const { return static_cast<u16>(person_ * PARTIES_PER_NATION); }

  bool NeedsRefill(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    const ArmamentMode& m = w.modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
    if (p.strength <= 3) return true;
    if (m.maxFuel > 0 && p.fuel * 100 < m.maxFuel * (IsAir(w) ? 55 : 35)) return true;
    bool armed = false, hasAmmo = false;
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
      if (m.maxAmmo[s] == 0 || w.slots[s].kind == SLOTKIND_NONE) continue;
      armed = true;
      hasAmmo |= p.ammo[s] > 0;
    }
    return armed && !hasAmmo;
  }

  bool Refilled(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const ArmamentMode& m = TypeOf(party).modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
    return p.strength >= 7 && (m.maxFuel == 0 || p.fuel * 100 >= m.maxFuel * 90);
  }

  // An own supply truck with stock left within eight cells, beside which the party refills at the
  // start of its next turn; false without one.
  bool TruckNear(u16 party, POINT& at) const {
    const PartyRecord& p = GetPartyTable()[party];
    int best = 9;
    for (u16 q = First(); q < Last(); ++q) {
      if (q == party || !IsLive(q) || TypeOf(q).category != CATEGORY_SUPPLY_TRUCK) continue;
      const PartyRecord& r = GetPartyTable()[q];
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (r.x < MAP_SIZE && !(r.status & (PARTYST_ABOARD | PARTYST_STOWED)) && GetSupplyStock(r) > 0 && d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return best < 9;
  }

  // The forces advance and their leading quarter is within twelve cells of the objective.
  bool Closing() const { return advancing_ && objective_ != NO_INDEX && front_ <= 12; }
  // Its strongest weapon against ground parties has run dry.
  bool MainGunEmpty(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    const ArmamentMode& m = w.modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
    int best = -1, slot = -1;
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
      if (w.slots[s].kind == SLOTKIND_NONE || w.slots[s].kind == SLOTKIND_SUPPLIES || m.maxAmmo[s] == 0) continue;
      if (w.slots[s].attack[DOMAIN_GROUND] > best) {
        best = w.slots[s].attack[DOMAIN_GROUND];
        slot = s;
      }
    }
    return slot >= 0 && p.ammo[slot] == 0;
  }
  // A supply truck keeps with the fighting party nearest the objective that has run dry, else
  // with the one nearest the objective; false when there is none.
  bool FollowFront(u16 truck, POINT& at) const {
    const POINT o = ObjectiveCell();
    if (objective_ == NO_INDEX) return false;
    int best = 1 << 30;
    for (u16 q = First(); q < Last(); ++q) {
      if (q == truck || !IsLive(q) || !IsFighter(q) || TypeOf(q).category == CATEGORY_SUPPLY_TRUCK || defenders_.count(q)) continue;
      const PartyRecord& r = GetPartyTable()[q];
      const int score = Dist(r.x, r.y, o.x, o.y) - (MainGunEmpty(q) || NeedsRefill(q) ? 20 : 0);
      if (score < best) {
        best = score;
        at = POINT{r.x, r.y};
      }
    }
    return best < (1 << 30);
  }

  // The nearest own site with a hangar, where the party is brought up to strength, or none.
  bool RepairHome(u16 party, POINT& at) const {
    const PartyRecord& p = GetPartyTable()[party];
    int best = 1000;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || !(r.flags & 0x2) || !CanPartyUseSite(s, party)) continue;  // 0x2: a hangar
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return best < 1000;
  }

  // The nearest own site that takes the party, or none.
  bool HomeOf(u16 party, POINT& at) const {
    const PartyRecord& p = GetPartyTable()[party];
    int best = 1000;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || !CanPartyUseSite(s, party)) continue;
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return best < 1000;
  }

  // Where the party goes this turn; stay is true when it holds its place.
  POINT GoalOf(u16 party, bool& stay, bool& home) {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    stay = home = false;
    POINT at{p.x, p.y};
    if (p.protectMark) {
      stay = true;
      return at;
    }
    if ((p.status & (PARTYST_STOWED | PARTYST_HANGAR)) && !Refilled(party)) {
      stay = true;  // refilling where it is
      return at;
    }
    if (StrikeGoal(strike_, person_, party, ObjectiveCell(), at, stay)) return at;
    // A party to be carried goes to meet its carrier, else waits; the goal counts only when a
    // carrier brings it there.
    if (p.transportMark && !(p.flags & PARTYFL_AUTO)) {
      if (pickup_.count(party)) {
        const PartyRecord& c = GetPartyTable()[pickup_[party]];
        embark_ = true;
        return POINT{c.x, c.y};
      }
      stay = true;
      return at;
    }
    if (plan_->carryCapturers && RideGoal(party, at)) return at;
    if (w.category == CATEGORY_SUPPLY_TRUCK) {
      // A supply truck keeps beside the loaded civilian carrier with the least fuel.
      int least = 1 << 30;
      for (u16 q = First(); q < Last(); ++q) {
        POINT cargo{};
        if (!IsLive(q) || !CarriesCivilians(TypeOf(q)) || ShipsCivilians(TypeOf(q)) || !CargoGoal(q, cargo) || GetPartyTable()[q].fuel >= least) continue;
        least = GetPartyTable()[q].fuel;
        at = POINT{GetPartyTable()[q].x, GetPartyTable()[q].y};
      }
      if (least < (1 << 30)) return at;
      if (plan_->trucks > 0 && Closing() && FollowFront(party, at)) return at;
    }
    if (w.category == CATEGORY_SUPPLY_TRUCK && SupplyGoal(at)) return at;
    if (ShipsCivilians(w)) {
      // A transport ship waits in port for the civilians coming aboard, then sails them to their
      // goal and ends its voyage there.
      if (CargoGoal(party, at)) {
        bool coming = false;
        for (const auto& [c, q] : pickup_) coming |= q == party && GetPartyTable()[c].transportMark && !(GetPartyTable()[c].status & PARTYST_ABOARD);
        if (!coming || p.cargoCount >= w.cargoCapacity || !(p.status & PARTYST_STOWED)) {
          SeaGoal(at);
          embark_ = toGoal_ = true;
          return at;
        }
      }
      if (p.status & PARTYST_STOWED) {
        stay = true;
        return at;
      }
      if (HomeOf(party, at)) home = true;
      else stay = true;
      return at;
    }
    if (CarriesCivilians(w)) {
      if (CargoGoal(party, at)) {
        // With room and a civilian waiting close by, it fetches that one first.
        if (!pickup_.count(party) || p.cargoCount >= w.cargoCapacity ||
            Dist(p.x, p.y, GetPartyTable()[pickup_[party]].x, GetPartyTable()[pickup_[party]].y) > 8) {
          embark_ = true;  // it ends its move on the goal
          return at;
        }
      }
      if (pickup_.count(party)) {
        accommodate_ = pickup_[party];
        return POINT{GetPartyTable()[pickup_[party]].x, GetPartyTable()[pickup_[party]].y};
      }
    }
    const bool pressesOn = plan_->convoy > 1 && Lands(w) && p.cargoCount > 0;  // a loaded convoy does not turn back
    if (NeedsRefill(party) && p.strength > 3 && plan_->truckRefills && TruckNear(party, at)) return at;
    if (MainGunEmpty(party) && plan_->truckRefills && Closing() && Dist(p.x, p.y, ObjectiveCell().x, ObjectiveCell().y) <= 6 && TruckNear(party, at)) return at;
    if (NeedsRefill(party) && plan_->repairInHangars && p.strength <= 3 && RepairHome(party, at)) {
      home = true;
      return at;
    }
    if (NeedsRefill(party) && !pressesOn && HomeOf(party, at)) {
      home = true;
      return at;
    }
    if (defenders_.count(party)) {
      const POINT k = defenders_[party];
      stay = guards_.count(party) && p.x == k.x && p.y == k.y;  // the guard holds the site
      return k;
    }
    const POINT obj = ObjectiveCell();
    const bool objective = objective_ != NO_INDEX;
    const bool crossing = Crossing();
    if (crossing && Lands(w)) {
      if (p.cargoCount > 0) {
        // On a landing shoal its cargo goes ashore; it sails when nearly full, or has waited.
        if (LandingShoal(p.x, p.y) && !(p.status & PARTYST_STOWED) && BeachFree(p.x, p.y)) {
          stay = true;
          return at;
        }
        if (plan_->oneLandingPort && Stuck(party) && LandingPortTakes(party)) {
          home = true;  // it found no way ashore: back to sail with the next convoy
          return landingPort_;
        }
        if (SailsNow(party)) {
          waited_.erase(party);
          bySea_ = true;
          return obj;
        }
        stay = true;
        return at;
      }
      if (p.status & PARTYST_STOWED) {
        stay = true;  // waiting for its cargo
        return at;
      }
      if (plan_->oneLandingPort && LandingPortTakes(party)) {
        home = true;
        return landingPort_;
      }
      if (HomeOf(party, at)) home = true;
      else stay = true;
      return at;
    }
    // Carried ashore, or ashore on the objective's land: straight for the objective.
    const bool ashore = crossing && ((p.status & PARTYST_ABOARD) || OnObjectiveLand(p.x, p.y));
    if (crossing && w.domain == DOMAIN_GROUND && !ashore && EmbarkPort(party, at)) {
      embark_ = true;
      return at;
    }
    if (ashore) {
      if (Captures(w)) claimed_.insert(objective_);
      return obj;
    }
    if (crossing && w.domain == DOMAIN_GROUND && plan_->gatherAtPort && IsOnMap(landingPort_.x, landingPort_.y)) {
      gathering_ = true;  // waiting for room on the next landing, the way in left free
      return landingPort_;
    }
    if (crossing && (w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER) && !IsAir(w) && plan_->clearLane &&
        IsOnMap(landingPort_.x, landingPort_.y) && w.cargoCapacity == 0) {
      return EscortGoal(party);
    }
    if (crossing && (w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER) && !IsAir(w)) {
      // Warships go ahead to the beach, fighting what they meet on the way.
      for (u16 e : enemies_) {
        const PartyRecord& r = GetPartyTable()[e];
        if (Dist(p.x, p.y, r.x, r.y) < 5 && TypeOf(e).domain == w.domain) return POINT{r.x, r.y};
      }
      bySea_ = true;
      return obj;
    }
    if (Captures(w) && w.domain == DOMAIN_GROUND) {
      // The objective with the others, and on the way one for each site near the party or little
      // off its road.
      int best = objective ? Dist(p.x, p.y, obj.x, obj.y) : 1000;
      u16 pick = advancing_ || (plan_->grabUnguarded && Unguarded()) ? objective_ : NO_INDEX;
      for (u16 s : SitesToTake()) {
        const SiteRecord& r = GetSiteTable()[s];
        const bool goal = !objective && (r.type == SITETYPE_CAPITAL || r.victoryMark);
        if (s == objective_ || (claimed_.count(s) && !goal)) continue;
        const int d = Dist(p.x, p.y, r.x, r.y);
        if (objective && d > 6 && d + Dist(r.x, r.y, obj.x, obj.y) > Dist(p.x, p.y, obj.x, obj.y) + 4) continue;
        const int score = d - (goal ? 8 : 0);
        if (score < best) {
          best = score;
          pick = s;
        }
      }
      if (pick != NO_INDEX) {
        claimed_.insert(pick);
        return POINT{GetSiteTable()[pick].x, GetSiteTable()[pick].y};
      }
      if (objective) return stage_;
    }
    if (Bombs(w)) {
      // Over the objective while its bombs last and its fuel brings it back; else home.
      if (objective && FindBombSlot(party) != NO_INDEX) {
        POINT back{};
        const int there = Dist(p.x, p.y, obj.x, obj.y), home = HomeOf(party, back) ? Dist(obj.x, obj.y, back.x, back.y) : 99;
        if (p.fuel >= there + home + 6) return obj;
      }
      if (HomeOf(party, at)) home = true;
      else stay = true;
      return at;
    }
    // The nearest enemy seen close by (by the objective, a little further), else the objective,
    // where the capturing parties go.
    bool found = false;
    int best = IsAir(w) ? 8 : Marching() ? 2 : 5;
    for (u16 e : enemies_) {
      const PartyRecord& r = GetPartyTable()[e];
      const int d = Dist(p.x, p.y, r.x, r.y) - (objective && Dist(r.x, r.y, obj.x, obj.y) <= 3 ? 3 : 0);
      if (!IsAir(w) && advancing_ && d >= plan_->chase && !NearHome(r.x, r.y)) continue;
      if (d < best && (IsAir(w) || TypeOf(e).domain == w.domain)) {
        best = d;
        at = POINT{r.x, r.y};
        found = true;
      }
    }
    if (found) return at;
    if (IsAir(w)) {
      // Aircraft wait at home for what comes.
      if (HomeOf(party, at)) home = true;
      else stay = true;
      return at;
    }
    if (objective && (w.domain != DOMAIN_GROUND || OnLand(obj.x, obj.y))) return w.domain == DOMAIN_GROUND ? Target() : obj;
    best = 1000;
    for (u16 s : SitesToTake()) {
      const SiteRecord& r = GetSiteTable()[s];
      if (r.owner < 1 || r.owner > NATION_COUNT) continue;
      const int d = Dist(p.x, p.y, r.x, r.y) - (r.type == SITETYPE_CAPITAL || r.victoryMark ? 12 : 0);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return at;
  }

  // An attack on a marked enemy whose forecast favours the person; true when one was carried out.
  bool Attack(const char* doing) {
    if (Button(CMDBTN_ATTACK) == 0 || !Press(CMDBTN_ATTACK, doing)) return false;
    // What holds the objective first.
    const POINT o = ObjectiveCell();
    const int first = IsOnMap(o.x, o.y) ? o.y * MAP_SIZE + o.x : 0;
    for (int k = 0; k <= MAP_CELLS && !HasFailure(); ++k) {
      const int i = k == 0 ? first : k - 1;
      if (k > 0 && i == first) continue;
      const int x = i % MAP_SIZE, y = i / MAP_SIZE;
      const u16 target = GetMapCell(x, y)->party;
      if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) || !IsLive(target)) continue;
      if (Friendly(GetPartyNation(target))) continue;
      if (!ClickMap(x, y, "attacking")) return false;
      if (A().actionMode != ACTION_MODE_ATTACK) {
        ++ledger_.attacks;
        strikes_ += IsObjectiveCell(x, y);
        return true;
      }
    }
    Press(CMDBTN_CANCEL, "giving up the attack");
    return false;
  }

  // The cell the forecast's attack goes for: the defender's. The forecast the dialog shows carries
  // no cells.
  static POINT ForecastTarget(const BattleForecastRecord& f) {
    if (IsLive(f.defender) && IsPartyOnMap(GetPartyTable()[f.defender])) {
      return POINT{GetPartyTable()[f.defender].x, GetPartyTable()[f.defender].y};
    }
    return POINT{f.defenderResult.x, f.defenderResult.y};
  }
  // The forecast favours the attack: it takes more than it loses and is not ruinous; an enemy on
  // the person's site or at its capital is fought whenever it can be hurt.
  bool Favourable(const BattleForecastRecord& f) const {
    const int dealt = f.attackerResult.forecastLosses, taken = f.defenderResult.forecastLosses;
    const int strength = f.attacker < PARTY_COUNT ? GetPartyTable()[f.attacker].strength : 0;
    const POINT target = ForecastTarget(f);
    const int x = target.x, y = target.y;
    const NationRecord& me = *GetNationRecord(person_);
    const u16 site = IsOnMap(x, y) ? GetMapCell(x, y)->site : NO_INDEX;
    const bool intruder = (site < SITE_COUNT && Mine(GetSiteTable()[site].owner)) || Dist(x, y, me.capitalX, me.capitalY) <= 2;
    if (intruder && !plan_->intrudersOnTerms) return dealt > 0;
    // What holds the objective, or stands beside it, is worn down whenever the attacker survives.
    const POINT o = ObjectiveCell();
    if (Dist(x, y, o.x, o.y) <= 1 && !plan_->holderOnTerms) return dealt > 0 && taken < strength;
    // A richer side trades three for four.
    if (plan_->attrition) return dealt > 0 && dealt * 4 >= taken * 3 && taken < strength;
    if (advancing_) return dealt > 0 && dealt * plan_->tradeTenths >= taken * 10 && taken < strength;
    return dealt > 0 && dealt >= taken && taken < strength;
  }

  void WalkTo(u16 party, POINT goal, bool home, bool fights) {
    const WeaponRecord& w = TypeOf(party);
    const bool bombing = Bombs(w) && !home && IsObjectiveCell(goal.x, goal.y);
    // Its own site takes it in beside others; only capturing parties step onto the objective,
    // and a bomber stops beside it.
    const bool bySea = bySea_, embark = embark_, toGoal = toGoal_, gathering = gathering_;
    const u16 pickup = accommodate_;
    const bool aboard = GetPartyTable()[party].status & PARTYST_ABOARD;
    const bool inLine = advancing_ && IsFighter(party) && IsObjectiveCell(goal.x, goal.y) && !Crossing();
    // While an enemy holds the objective, its capturing parties wait two cells off and leave the
    // cells beside it to those that strike it.
    const bool waits = plan_->capturersWait && Captures(w) && IsObjectiveCell(goal.x, goal.y) && Holder() != NO_INDEX;
    // A far goal by land is walked by the way round, not the straight line into a shore.
    const std::vector<int>* way = nullptr;
    if (plan_->walksTheWay && w.domain == DOMAIN_GROUND && !bySea && !toGoal && !aboard && IsOnMap(goal.x, goal.y) &&
        Dist(GetPartyTable()[party].x, GetPartyTable()[party].y, goal.x, goal.y) > 4) {
      way = &WayTo(goal, w);
      if ((*way)[GetPartyTable()[party].y * MAP_SIZE + GetPartyTable()[party].x] < 0) way = nullptr;
    }
    const POINT to = BestReachableCell([&](int x, int y) {
                                         if (toGoal) {
                                           const int steps = seaGoal_[y * MAP_SIZE + x];
                                           return steps < 0 ? 100000 : steps;
                                         }
                                         if (waits && Dist(x, y, goal.x, goal.y) <= 3) return std::abs(Dist(x, y, goal.x, goal.y) - 2);
                                         if (way) {
                                           const int c = (*way)[y * MAP_SIZE + x];
                                           return c < 0 ? 100000 : c;
                                         }
                                         return bySea ? SeaScore(x, y) : Dist(x, y, goal.x, goal.y);
                                       },
                                       [&](int x, int y) {
                                         if ((home || embark) && x == goal.x && y == goal.y) return true;
                                         if (gathering && Dist(x, y, goal.x, goal.y) <= 1) return false;
                                         if (aboard && !OnObjectiveLand(x, y) && Crossing()) return false;
                                         if (IsObjectiveCell(x, y) && !Captures(w)) return false;
                                         if (waits && Dist(x, y, goal.x, goal.y) <= 1) return false;
                                         if (ArtilleryValue(w) && Dist(x, y, goal.x, goal.y) < 2 && IsObjectiveCell(goal.x, goal.y)) {
                                           return false;
                                         }
                                         if (inLine && Dist(x, y, goal.x, goal.y) < front_ - 3 && !Strikes(party, x, y)) return false;
                                         return GetMapCell(x, y)->party == NO_INDEX;
                                       });
    // A carried party that finds no way ashore stays aboard.
    if (aboard && to.x == A().startX && to.y == A().startY) return;
    if (!ClickMap(to.x, to.y, "walking")) return;
    if (A().moveState != MOVE_STATE_WALKED || A().selectedParty != party) return;  // met an enemy on the way
    if (aboard) ++ledger_.landings;
    if (embark && !home && to.x == goal.x && to.y == goal.y && Button(CMDBTN_LOAD) && Press(CMDBTN_LOAD, "boarding")) {
      ++ledger_.boardings;
      return;
    }
    if (pickup != NO_INDEX && Dist(to.x, to.y, GetPartyTable()[pickup].x, GetPartyTable()[pickup].y) == 1 &&
        Button(CMDBTN_ACCOMMODATE) && Press(CMDBTN_ACCOMMODATE, "taking a civilian aboard")) {
      const PartyRecord& c = GetPartyTable()[pickup];
      if ((GetCellViewRecord(c.x, c.y)->flags & CELLVIEW_CANDIDATE) && ClickMap(c.x, c.y, "taking the civilian aboard") &&
          A().moveState == MOVE_STATE_IDLE) {
        ++ledger_.boardings;
        return;
      }
      if (A().actionMode != ACTION_MODE_MOVE) Press(CMDBTN_CANCEL, "giving up the civilian");
    }
    if (Button(CMDBTN_CAPTURE) && Press(CMDBTN_CAPTURE, "capturing")) {
      ++ledger_.captures;
      return;
    }
    if (home && Button(CMDBTN_STOW) && Press(CMDBTN_STOW, "going in to refill")) {
      ++ledger_.refills;
      return;
    }
    if (bombing && Bomb(goal)) return;
    if (fights && Attack("attacking after the walk")) return;
    if (A().moveState == MOVE_STATE_WALKED) ClickMap(A().destX, A().destY, "confirming");
  }

  // Bombs the site on the cell when the destroy command marks it; true when it was bombed.
  bool Bomb(POINT site) {
    if (Button(CMDBTN_DESTROY) == 0 || !Press(CMDBTN_DESTROY, "bombing")) return false;
    if (GetCellViewRecord(site.x, site.y)->flags & CELLVIEW_CANDIDATE) {
      if (!ClickMap(site.x, site.y, "bombing the site")) return false;
      if (A().moveState == MOVE_STATE_IDLE) {
        ++ledger_.bombings;
        return true;
      }
    }
    Press(CMDBTN_CANCEL, "giving up the bombing");
    return false;
  }

  void Act(u16 party) {
    bool stay = false, home = false;
    bySea_ = embark_ = toGoal_ = gathering_ = false;
    accommodate_ = NO_INDEX;
    const POINT goal = GoalOf(party, stay, home);
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    if (!Select(party)) return;
    const bool carried = p.transportMark != 0 || (p.status & PARTYST_ABOARD) || CarriesCivilians(w);
    // A capturing party on the site it goes for captures before it fights; a bomber on its way
    // to the objective does not stop to fight.
    const bool capturing = Captures(w) && ((goal.x == p.x && goal.y == p.y) || Seizes(goal));
    const bool bombing = Bombs(w) && !home && IsObjectiveCell(goal.x, goal.y);
    const bool marching = Marching() && IsFighter(party);
    if ((carried || capturing || bombing || marching || !Attack("attacking")) && !stay) WalkTo(party, goal, home, !carried);
    for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) {
      Press(CMDBTN_CANCEL, "cancelling");
    }
  }

  // From the cell the party strikes an enemy that holds the objective: beside it, or for
  // artillery two cells off; the line of the advance does not hold it back there.
  bool Strikes(u16 party, int x, int y) const {
    const POINT o = ObjectiveCell();
    return plan_->holderFirst && Holder() != NO_INDEX && Dist(x, y, o.x, o.y) <= (ArtilleryValue(TypeOf(party)) > 0 ? 2 : 1);
  }
  // The enemy party standing on the objective, or NO_INDEX.
  u16 Holder() const {
    const POINT o = ObjectiveCell();
    const u16 holder = IsOnMap(o.x, o.y) ? GetMapCell(o.x, o.y)->party : NO_INDEX;
    return IsLive(holder) && !Friendly(GetPartyNation(holder)) ? holder : NO_INDEX;
  }

  // The selected capturing party goes for the objective and can step onto it now: it walks there
  // before it fights.
  bool Seizes(POINT goal) const {
    return plan_->holderFirst && IsObjectiveCell(goal.x, goal.y) && GetMapCell(goal.x, goal.y)->party == NO_INDEX &&
           (GetCellViewRecord(goal.x, goal.y)->flags & CELLVIEW_REACHABLE);
  }

  // ---- The production phase ----

  void PlayEndPhase() override {
    UseForce(0);
    phaseFunds_ = GetNationRecord(person_)->funds;
    strikeSaving_ = false;
    // The capital first, then the cities, the airports and the ports.
    std::vector<std::pair<int, u16>> sites;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || r.capacity == 0 || r.durability == 0) continue;
      if (IsStrikeAirport(strike_, r.x, r.y)) {
        sites.push_back({-1, s});  // its bombers first
        continue;
      }
      const int rank = r.type == SITETYPE_CAPITAL ? 0 : r.type == SITETYPE_LARGE_CITY ? 1
                       : r.type == SITETYPE_AIRPORT ? 2 : r.type == SITETYPE_PORT ? 3 : -1;
      if (rank >= 0) sites.push_back({plan_->buyNearObjective ? NearObjectiveRank(r) : rank, s});
      if (plan_->savesForBombers && r.type == SITETYPE_AIRPORT && NearObjectiveRank(r) <= 14) {
        sites.back().first -= 1000;  // its bombers first, the nearest airport's before the rest
      }
    }
    std::sort(sites.begin(), sites.end());
    for (const auto& [rank, s] : sites) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW) || strikeSaving_) return;
      producing_ = GetSiteTable()[s].type;
      producingAt_ = POINT{GetSiteTable()[s].x, GetSiteTable()[s].y};
      UseForce(ForceNear(producingAt_));
      ClickMap(GetSiteTable()[s].x, GetSiteTable()[s].y, "visiting a site to produce");
      producing_ = NO_INDEX;
    }
  }

  // The plan's order of spending: the sites nearest the objective first.
  int NearObjectiveRank(const SiteRecord& r) const {
    const POINT o = ObjectiveCell();
    return objective_ == NO_INDEX ? 0 : std::min(Dist(r.x, r.y, o.x, o.y), NearOtherForce(POINT{r.x, r.y}));
  }
  // With the plan, the funds are kept for a bomber wanted here that they do not yet pay for.
  bool SavesForBomber(HWND dialog, long funds) const {
    if (!plan_->savesForBombers || !WantsBomber()) return false;
    for (int row = 0;; ++row) {
      const ListItemRecord* r = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
      if (!r) return false;
      if (r->index < WEAPON_COUNT && Bombs(GetWeaponTable()[r->index])) return static_cast<long>(GetWeaponTable()[r->index].cost) * 10 > funds;
    }
  }
  // An airport within a bomber's round trip of the objective builds a few bombers first.
  bool WantsBomber() const {
    const POINT o = ObjectiveCell();
    int bombers = orderedBombers_;
    for (u16 p = First(); p < Last(); ++p) bombers += IsLive(p) && Bombs(TypeOf(p));
    const bool needed = plan_->takeFirst.empty() || (objective_ != NO_INDEX && NeededSite(objective_));  // no bombs for a site to take
    return producing_ == SITETYPE_AIRPORT && bombers < 4 && needed && Dist(producingAt_.x, producingAt_.y, o.x, o.y) <= 14;
  }

  // The plan wants more supply trucks than there are and are ordered.
  bool WantTruck() const {
    int trucks = orderedTrucks_;
    for (u16 p = First(); p < Last(); ++p) trucks += IsLive(p) && TypeOf(p).category == CATEGORY_SUPPLY_TRUCK;
    return Closing() && trucks < plan_->trucks;
  }

  int CountOwn(bool capturers) const {
    int n = 0;
    for (u16 p = First(); p < Last(); ++p) {
      if (IsLive(p) && TypeOf(p).domain == DOMAIN_GROUND && Captures(TypeOf(p)) == capturers) ++n;
    }
    return n;
  }

  // The row to order next, or -1: capturing infantry while there are fewer than one for two
  // fighting parties, else the strongest unit within a third of the funds.
  int ChooseRow(HWND dialog, long funds, int ordered) {
    const bool wantCapturer = CountOwn(true) + orderedCapturers_ < std::max(3, (CountOwn(false) + ordered) / 2);
    const POINT o = ObjectiveCell();
    const bool wantBomber = WantsBomber();
    const long bomberFunds = plan_->savesForBombers ? funds : funds / 2;  // what a wanted bomber may cost
    const bool strikeAirport = IsStrikeAirport(strike_, producingAt_.x, producingAt_.y);
    // A port builds landing craft for an objective across the sea, a city carriers for civilians.
    int landers = orderedCarriers_, carriers = orderedCarriers_, civilians = 0;
    for (u16 p = First(); p < Last(); ++p) {
      if (!IsLive(p)) continue;
      landers += Lands(TypeOf(p));
      carriers += CarriesCivilians(TypeOf(p));
      civilians += GetPartyTable()[p].transportMark && !(GetPartyTable()[p].flags & PARTYFL_AUTO);
    }
    const bool wantLander = producing_ == SITETYPE_PORT && Crossing() && landers < plan_->landers &&
                            (!plan_->oneLandingPort || IsLandingPort(producingAt_.x, producingAt_.y));
    // With the plan, a city builds carriers for the capturing infantry while the objective is far.
    int riders = orderedCarriers_, capturers = orderedCapturers_;
    for (u16 p = First(); p < Last(); ++p) {
      riders += IsLive(p) && RidesCapturers(TypeOf(p));
      capturers += IsLive(p) && Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND;
    }
    const bool wantRider = plan_->carryCapturers && (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) &&
                           front_ > 10 && riders * 2 < capturers;
    bool port = false;
    for (u16 s = 0; s < SITE_COUNT; ++s) port |= LiveSite(GetSiteTable()[s]) && Mine(GetSiteTable()[s].owner) && GetSiteTable()[s].type == SITETYPE_PORT;
    const bool wantCarrier = civilians > 0 && (port ? producing_ == SITETYPE_PORT && carriers < 1 + civilians / 6
                                                    : producing_ != SITETYPE_AIRPORT && carriers < (civilians + 1) / 2 + 1);
    // A headquarters dug in on the objective is worn down by artillery, which it cannot answer;
    // a plan may take artillery along from the start.
    int artillery = 0;
    for (u16 p = First(); p < Last(); ++p) artillery += IsLive(p) && ArtilleryValue(TypeOf(p)) > 0;
    const u16 holder = objective_ != NO_INDEX ? GetMapCell(o.x, o.y)->party : NO_INDEX;
    const bool dugIn = IsLive(holder) && (TypeOf(holder).category == CATEGORY_HEADQUARTERS || plan_->artilleryOnAnyHolder);
    const bool wantArtillery = ((dugIn && !Friendly(GetPartyNation(holder))) || plan_->artillery > artillery) &&
                               artillery < std::max(10, plan_->artillery) && ordered % 2 == 0;
    int trucks = orderedTrucks_;
    for (u16 p = First(); p < Last(); ++p) trucks += IsLive(p) && TypeOf(p).category == CATEGORY_SUPPLY_TRUCK;
    const bool wantTruck = trucks < plan_->supplyTrucks && ordered % 3 == 1 && producing_ != SITETYPE_AIRPORT;
    int bestRow = -1, bestScore = -1;
    for (int row = 0;; ++row) {
      const ListItemRecord* r = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
      if (!r) break;
      if (ListItemFlag(r->word) != 1 || r->index >= WEAPON_COUNT) continue;
      const WeaponRecord& w = GetWeaponTable()[r->index];
      const long price = static_cast<long>(w.cost) * 10;
      if (strikeAirport) {  // the strike's airport builds what its next wave wants, nothing else
        if (!StrikeWantsType(strike_, person_, r->index, orderedBombers_, orderedCovers_)) continue;
        if (price > funds) strikeSaving_ = true;  // the other sites wait until the strike has it
        else if (bestRow < 0) bestRow = row;
        continue;
      }
      int score = FightValue(w);
      if (wantLander && Lands(w) && w.domain == DOMAIN_SEA && price * 2 <= funds) {
        score = 300000 - static_cast<int>(price / w.cargoCapacity);  // the most room for the money
      } else if (wantCarrier && CarriesCivilians(w) && ShipsCivilians(w) == (producing_ == SITETYPE_PORT) && price * 2 <= funds) {
        score = 300000 - static_cast<int>(price);
      } else if (wantRider && RidesCapturers(w) && price * 3 <= funds) {
        score = 300000 - static_cast<int>(price);
      }
      if (score >= 300000 - 100000) {
        if (score > bestScore) {
          bestScore = score;
          bestRow = row;
        }
        continue;
      }
      if (w.cargoCapacity > 0 && !Captures(w)) continue;  // other carriers want a plan the person lacks
      if (w.slots[0].kind == SLOTKIND_NONE && w.slots[1].kind == SLOTKIND_NONE) continue;
      if (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) {
        if (w.domain != DOMAIN_GROUND) continue;
        if (wantCapturer != Captures(w)) continue;
        if (!wantCapturer && price * 3 > funds) continue;
      } else if (price * 3 > funds && !(plan_->savesForBombers && wantBomber && Bombs(w) && price <= funds)) {
        continue;
      }
      if (wantCapturer) score = 100000 - static_cast<int>(price);  // the cheapest that captures
      if (wantBomber && Bombs(w) && price <= bomberFunds) score = 200000;
      if (!wantCapturer && WantTruck() && w.category == CATEGORY_SUPPLY_TRUCK && price * 3 <= funds) score = 180000;
      if (!wantCapturer && wantArtillery && ArtilleryValue(w) > 0 && price * 3 <= funds) score = 150000 + ArtilleryValue(w);
      if (!wantCapturer && wantTruck && w.category == CATEGORY_SUPPLY_TRUCK && w.domain == DOMAIN_GROUND) score = 160000;
      if (score > bestScore) {
        bestScore = score;
        bestRow = row;
      }
    }
    return bestRow;
  }

  void Produce(HWND dialog) {
    orderedCapturers_ = orderedBombers_ = orderedCarriers_ = orderedCovers_ = orderedTrucks_ = 0;
    const long reserve = static_cast<long>(phaseFunds_) / 10;
    if (SavesForBomber(dialog, FundsShown(dialog) - reserve)) {
      strikeSaving_ = true;  // the other sites wait too
      PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
      return;
    }
    // Ships and aircraft only when the funds are plenty.
    const bool plenty = producing_ == SITETYPE_CAPITAL || producing_ == SITETYPE_LARGE_CITY ||
                        FundsShown(dialog) > static_cast<long>(phaseFunds_) / 2 ||
                        (producing_ == SITETYPE_PORT && (Crossing() || (GetNationRecord(person_)->victory & VICTORY_TRANSPORT))) ||
                        IsStrikeAirport(strike_, producingAt_.x, producingAt_.y);
    for (int ordered = 0; plenty && ordered < PRODUCTION_SLOT_COUNT && !HasFailure(); ++ordered) {
      const long funds = FundsShown(dialog);
      if (funds <= reserve) break;
      const int row = ChooseRow(dialog, funds - reserve, ordered);
      if (row < 0) break;
      const u16 weapon = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row)->index;
      if (!OrderRow(dialog, row)) break;  // no room left
      ++ledger_.bought;
      if (Captures(GetWeaponTable()[weapon])) ++orderedCapturers_;
      if (Bombs(GetWeaponTable()[weapon])) ++orderedBombers_;
      if (IsStrikeAirport(strike_, producingAt_.x, producingAt_.y) && !Bombs(GetWeaponTable()[weapon])) ++orderedCovers_;
      if (GetWeaponTable()[weapon].category == CATEGORY_SUPPLY_TRUCK) ++orderedTrucks_;
      if (GetWeaponTable()[weapon].cargoCapacity > 0 && !Captures(GetWeaponTable()[weapon])) ++orderedCarriers_;
    }
    PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
  }

  // ---- The answers ----

  void AnswerDialog(HWND dialog) override {
    ++dialogs_;
    if (GetDlgItem(dialog, ID_PRODUCTION_WEAPONS)) {
      Produce(dialog);
    } else if (host_.pending && GetDlgItem(dialog, ID_DIALOG_OK) && GetDlgItem(dialog, ID_DIALOG_CANCEL)) {
      const bool go = Favourable(host_.shown);
      if (!go) ++ledger_.declined;
      PressButton(GetDlgItem(dialog, go ? ID_DIALOG_OK : ID_DIALOG_CANCEL));
    } else {
      AnswerGameDialog(dialog);
    }
  }

  // ---- The game ----

  // A line a turn of the person: its sites and parties against the enemies'.
  void Progress() const {
    int sites[NATION_COUNT + 1] = {}, parties[NATION_COUNT + 1] = {};
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (LiveSite(r) && r.owner >= 1 && r.owner <= NATION_COUNT) ++sites[r.owner];
    }
    for (u16 p = 0; p < PARTY_COUNT; ++p) {
      if (IsLive(p) && GetPartyNation(p) <= NATION_COUNT) ++parties[GetPartyNation(p)];
    }
    std::printf("turn %d:", GetGameState()->turn);
    for (u16 n = 1; n < NATION_COUNT; ++n) {
      if (IsNationInPlay(n)) std::printf(" %d:%d/%d", n, sites[n], parties[n]);
    }
    std::printf("  (nation: sites/parties)");
    if (objective_ != NO_INDEX) {
      const SiteRecord& r = GetSiteTable()[objective_];
      int near = 0, nearest = 99;
      for (u16 q = First(); q < Last(); ++q) {
        if (!IsLive(q) || !Captures(TypeOf(q)) || TypeOf(q).domain != DOMAIN_GROUND) continue;
        const int d = Dist(GetPartyTable()[q].x, GetPartyTable()[q].y, r.x, r.y);
        near += d <= 3;
        nearest = std::min(nearest, d);
      }
      int fighters = 0;
      for (u16 q = First(); q < Last(); ++q) {
        fighters += IsLive(q) && IsFighter(q) && Dist(GetPartyTable()[q].x, GetPartyTable()[q].y, r.x, r.y) <= 3;
      }
      const u16 holder = GetMapCell(r.x, r.y)->party;
      std::printf("; objective %d,%d: %d capture points by %d, durability %d, held by %d (type %d, strength %d), front %d%s, "
                  "capturers within 3: %d, nearest %d", r.x, r.y, r.capturePoints, r.capturingNation, r.durability,
                  IsLive(holder) ? GetPartyNation(holder) : 0, IsLive(holder) ? GetPartyTable()[holder].weapon : 0,
                  IsLive(holder) ? GetPartyTable()[holder].strength : 0, front_, advancing_ ? ", advancing" : "", near, nearest);
      std::printf(", fighters within 3: %d, struck %d times the turn before", fighters, strikes_);
    }
    if (Crossing()) {
      std::printf("; landing craft");
      for (u16 q = First(); q < Last(); ++q) {
        const PartyRecord& r = GetPartyTable()[q];
        if (IsLive(q) && Lands(TypeOf(q))) std::printf(" %d,%d with %d", r.x, r.y, r.cargoCount);
      }
    }
    if (strike_.Active() || plan_->savesForBombers) {
      std::printf("; bombers");
      for (u16 q = First(); q < Last(); ++q) {
        const PartyRecord& r = GetPartyTable()[q];
        if (IsLive(q) && Bombs(TypeOf(q))) std::printf(" %d,%d fuel %d strength %d", r.x, r.y, r.fuel, r.strength);
      }
    }
    const NationRecord& me = *GetNationRecord(person_);
    if (me.victory & VICTORY_TRANSPORT) {
      std::printf("; delivered %d of %d; carriers", me.transportDelivered, me.transportNeeded);
      for (u16 q = First(); q < Last(); ++q) {
        const PartyRecord& r = GetPartyTable()[q];
        if (IsLive(q) && CarriesCivilians(TypeOf(q))) std::printf(" %d,%d fuel %d with %d", r.x, r.y, r.fuel, r.cargoCount);
      }
    }
    ReportSecondForce();
    std::printf("\n");
    std::fflush(stdout);
  }

  void Report(const std::string& id, const std::string& end) {
    Survey();
    const NationRecord& me = *GetNationRecord(person_);
    std::printf("%s as %s (nation %d): %s after %d turns of the person; bought %d, attacked %d (declined %d), "
                "captures %d, bombings %d, refills %d, boardings %d, landings %d; sites taken %d, lost %d\n",
                id.c_str(), me.name, person_, end.c_str(), ledger_.turns, ledger_.bought, ledger_.attacks,
                ledger_.declined, ledger_.captures, ledger_.bombings, ledger_.refills, ledger_.boardings, ledger_.landings, ledger_.taken, ledger_.lost);
    for (const std::string& e : ledger_.events) std::printf("  %s\n", e.c_str());
    bool headquarters = false;
    for (u16 p = First(); p < Last(); ++p) headquarters |= IsLive(p) && GetPartyTable()[p].protectMark;
    std::printf("  in turn %d; the headquarters %s\n", GetGameState()->turn, headquarters ? "stands" : "is lost");
    for (u16 n = 1; n < NATION_COUNT; ++n) {
      if (!IsNationInPlay(n)) continue;
      int sites = 0, parties = 0;
      for (int s = 0; s < SITE_COUNT; ++s) sites += LiveSite(GetSiteTable()[s]) && GetSiteTable()[s].owner == n;
      for (u16 p = static_cast<u16>((n - 1) * PARTIES_PER_NATION); p < n * PARTIES_PER_NATION; ++p) parties += IsLive(p);
      std::printf("  nation %d %s: %d sites, %d parties, funds %u\n", n, GetNationRecord(n)->name, sites, parties,
                  GetNationRecord(n)->funds);
    }
    std::fflush(stdout);
  }

  ForecastReadingHost host_;
  const CampaignPlan* plan_ = &PlanFor("");
  Ledger ledger_;
  BomberStrike strike_;  // the scenario's bomber strike, if it has one
  std::map<int, u16> owners_;
  std::vector<u16> enemies_;
  std::set<u16> claimed_, guards_;
  std::map<u16, POINT> defenders_;  // the site each defender goes to
  std::vector<bool> land_;          // the cells reached by land from the capital
  u16 objective_ = NO_INDEX, lastObjective_ = NO_INDEX;
  POINT lastTaken_{-1, -1};  // the last objective the person took
  std::set<u16> taken_;      // the objectives it took
  POINT stage_{};
  bool advancing_ = false, restage_ = false;
  int front_ = 0;
  int strikes_ = 0;                // attacks on what holds the objective this turn
  std::map<int, std::vector<int>> ways_;  // WayTo's costs this turn, by goal and move type
  std::vector<bool> objLand_;      // the objective's land when it lies across the sea
  std::vector<int> beachSea_;      // steps by sea to its landing shoals
  std::vector<int> beaches_;       // the landing shoals
  std::vector<int> freeSea_;       // steps by sea to those with room to go ashore
  u16 landObjective_ = NO_INDEX;  // the objective they were planned for
  POINT landingPort_{-1, -1};      // the own port nearest the beaches
  bool convoyGo_ = false;          // the loaded landing craft sail this turn
  int convoyWaited_ = 0;           // turns they have waited for a full convoy
  std::map<u16, int> room_;        // room on the landing craft in each own port
  std::map<u16, int> waited_;      // turns a loaded landing craft has waited in port
  std::map<u16, std::pair<int, int>> still_;  // a loaded landing craft's cell and the turns it stayed there
  std::map<u16, u16> pickup_;      // civilian to its carrier and carrier to its first civilian
  std::map<u16, u16> ride_;        // capturing party to its carrier and carrier to its first rider
  bool bySea_ = false, embark_ = false;  // the acting party's way: by sea steps; onto its goal cell
  bool toGoal_ = false;                  // by sea steps to the civilians' goal
  bool gathering_ = false;               // to wait by the landing port, off its way in
  std::vector<int> seaGoal_;
  POINT seaGoalAt_{-1, -1};
  u16 accommodate_ = NO_INDEX;          // the civilian the acting carrier takes aboard
  u32 phaseFunds_ = 0;
  u16 producing_ = NO_INDEX;
  POINT producingAt_{};
  int orderedCapturers_ = 0, orderedBombers_ = 0, orderedCarriers_ = 0;
  int orderedCovers_ = 0;      // escorts ordered at the strike's airport
  bool strikeSaving_ = false;  // the funds are kept for the strike's next bomber
  int orderedTrucks_ = 0;
  const CampaignPlan* mainPlan_ = plan_;  // the army's plan; the second force plays by a copy
  CampaignPlan secondPlan_;               // with its own objectives
  std::set<u16> second_;                  // the second force's parties
  ForceState forces_[2];                  // the force not in play keeps its state here
  int force_ = 0;                         // the force in play
};


TEST_P(Campaign, APersonPlaysTheFirstScenarioOfTheSeries) {
  const Game game = GetParam();
  const std::string id = std::string("QTV2002_") + game.scenario;
  strike_ = BomberStrikeFor(id);
  plan_ = &PlanFor(game.scenario);
  SplitForces();
  InstallThinkPlayer();
  SeedOfflineRandom(kSeed);
  SeedRandom(kSeed);
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame(id), 1);
  ASSERT_TRUE(IsLocalHumanNation(person_));
  AnswerPickMenus();
  AnswerDialogs();
  Survey();
  PlayGame(game.turns);
  ASSERT_FALSE(HasFailure());
  Report(id, EndText());
  // The person reached the shop and the enemy through the windows, and in the first turns of the
  // first series a site; a whole game is decided and closed.
  EXPECT_GT(ledger_.bought, 0);
  EXPECT_GT(ledger_.attacks, 0);
  if (game.turns == 0) {
    EXPECT_EQ(GetToolWindow(WIN_VIEW), nullptr) << "the decided game is closed";
  } else {
    EXPECT_GT(ledger_.taken, 0);
  }
}

void PrintTo(const Game& game, std::ostream* out) { *out << game.scenario << ", " << game.turns << " turns"; }

std::string Name(const testing::TestParamInfo<Game>& info) {
  std::string name = info.param.scenario;
  std::replace(name.begin(), name.end(), '-', '_');
  return "QTV2002_" + name + (info.param.turns ? "_first_turns" : "");
}

INSTANTIATE_TEST_SUITE_P(FirstSeries, Campaign, testing::Values(Game{"1-1", 8}), Name);
INSTANTIATE_TEST_SUITE_P(DISABLED_WholeGames, Campaign,
                         testing::Values(Game{"1-1", 0}, Game{"2-1", 0}, Game{"3-1", 0}, Game{"4-1", 0}, Game{"5-1", 0},
                                         Game{"6-1", 0}, Game{"7-1", 0}, Game{"8-1", 0}, Game{"9-1", 0}),
                         Name);

}  // namespace

// What the campaign person sees, the objective it chooses and the cheapest ways to it.
#include "campaign_person.h"

namespace campaign {

// Compares each site's owner with the one noted last time and logs what the person gained or lost.
// Running at both ends of the action phase, it catches what happened between its turns as well as
// its own captures. A site seen for the first time is noted without a report.
void Campaign::Survey() {
  const GameStateRecord& g = *GetGameState();
  for (int s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& r = GetSiteTable()[s];
    // A site no longer live counts as owned by nobody, so losing one of its own that way is logged
    // as a loss.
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
    // Noted after the comparison, and also for changes between two other nations, which go
    // unreported.
    owners_[s] = owner;
  }
}

std::vector<u16> Campaign::SeenEnemies() const {
  std::vector<u16> out;
  for (u16 p = 0; p < PARTY_COUNT; ++p) {
    if (!IsLive(p)) continue;
    const u16 n = GetPartyNation(p);
    if (n < 1 || n > NATION_COUNT || Friendly(n) || n == NATION_COUNT) continue;
    // The person acts on what its own side has detected, so hidden enemies do not influence its
    // plans.
    if (!IsPartyOnMap(GetPartyTable()[p]) || !IsPartyDetectedBy(person_, p)) continue;
    out.push_back(p);
  }
  return out;
}

std::vector<u16> Campaign::SitesToTake() const {
  std::vector<u16> out;
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& r = GetSiteTable()[s];
    if (!LiveSite(r) || Friendly(r.owner) || r.type == SITETYPE_BRIDGE || r.type == SITETYPE_TUNNEL) continue;
    if (r.owner == NATION_COUNT) continue;  // the civil side is at peace
    out.push_back(s);
  }
  return out;
}

// Tells whether the victory conditions call for this site and it is still to be won. It turns
// false once an allied nation holds the site or its durability is gone, and that makes
// ChooseObjective look for the next one.
bool Campaign::NeededSite(u16 s) const {
  const SiteRecord& r = GetSiteTable()[s];
  const u16 victory = GetNationRecord(person_)->victory;
  if (!LiveSite(r) || r.durability == 0 || r.x >= MAP_SIZE || r.y >= MAP_SIZE) return false;
  if (r.owner >= 1 && r.owner <= NATION_COUNT && IsAlliedByRelations(r.owner, person_)) return false;
  return ((victory & VICTORY_CAPITALS) && r.type == SITETYPE_CAPITAL) ||
         ((victory & VICTORY_SITES) && r.victoryMark && r.type != SITETYPE_BRIDGE);
}

// Marks the cells a capturing foot party could reach without crossing water, by spreading out from
// the start cell. The first ground type that captures and has a movement type stands for them all.
// With no such type, or a start off the map, nothing is marked.
std::vector<bool> Campaign::LandFrom(int fromX, int fromY) const {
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
      // GetNeighbourCell overwrites x and y with the neighbour, so they are set afresh for each
      // direction.
      u16 x = static_cast<u16>(c % MAP_SIZE), y = static_cast<u16>(c / MAP_SIZE);
      if (!GetNeighbourCell(x, y, d) || land[y * MAP_SIZE + x]) continue;
      const MapCell& m = *GetMapCell(x, y);
      const u16 cost = TerrainMoveCost(m.terrain, foot->moveType, *foot, m.site);
      // Shoals are shut out even where the type could wade, so that coasts joined by a shoal stay
      // separate lands.
      if (cost == 0 || cost == NO_INDEX || m.terrain == TERRAIN_SHOAL) continue;
      land[y * MAP_SIZE + x] = true;
      open.push_back(y * MAP_SIZE + x);
    }
  }
  return land;
}

// PlayActionPhase calls this while land_ is still empty, and the result then serves OnLand in
// later turns.
void Campaign::MapLand() {
  const NationRecord& me = *GetNationRecord(person_);
  land_ = LandFrom(me.capitalX, me.capitalY);
}

// True while a capturer of its own stands on the site and the capture has begun, so the force may
// already turn to the next objective.
bool Campaign::InHand(u16 s) const {
  if (!plan_->holderFirst) return false;
  const SiteRecord& r = GetSiteTable()[s];
  const u16 q = GetMapCell(r.x, r.y)->party;
  return IsLive(q) && Mine(GetPartyNation(q)) && Captures(TypeOf(q)) && r.capturingNation != 0 &&
         IsAlliedByRelations(r.capturingNation, person_);
}

// Keeps the current objective until it is won, no longer needed or in hand. Then the plan's list
// decides, next a site the plan wants taken before that one, and failing a planned one the nearest
// needed site.
void Campaign::ChooseObjective() {
  if (objective_ != NO_INDEX && NeededSite(objective_) && !InHand(objective_)) return;
  // Comes before objective_ is replaced, since it looks at the old one.
  NoteTaken();
  bool open = false;
  // Sites in hand are passed over only while another needed site is left; otherwise they count
  // again, so the force is not left without an objective.
  for (u16 s = 0; s < SITE_COUNT; ++s) open |= NeededSite(s) && !InHand(s);
  objective_ = PlannedObjective(open);
  if (const u16 first = FirstTaken(objective_); first != NO_INDEX) objective_ = first;
  const POINT from = ObjectiveOrigin();
  // With a planned objective best is -1, which no distance can beat, so the search below changes
  // nothing.
  int best = objective_ != NO_INDEX ? -1 : 1 << 30;
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    if (!NeededSite(s) || (open && InHand(s))) continue;
    const SiteRecord& r = GetSiteTable()[s];
    // Sites across the sea count 1000 cells further: one 3 cells away scores 1003 and loses to one
    // on land at 60.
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

// Records the old objective only if the nation itself now holds it, not an ally. The position
// feeds ObjectiveOrigin and the set feeds the garrisons of taken capitals.
void Campaign::NoteTaken() {
  if (objective_ == NO_INDEX) return;
  const SiteRecord& r = GetSiteTable()[objective_];
  if (!LiveSite(r) || !Mine(r.owner)) return;
  lastTaken_ = POINT{r.x, r.y};
  taken_.insert(objective_);
}

bool Campaign::TakenAt(POINT k) const {
  for (u16 s : taken_) {
    if (GetSiteTable()[s].x == k.x && GetSiteTable()[s].y == k.y) return true;
  }
  return false;
}

POINT Campaign::ObjectiveOrigin() const {
  const NationRecord& me = *GetNationRecord(person_);
  // A negative x means nothing has been taken yet, so the distance is measured from the capital.
  if (plan_->onwardFromLastTaken && lastTaken_.x >= 0) return lastTaken_;
  return POINT{me.capitalX, me.capitalY};
}

bool Campaign::NearHome(int x, int y) const {
  const NationRecord& me = *GetNationRecord(person_);
  return Dist(x, y, me.capitalX, me.capitalY) <= 7;
}

// Goes by the enemies that were seen, so a hidden guard within these 4 cells does not count.
bool Campaign::Unguarded() const {
  const POINT o = ObjectiveCell();
  if (objective_ == NO_INDEX) return false;
  for (u16 e : enemies_) {
    if (Dist(GetPartyTable()[e].x, GetPartyTable()[e].y, o.x, o.y) <= 4) return false;
  }
  return true;
}

// The plan's order is the priority: the first listed site still needed wins, however far away it
// is.
u16 Campaign::PlannedObjective(bool open) const {
  for (const POINT& at : plan_->objectives) {
    const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
    if (s < SITE_COUNT && NeededSite(s) && !(open && InHand(s))) return s;
  }
  return NO_INDEX;
}

u16 Campaign::FirstTaken(u16 objective) const {
  for (const CampaignPlan::OnTheWay& way : plan_->takeFirst) {
    const POINT at = way.at;
    const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
    if (s >= SITE_COUNT || objective >= SITE_COUNT) continue;
    // An entry applies only while the chosen objective is the very site it is meant to come
    // before.
    if (GetSiteTable()[objective].x != way.before.x || GetSiteTable()[objective].y != way.before.y) continue;
    const SiteRecord& r = GetSiteTable()[s];
    if (LiveSite(r) && r.durability > 0 && r.owner >= 1 && r.owner <= NATION_COUNT && !Friendly(r.owner)) return s;
  }
  return NO_INDEX;
}

void Campaign::AddPlannedHolds(std::vector<std::pair<POINT, bool>>& keep) const {
  for (const CampaignPlan::Hold& at : plan_->holds) {
    const u16 s = IsOnMap(at.x, at.y) ? GetMapCell(at.x, at.y)->site : NO_INDEX;
    // A place already kept for another reason is not added again, or it would be given two sets of
    // defenders.
    const bool kept = std::any_of(keep.begin(), keep.end(), [&](const auto& k) { return k.first.x == at.x && k.first.y == at.y; });
    if (s < SITE_COUNT && Mine(GetSiteTable()[s].owner) && !kept && Serving(at)) keep.push_back({POINT{at.x, at.y}, true});
  }
}

// A hold whose served place lies off the map is kept without condition; otherwise it ends once the
// site it serves is no longer needed.
bool Campaign::Serving(const CampaignPlan::Hold& at) const {
  if (!IsOnMap(at.serves.x, at.serves.y)) return true;
  const u16 s = GetMapCell(at.serves.x, at.serves.y)->site;
  return s < SITE_COUNT && NeededSite(s);
}

// The cap also binds a place kept for another reason if a hold names the same cell: 7 wanted with
// a most of 3 gives 3.
int Campaign::MostDefenders(POINT k, int wanted) const {
  for (const CampaignPlan::Hold& at : plan_->holds) {
    if (at.x == k.x && at.y == k.y) return std::min(wanted, at.most);
  }
  return wanted;
}

// Searches outward from the goal, cheapest cell first, so one table gives the cost to the goal
// from any cell and serves many parties. Cells with no way keep -1.
const std::vector<int>& Campaign::WayTo(POINT goal, const WeaponRecord& w) {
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
    // A cell may be queued several times as cheaper ways turn up; the outdated entries are skipped
    // here.
    if (c > cost[i]) continue;
    // The search runs backwards, so a step costs what entering cell i costs. The goal itself costs
    // 1 whatever its terrain, which gives ways up to a goal the type could not enter. A neighbour
    // of the goal gets 1, and a cell behind it gets 4 if entering that neighbour costs 3.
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

}  // namespace campaign

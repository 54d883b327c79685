// The campaign person's crossings: landings, convoys, carriers and their riders and cargo.
#include "campaign_person.h"

namespace campaign {

// Plans how parties reach an objective, over the sea in landing craft or over land in carriers,
// and how civilians are fetched. PlanLanding comes first: it finds the beaches and the landing
// port on which Crossing, FindFreeBeaches, SeaScore and the convoy rest. The planning calls
// CountRoom, PlanConvoy, AssignRides and AssignCarriers then refill shared tables, from which
// EmbarkPort, SailsNow and RideGoal answer for a single party. Cells are kept as y * MAP_SIZE + x,
// and distances over water come from SeaSteps, where -1 means not reached.
bool Campaign::Crossing() const {
  const POINT o = ObjectiveCell();
  return objective_ != NO_INDEX && !OnLand(o.x, o.y) && !beachSea_.empty();
}

// A port counts as sea although it is a site, because ChooseLandingPort reads the step count on
// the port's own cell and would find -1 there otherwise.
bool Campaign::SeaCell(int x, int y) {
  const u16 t = GetMapCell(x, y)->terrain;
  return t == TERRAIN_SHOAL || t == TERRAIN_SHALLOW_SEA || t == 9 || t == SITETYPE_PORT;
}

// One neighbour on the objective's land is enough. GetNeighbourCell changes the coordinates it is
// given, so each direction starts from fresh copies.
bool Campaign::LandingShoal(int x, int y) const {
  if (!IsOnMap(x, y) || GetMapCell(x, y)->terrain != TERRAIN_SHOAL) return false;
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
    if (GetNeighbourCell(nx, ny, d) && OnObjectiveLand(nx, ny)) return true;
  }
  return false;
}

// Leaves freeSea_ empty when each beach is blocked; SeaScore then falls back to the distances to
// all beaches.
void Campaign::FindFreeBeaches() {
  std::vector<int> free;
  for (int c : beaches_) {
    if (BeachFree(c % MAP_SIZE, c / MAP_SIZE)) free.push_back(c);
  }
  freeSea_ = free.empty() ? std::vector<int>{} : SeaSteps(free);
}

// A hostile party that person_ has not detected leaves the beach free, so the choice does not give
// away what the person cannot see. The shoal cell itself is not looked at, only the land beside
// it.
bool Campaign::BeachFree(int x, int y) const {
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
    if (!GetNeighbourCell(nx, ny, d) || !OnObjectiveLand(nx, ny)) continue;
    const u16 there = GetMapCell(nx, ny)->party;
    if (!IsLive(there) || (!Friendly(GetPartyNation(there)) && !IsPartyDetectedBy(person_, there))) return true;
  }
  return false;
}

// A breadth-first search from all starts at once, so each cell gets its distance to the nearest
// start. Starts get 0 without a terrain test and must be valid cell numbers; no starts give a
// table full of -1.
std::vector<int> Campaign::SeaSteps(const std::vector<int>& from) {
  std::vector<int> steps(MAP_CELLS, -1);
  std::vector<int> open;
  for (int c : from) {
    steps[c] = 0;
    open.push_back(c);
  }
  // Walked by index because open grows inside the loop, which could invalidate iterators.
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

// Works only when the objective has changed, so the beaches and the port stay fixed in between,
// even if a port is lost. An objective reached by land leaves the tables empty, which makes
// Crossing false.
void Campaign::PlanLanding() {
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
  // The first pass finds the nearest reachable shoal, the second keeps those at most 2 farther: of
  // distances 3, 5 and 6, the first two stay. The start value leaves room for the + 2 when no
  // shoal is found.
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
  // Must follow the filling of beachSea_, which it reads.
  ChooseLandingPort(ports);
  char line[120];
  std::snprintf(line, sizeof line, "turn %d: %d landing shoals within %d of the objective", GetGameState()->turn,
                static_cast<int>(beaches.size()), nearest + 2);
  ledger_.events.push_back(line);
}

// Lower is better. A free landing shoal scores its distance to the objective, other water 100 plus
// its steps to a beach: a shoal 3 cells away gives 3, water 4 steps out 104, or 112 near an enemy
// ship when the plan wants a clear lane. Unreachable water gets 100000.
int Campaign::SeaScore(int x, int y) const {
  const POINT o = ObjectiveCell();
  if (LandingShoal(x, y) && BeachFree(x, y)) return Dist(x, y, o.x, o.y);
  const int free = freeSea_.empty() ? -1 : freeSea_[y * MAP_SIZE + x];
  if (free >= 0) return 100 + free + (plan_->clearLane && NearEnemyShip(x, y) ? 8 : 0);
  const int steps = beachSea_.empty() ? -1 : beachSea_[y * MAP_SIZE + x];
  return steps < 0 ? 100000 : 100 + steps;
}

// Each success takes one place out of room_, so later parties are not sent to a craft already
// spoken for. CountRoom must have filled it; on failure at is left unchanged.
bool Campaign::EmbarkPort(u16 party, POINT& at) {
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

// Adds up the free places per port over the landing craft stowed there: a craft for 4 with 1
// aboard adds 3.
void Campaign::CountRoom() {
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

bool Campaign::RidesCapturers(const WeaponRecord& w) {
  return w.domain == DOMAIN_GROUND && w.cargoCapacity > 0 && w.category == CATEGORY_PERSONNEL_CARRIER;
}

// The extra 3 cells leave a band where a party neither seeks a ride nor dismounts, so nobody
// boards for a ride that would end at once.
bool Campaign::FarFromObjective(const PartyRecord& p) const {
  const POINT o = ObjectiveCell();
  return objective_ != NO_INDEX && OnLand(o.x, o.y) && Dist(p.x, p.y, o.x, o.y) > DismountDistance() + 3;
}

// Only empty carriers standing in the open are offered, and each gets a single rider whatever its
// capacity. The limit of 13 is exclusive, so pairs form at 12 cells at most.
void Campaign::AssignRides() {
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
    PairWithNearest(c, room, 13, ride_, true);  // the carrier waits for its first rider
  }
}

// Carrier and rider head for each other's cell, and only the rider sets embark_. A loaded carrier
// is handled first, because AssignRides pairs empty ones only. Membership is tested before
// ride_[party], which would otherwise insert an entry.
bool Campaign::RideGoal(u16 party, POINT& at) {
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

bool Campaign::Dismounts(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  if (!plan_->carryCapturers || !IsLive(p.carrier) || !RidesCapturers(TypeOf(p.carrier)) || objective_ == NO_INDEX) return false;
  const PartyRecord& c = GetPartyTable()[p.carrier];
  const POINT o = ObjectiveCell();
  return c.x < MAP_SIZE && Dist(c.x, c.y, o.x, o.y) <= DismountDistance() && CanCarriedPartyDeploy(party);
}

// Takes the port with the fewest sea steps to a beach; the first one wins a tie. The value -1, -1
// stands for none and fails the IsOnMap tests of the users.
void Campaign::ChooseLandingPort(const std::vector<int>& ports) {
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

// The owner is asked again because the choice outlives the turn it was made in.
bool Campaign::LandingPortTakes(u16 party) const {
  if (!IsOnMap(landingPort_.x, landingPort_.y)) return false;
  const u16 site = GetMapCell(landingPort_.x, landingPort_.y)->site;
  return site < SITE_COUNT && Mine(GetSiteTable()[site].owner) && CanPartyUseSite(site, party);
}

// Decides once for all craft in port whether they sail; SailsNow only reads the answer. Each call
// that finds loaded craft but no reason to go adds to the wait, so with convoyWait 3 the fourth
// such call sails regardless.
void Campaign::PlanConvoy() {
  convoyGo_ = false;
  if (!Crossing() || plan_->convoy <= 1) return;
  int full = 0, loaded = 0, craft = 0;
  for (u16 q = First(); q < Last(); ++q) {
    if (!IsLive(q) || !Lands(TypeOf(q))) continue;
    const PartyRecord& r = GetPartyTable()[q];
    ++craft;
    if (!(r.status & PARTYST_STOWED) || r.cargoCount == 0) continue;
    ++loaded;
    // One place short still counts as full: 3 aboard a craft for 4 is enough.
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

// A ship is on the lane when passing through its cell lengthens the way from port to objective by
// 6 at most. For a way of 20, distances 12 and 13 make 25 and count, 14 and 13 make 27 and do not.
bool Campaign::OnLane(u16 enemy) const {
  const PartyRecord& e = GetPartyTable()[enemy];
  const POINT o = ObjectiveCell();
  const u16 domain = TypeOf(enemy).domain;
  return (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) && IsOnMap(landingPort_.x, landingPort_.y) &&
         Dist(landingPort_.x, landingPort_.y, e.x, e.y) + Dist(e.x, e.y, o.x, o.y) <= Dist(landingPort_.x, landingPort_.y, o.x, o.y) + 6;
}

bool Campaign::NearEnemyShip(int x, int y) const {
  return std::any_of(enemies_.begin(), enemies_.end(), [&](u16 e) {
    const u16 domain = TypeOf(e).domain;
    return (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) && Dist(x, y, GetPartyTable()[e].x, GetPartyTable()[e].y) <= 2;
  });
}

bool Campaign::LaneClear() const {
  return std::none_of(enemies_.begin(), enemies_.end(), [&](u16 e) { return OnLane(e); });
}

// Tries three goals in turn: the nearest enemy on the lane, the loaded craft at sea closest to the
// objective, then the landing port with gathering_ set. The second search can reuse best because
// it is still untouched when the first finds nothing.
POINT Campaign::EscortGoal(u16 party) {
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

// Meant to be called once a turn, as each call counts. A party arriving on a cell starts at 0 and
// is stuck on the fourth look at the same cell; being stowed clears the count.
bool Campaign::Stuck(u16 party) {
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

// A craft already at sea keeps going. Without a convoy, each call for a craft short of its load
// adds to its own wait, so asking twice in a turn would shorten it.
bool Campaign::SailsNow(u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  if (!(p.status & PARTYST_STOWED)) return true;
  if (plan_->convoy > 1) return convoyGo_;
  return p.cargoCount + 1 >= TypeOf(party).cargoCapacity || ++waited_[party] > plan_->convoyWait;
}

// Keeps the table until the goal moves. The goal must lie on the map, since SeaSteps writes to its
// cell unchecked.
void Campaign::SeaGoal(POINT goal) {
  if (goal.x == seaGoalAt_.x && goal.y == seaGoalAt_.y && !seaGoal_.empty()) return;
  seaGoalAt_ = goal;
  seaGoal_ = SeaSteps({goal.y * MAP_SIZE + goal.x});
}

// Ships are offered only while in port, land carriers anywhere on the map. Unlike rides, several
// civilians may share a carrier until its places are gone.
void Campaign::AssignCarriers() {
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
    PairWithNearest(c, room, 1 << 30, pickup_, false);  // the carrier goes for its first civilian
  }
}

// Records the pair both ways: each party points to its carrier, the carrier to the first party
// that chose it. With alone set, a carrier already paired is passed over. Equal distances go to
// the lowest party number, the order of the map.
void Campaign::PairWithNearest(u16 party, std::map<u16, int>& room, int within, std::map<u16, u16>& pairs, bool alone) {
  const PartyRecord& r = GetPartyTable()[party];
  int best = within;
  u16 pick = NO_INDEX;
  for (const auto& [q, left] : room) {
    const int d = Dist(r.x, r.y, GetPartyTable()[q].x, GetPartyTable()[q].y);
    if (left > 0 && d < best && (!alone || !pairs.count(q) || pairs[q] == party)) {
      best = d;
      pick = q;
    }
  }
  if (pick == NO_INDEX) return;
  --room[pick];
  pairs[party] = pick;
  if (!pairs.count(pick)) pairs[pick] = party;
}

// The first marked civilian aboard sets the destination for the whole load; CARGO_COUNT keeps the
// walk inside the array.
bool Campaign::CargoGoal(u16 party, POINT& at) const {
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

}  // namespace campaign

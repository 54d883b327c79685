// Capturing infantry flown by troop-transport helicopters to sites far behind the enemy's army.
#include "campaign_person.h"

namespace campaign {

namespace {

// Flies capturing parties from a base to distant sites, by way of the side's own sites where fuel
// runs short, and times the captures to finish together. AssignFlights pairs loaded helicopters
// with sites and waiting capturers with free seats; FlightGoal and AirliftGoal then turn those
// pairings into goals for helicopters and riders. flownTo_ holds the target of both kinds of party
// and outlasts a turn, while flight_ is rebuilt with each assignment. A helicopter with cargo
// moves from stop to stop, launches from the last one when Launches agrees, and passes its target
// to riders as they get down.
bool Sheltered(const PartyRecord& p) { return (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) != 0; }

}  // namespace

// Room is counted as live parties in stock plus other helicopters on their way in. With capacity
// 4, three in stock and one booked, used is 4 and the stop is full.
bool Campaign::StopHasRoom(const SiteRecord& r, u16 helicopter) const {
  int used = 0;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) used += r.stock[i] != NO_INDEX && IsLive(r.stock[i]);
  for (const auto& [q, at] : stopOf_) {
    const PartyRecord& h = GetPartyTable()[q];
    // A booked helicopter already sheltered here is left out, as the stock count has it; the one
    // asking does not compete with its own booking.
    used += q != helicopter && IsLive(q) && at.x == r.x && at.y == r.y && !(h.x == r.x && h.y == r.y && Sheltered(h));
  }
  return used < std::min<int>(r.capacity, SITE_STOCK_COUNT);
}

// Open means a live site not yet the side's own that no other live party is bound for. Riders on
// the ground hold their claim just as a helicopter does.
bool Campaign::AirliftSiteOpen(POINT t, u16 helicopter) const {
  const u16 s = IsOnMap(t.x, t.y) ? GetMapCell(t.x, t.y)->site : NO_INDEX;
  if (s >= SITE_COUNT || !LiveSite(GetSiteTable()[s]) || Mine(GetSiteTable()[s].owner)) return false;
  for (const auto& [q, at] : flownTo_) {
    if (q != helicopter && IsLive(q) && at.x == t.x && at.y == t.y) return false;
  }
  return true;
}

// Unlike AirliftSiteOpen this ignores who is bound for the site, so it stays true while the
// capture is under way.
bool Campaign::Lacks(POINT t) const {
  const u16 s = GetMapCell(t.x, t.y)->site;
  return s < SITE_COUNT && !Mine(GetSiteTable()[s].owner);
}

// The plan's order is the order of preference. An x of -1 tells the caller that no site is open.
POINT Campaign::OpenAirliftSite(u16 helicopter) const {
  for (const POINT& t : mainPlan_->airlift.sites) {
    if (AirliftSiteOpen(t, helicopter)) return t;
  }
  return POINT{-1, -1};
}

// Runs in two parts: loaded helicopters get their sites on any turn, while capturers are called to
// the base only from the plan's starting turn. airliftWants_ ends as the number of seats nobody
// was found for.
void Campaign::AssignFlights() {
  flight_.clear();
  airliftWants_ = 0;
  if (!Airlifting()) return;
  // Dead parties are dropped first, and erase hands back the next valid iterator, so the walk
  // through the map survives the removal.
  for (auto it = flownTo_.begin(); it != flownTo_.end();) it = IsLive(it->first) ? std::next(it) : flownTo_.erase(it);
  std::vector<u16> helicopters;
  for (u16 q = First(); q < Last(); ++q) {
    if (IsLive(q) && FliesCapturers(TypeOf(q))) helicopters.push_back(q);
  }
  // A loaded helicopter keeps its site while that is open, else takes the next one.
  for (u16 h : helicopters) {
    // An empty helicopter gives up its site, which frees it for another. The count test comes
    // first so that looking up the site does not create an entry.
    if (GetPartyTable()[h].cargoCount == 0 || (flownTo_.count(h) && !AirliftSiteOpen(flownTo_[h], h))) flownTo_.erase(h);
  }
  for (u16 h : helicopters) {
    if (GetPartyTable()[h].cargoCount == 0 || flownTo_.count(h)) continue;
    const POINT t = OpenAirliftSite(h);
    // Stored at once, so the next helicopter in the loop finds this site taken and picks another.
    if (t.x >= 0) flownTo_[h] = t;
  }
  const CampaignPlan::Airlift& a = mainPlan_->airlift;
  if (GetGameState()->turn < a.fromTurn) return;
  // The capturing parties near the base walk to the helicopters waiting there with room.
  std::map<u16, int> room;
  for (u16 h : helicopters) {
    const PartyRecord& r = GetPartyTable()[h];
    // A helicopter takes riders only if it has a site or could get one; otherwise they would board
    // with nowhere to go.
    if (r.x == a.base.x && r.y == a.base.y && Sheltered(r) && r.cargoCount < TypeOf(h).cargoCapacity &&
        (flownTo_.count(h) || OpenAirliftSite(h).x >= 0)) {
      room[h] = TypeOf(h).cargoCapacity - r.cargoCount;
    }
  }
  airliftWants_ = 0;
  if (room.empty()) return;
  std::vector<std::pair<int, u16>> near;
  for (u16 c = First(); c < Last(); ++c) {
    const PartyRecord& r = GetPartyTable()[c];
    if (!IsLive(c) || !Captures(TypeOf(c)) || TypeOf(c).domain != DOMAIN_GROUND || defenders_.count(c) || flownTo_.count(c)) continue;
    if ((r.status & (PARTYST_ABOARD | PARTYST_STOWED)) || r.x >= MAP_SIZE || r.strength < 8) continue;  // strong ones capture fast
    const u16 s = GetMapCell(r.x, r.y)->site;
    if (s < SITE_COUNT && !Mine(GetSiteTable()[s].owner)) continue;  // capturing where it stands
    near.push_back({Dist(r.x, r.y, a.base.x, a.base.y), c});
  }
  std::sort(near.begin(), near.end());
  // The capturers nearest the base are paired first, so the seats go to those with the shortest
  // walk.
  for (const auto& [d, c] : near) PairWithNearest(c, room, 13, flight_, false);
  for (const auto& [h, left] : room) airliftWants_ += left;
}

// Sets the next cell to fly to: the goal if fuel allows, else the own site nearest to it within
// reach, with home telling which. On false, at and home are left as they were.
bool Campaign::FlyTowards(u16 party, POINT goal, POINT& at, bool& home, bool last) const {
  const PartyRecord& p = GetPartyTable()[party];
  const int d = Dist(p.x, p.y, goal.x, goal.y), reach = p.fuel - 2;  // a little fuel is kept
  // Stopping beside the goal is enough, hence d - 1: with 20 fuel the reach is 18, and a goal 19
  // cells off still counts.
  if (d - 1 <= reach) {
    at = goal;
    home = false;
    return true;
  }
  // Starting from the present distance means a stop must lie strictly nearer the goal, so a
  // helicopter cannot shuttle between stops.
  int best = d;
  u16 pick = NO_INDEX;
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& r = GetSiteTable()[s];
    if (!LiveSite(r) || !Mine(r.owner) || !CanPartyUseSite(s, party) || Dist(p.x, p.y, r.x, r.y) > reach) continue;
    const bool in = r.x == p.x && r.y == p.y && Sheltered(p);
    if ((!in && !StopHasRoom(r, party)) || Dist(r.x, r.y, goal.x, goal.y) >= best) continue;
    best = Dist(r.x, r.y, goal.x, goal.y);
    pick = s;
  }
  if (pick != NO_INDEX) {
    at = POINT{GetSiteTable()[pick].x, GetSiteTable()[pick].y};
    home = true;
    return true;
  }
  // From the last stop, as near as the fuel brings it when the riders walk the rest.
  if (!last || p.cargoCount == 0 || d - 1 - reach > 4) return false;
  at = goal;
  home = false;
  return true;
}

// Estimates turns until the capture for a rider or a helicopter, which must have an entry in
// flownTo_. The estimates are compared with each other in Launches to set the order of departure.
int Campaign::TurnsToCapture(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  const POINT t = flownTo_.at(party);
  const int d = Dist(p.x, p.y, t.x, t.y);
  // Walking is taken as three cells in two turns, rounded up: 3 cells give (6 + 2) / 3 = 2, plus 1
  // makes 3 turns.
  if (!FliesCapturers(TypeOf(party))) return (d * 2 + 2) / 3 + 1;  // on foot, and a turn to finish
  // From its last stop it flies as far as its fuel lasts; short of that it refuels on the way,
  // a turn in a stop, and flies at most a full tank's way from the last one.
  const int fly = std::max(d - 1, 0), full = TypeOf(party).modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0].maxFuel - 2;
  const bool last = launched_.count(party) || ReadyToLaunch(party);
  const int reach = last ? std::max<int>(p.fuel - 2, 0) : full;
  const int walk = std::max(fly - reach, 0);
  // Flight is counted at 8 cells a turn, rounded up. From the last stop with 18 fuel and 20 cells
  // to fly, 16 are flown in 2 turns and the other 4 walked in 3, which with the final turn makes
  // 6.
  return (last ? (std::min(fly, reach) + 7) / 8 : (fly + 7) / 8 + (fly > p.fuel - 2)) + (walk * 2 + 2) / 3 + 1;
}

// Ready means loaded, refilled, sheltered at a stop other than the base, and able to make the rest
// of the way without another stop.
bool Campaign::ReadyToLaunch(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  const CampaignPlan::Airlift& a = mainPlan_->airlift;
  if (!flownTo_.count(party) || p.cargoCount == 0 || !Sheltered(p) || (p.x == a.base.x && p.y == a.base.y) || !Refilled(party)) {
    return false;
  }
  POINT next{};
  bool stop = false;
  // The cell found is discarded; what counts is that the flight is possible and does not lead to a
  // further stop.
  return FlyTowards(party, flownTo_.at(party), next, stop, true) && !stop;
}

// Holds every helicopter back until each site still lacking is provided for.
bool Campaign::Launches(u16 party) const {
  if (GetGameState()->turn < mainPlan_->airlift.launch) return false;
  // Every open site has its capturers on the way or a helicopter ready for it; the one that needs
  // the longest goes first, so that the captures end together.
  int longest = 0;
  for (const POINT& t : mainPlan_->airlift.sites) {
    if (!Lacks(t)) continue;
    bool set = false;
    for (const auto& [q, at] : flownTo_) {
      if (!IsLive(q) || at.x != t.x || at.y != t.y) continue;
      const PartyRecord& r = GetPartyTable()[q];
      const bool flown = !FliesCapturers(TypeOf(q)) && !(r.status & PARTYST_ABOARD);
      // A rider on the ground counts, as does a loaded helicopter that has left the base; an empty
      // one or one still at the base does not.
      if (!flown && (r.cargoCount == 0 || (r.x == mainPlan_->airlift.base.x && r.y == mainPlan_->airlift.base.y))) continue;
      set = true;
      longest = std::max(longest, TurnsToCapture(q));
    }
    if (!set) return false;
  }
  // If one needs 5 turns and another 3, the first leaves now. The second follows once the first is
  // down to 3.
  return TurnsToCapture(party) >= longest;
}

// Returning true means the helicopter's turn is decided here. stay starts as true, so each early
// return leaves it where it is.
bool Campaign::FlightGoal(u16 party, POINT& at, bool& stay, bool& home) {
  if (!Airlifting() || !FliesCapturers(TypeOf(party))) return false;
  const PartyRecord& p = GetPartyTable()[party];
  const CampaignPlan::Airlift& a = mainPlan_->airlift;
  const bool atBase = p.x == a.base.x && p.y == a.base.y && Sheltered(p);
  stay = true;
  if (p.cargoCount > 0 && flownTo_.count(party)) {
    if (atBase && p.cargoCount < TypeOf(party).cargoCapacity) return true;  // it leaves full
    const POINT t = flownTo_[party];
    // From its last stop it sets out with the others.
    if (!launched_.count(party) && ReadyToLaunch(party)) {
      if (!Launches(party)) return true;
      launched_.insert(party);
      char line[120];
      std::snprintf(line, sizeof line, "turn %d: a helicopter sets out from %d,%d for %d,%d, %d turns to its capture",
                    GetGameState()->turn, p.x, p.y, t.x, t.y, TurnsToCapture(party));
      ledger_.events.push_back(line);
    }
    // The old booking is dropped before a new leg is chosen, so a stop does not stay reserved for
    // a helicopter that has moved on.
    stopOf_.erase(party);
    if (Dist(p.x, p.y, t.x, t.y) <= 1 || !FlyTowards(party, t, at, home, launched_.count(party) > 0)) return true;
    if (home) stopOf_[party] = at;
    // When flying to the target itself it must stop beside it, leaving the site's cell free for
    // the capturing rider.
    keepOff_ = !home;
    stay = at.x == p.x && at.y == p.y;
    return true;
  }
  // Without cargo or a target the flight is over, so its launch and booking are forgotten and a
  // later trip starts afresh.
  launched_.erase(party);
  stopOf_.erase(party);
  if (p.cargoCount > 0 || atBase) return true;
  if (FlyTowards(party, a.base, at, home, false)) {
    // FlyTowards reports home as false when the base is within direct reach, but the base is a
    // site to enter, so home is set here and WalkTo will stow the helicopter.
    home = true;
    stay = false;
  }
  return true;
}

// Riders leave a helicopter that is out of shelter and beside its target, or one with at most 4
// fuel left and the target within 6 cells, from where they walk.
bool Campaign::GetsDown(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  if (!Airlifting() || !(p.status & PARTYST_ABOARD) || !IsLive(p.carrier) || !FliesCapturers(TypeOf(p.carrier))) return false;
  const PartyRecord& c = GetPartyTable()[p.carrier];
  const auto it = flownTo_.find(p.carrier);
  if (it == flownTo_.end() || Sheltered(c) || c.x >= MAP_SIZE) return false;
  const int d = Dist(c.x, c.y, it->second.x, it->second.y);
  return (d <= 1 || (c.fuel <= 4 && d <= 6)) && CanCarriedPartyDeploy(party);
}

// Finds the free land cell next to the site that is nearest the party; the party's own cell counts
// as free. If there is none, the site's own cell is returned.
POINT Campaign::BesideSite(POINT t, u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  POINT at = t;
  int best = 1 << 30;
  for (int i = 0; i < MAP_CELLS; ++i) {
    const int x = i % MAP_SIZE, y = i / MAP_SIZE, d = Dist(x, y, p.x, p.y);
    const u16 on = GetMapCell(x, y)->party;
    if (Dist(x, y, t.x, t.y) != 1 || (on != NO_INDEX && on != party) || !OnLand(x, y) || d >= best) continue;
    best = d;
    at = POINT{x, y};
  }
  return at;
}

// Gives the turns a capture still needs and, in who, the party to do it: the friendly one on the
// site, else the strongest landed rider beside it. With neither, the result is -1 and who is
// NO_INDEX.
int Campaign::SiteTurns(POINT t, u16& who) const {
  const SiteRecord& r = GetSiteTable()[GetMapCell(t.x, t.y)->site];
  // Points already worn down count only if the side itself is the one capturing; otherwise the
  // site type's full number applies.
  const int points = r.capturePoints > 0 && r.capturingNation != 0 && Mine(r.capturingNation) ? r.capturePoints : GetSiteTypeRow(r.type)->capture;
  const u16 on = GetMapCell(t.x, t.y)->party;
  who = NO_INDEX;
  if (IsLive(on) && Mine(GetPartyNation(on))) {
    who = on;
  } else {
    for (const auto& [q, at] : flownTo_) {
      const PartyRecord& c = GetPartyTable()[q];
      if (!IsLive(q) || FliesCapturers(TypeOf(q)) || (c.status & PARTYST_ABOARD) || at.x != t.x || at.y != t.y) continue;
      if (Dist(c.x, c.y, t.x, t.y) <= 1 && (who == NO_INDEX || c.strength > GetPartyTable()[who].strength)) who = q;
    }
  }
  if (who == NO_INDEX) return -1;
  // At least 1, so the division below is valid. It rounds up: 20 points at strength 8 take (20 +
  // 7) / 8 = 3 turns.
  const int s = std::max<int>(GetPartyTable()[who].strength, 1);
  return (points + s - 1) / s;
}

// A site holds the others up only while riders are coming and none is beside it yet. One with
// nobody on the way is passed over, so a lost flight does not stall the rest.
bool Campaign::AllBeside() const {
  for (const POINT& t : mainPlan_->airlift.sites) {
    if (!Lacks(t)) continue;
    bool beside = false, coming = false;
    for (const auto& [q, at] : flownTo_) {
      if (!IsLive(q) || at.x != t.x || at.y != t.y) continue;
      const PartyRecord& r = GetPartyTable()[q];
      if (FliesCapturers(TypeOf(q))) {
        coming |= launched_.count(q) > 0 && r.cargoCount > 0;
      } else if (!(r.status & PARTYST_ABOARD)) {
        coming = true;
        beside |= Dist(r.x, r.y, t.x, t.y) <= 1;
      }
    }
    if (coming && !beside) return false;
  }
  return true;
}

// Covers a rider from boarding to garrison duty: sent to a helicopter through flight_, then to its
// site once it has an entry in flownTo_. False leaves the choice of goal to the caller.
bool Campaign::AirliftGoal(u16 party, POINT& at) {
  if (!Airlifting() || FliesCapturers(TypeOf(party))) return false;
  const PartyRecord& p = GetPartyTable()[party];
  const CampaignPlan::Airlift& a = mainPlan_->airlift;
  if ((p.status & PARTYST_ABOARD) && GetsDown(party)) {
    // GetsDown has checked that the carrier has a target, and the rider takes it over, so it keeps
    // its site after the helicopter flies back.
    flownTo_[party] = flownTo_[p.carrier];
    char line[120];
    std::snprintf(line, sizeof line, "turn %d: a capturer flown in gets down at %d,%d for %d,%d", GetGameState()->turn,
                  GetPartyTable()[p.carrier].x, GetPartyTable()[p.carrier].y, flownTo_[party].x, flownTo_[party].y);
    ledger_.events.push_back(line);
  }
  if (flownTo_.count(party)) {
    const POINT t = flownTo_[party];
    const u16 s = GetMapCell(t.x, t.y)->site;
    const u16 on = GetMapCell(t.x, t.y)->party;
    const bool onIt = p.x == t.x && p.y == t.y;
    if (Mine(GetSiteTable()[s].owner)) {
      if (!a.garrison) return false;
      // The riders keep the site they took: one on it, the other beside it.
      at = onIt || !IsLive(on) ? t : Dist(p.x, p.y, t.x, t.y) <= 1 ? POINT{p.x, p.y} : BesideSite(t, party);
      return true;
    }
    claimed_.insert(s);
    at = t;
    if (onIt) return true;  // capturing: it stays on
    // With another party on it, or while other sites' riders are still on their way, beside it.
    bool wait = IsLive(on) && on != party;
    if (a.together && !wait) {
      // The one with the longest capture steps on first, so that every capture ends in one turn.
      wait = !AllBeside();
      u16 who = NO_INDEX;
      // With nobody on or beside the site, who stays NO_INDEX and differs from this party, so it
      // waits.
      const int own = SiteTurns(t, who);
      for (const POINT& o : a.sites) {
        u16 other = NO_INDEX;
        // With captures of 3 and 2 turns, the first starts alone; a turn later it needs 2 as well,
        // the comparison no longer holds, and the second steps on.
        if (Lacks(o)) wait |= SiteTurns(o, other) > own;
      }
      wait |= who != party;
    }
    if (wait) {
      at = Dist(p.x, p.y, t.x, t.y) == 1 && !(p.status & PARTYST_ABOARD) ? POINT{p.x, p.y} : BesideSite(t, party);
    }
    return true;
  }
  if (!flight_.count(party)) return false;
  const PartyRecord& h = GetPartyTable()[flight_[party]];
  at = POINT{h.x, h.y};
  // Lets WalkTo accept the helicopter's occupied cell as the destination and press the load button
  // there.
  embark_ = true;
  return true;
}

// ordered is the number of riders already bought: with two free seats and two ordered, no more are
// wanted. Only cities and the capital within 12 cells of the base are asked, so that the walk
// stays short.
bool Campaign::WantsRiders(int ordered) const {
  const POINT b = mainPlan_->airlift.base;
  return airliftWants_ > ordered && (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) &&
         Dist(producingAt_.x, producingAt_.y, b.x, b.y) <= 12;
}

bool Campaign::WantsHelicopter() const {
  const CampaignPlan::Airlift& a = mainPlan_->airlift;
  if (!Airlifting() || producing_ != SITETYPE_AIRPORT || producingAt_.x != a.base.x || producingAt_.y != a.base.y) return false;
  // Helicopters on order count with the living ones, so repeated purchases in one phase do not
  // overshoot the plan's number.
  int have = orderedHelicopters_;
  for (u16 q = First(); q < Last(); ++q) have += IsLive(q) && FliesCapturers(TypeOf(q));
  return have < a.helicopters;
}

// Prints fragments that begin with a semicolon and end without a newline, to be joined into a
// longer report line.
void Campaign::ReportAirlift() const {
  if (!Airlifting()) return;
  std::printf("; helicopters");
  for (u16 q = First(); q < Last(); ++q) {
    const PartyRecord& r = GetPartyTable()[q];
    if (!IsLive(q) || !FliesCapturers(TypeOf(q))) continue;
    std::printf(" %d,%d fuel %d with %d", r.x, r.y, r.fuel, r.cargoCount);
    if (flownTo_.count(q)) std::printf(" for %d,%d", flownTo_.at(q).x, flownTo_.at(q).y);
  }
  std::printf("; flown in");
  for (const auto& [q, t] : flownTo_) {
    if (IsLive(q) && !FliesCapturers(TypeOf(q))) std::printf(" %d,%d for %d,%d", GetPartyTable()[q].x, GetPartyTable()[q].y, t.x, t.y);
  }
  for (const POINT& t : mainPlan_->airlift.sites) {
    const SiteRecord& r = GetSiteTable()[GetMapCell(t.x, t.y)->site];
    const u16 on = GetMapCell(t.x, t.y)->party;
    std::printf("; %d,%d of %d, %d capture points by %d, held by %d (strength %d)", t.x, t.y, r.owner, r.capturePoints,
                r.capturingNation, IsLive(on) ? GetPartyNation(on) : 0, IsLive(on) ? GetPartyTable()[on].strength : 0);
  }
}

}  // namespace campaign

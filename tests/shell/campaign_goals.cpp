// Where each of the campaign person's parties goes in the action phase, and in what order they act.
#include "campaign_person.h"

namespace campaign {

// Sets the stage, front_ and advancing_ of the force in play, which is the one UseForce loaded
// last. The stage is the nation's own site on land nearest the objective; the fighters are then
// measured against it. Without an objective nothing changes, so the old values stay.
void Campaign::Muster() {
  if (objective_ == NO_INDEX) return;
  const POINT o = ObjectiveCell();
  const u16 here = IsOnMap(stage_.x, stage_.y) ? GetMapCell(stage_.x, stage_.y)->site : NO_INDEX;
  const bool kept = here < SITE_COUNT && Mine(GetSiteTable()[here].owner);
  // While the forces advance their stage stays where they gathered.
  int best = kept && !restage_ ? (advancing_ ? -1 : Dist(stage_.x, stage_.y, o.x, o.y) - 4) : 1 << 30;
  // A one-time request from ChooseObjective: it lets the stage move even during an advance, and is
  // used up here.
  restage_ = false;
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& r = GetSiteTable()[s];
    if (!LiveSite(r) || !Mine(r.owner) || !OnLand(r.x, r.y)) continue;
    const int d = Dist(r.x, r.y, o.x, o.y);
    // During an advance from a kept stage best starts at -1, so no site replaces it. While
    // gathering, a kept stage 12 cells from the objective starts best at 8, so another site must
    // lie within 7 to win. That margin stops the forces wandering between two sites at nearly the
    // same distance.
    if (d < best) {
      best = d;
      stage_ = POINT{r.x, r.y};
    }
  }
  // Nothing beat the starting value, so no site of its own on land serves as a stage and the
  // forces gather on the objective itself.
  if (best == 1 << 30) stage_ = o;
  // Massed: by the stage, or nearer the objective than it. The front is the distance from the
  // objective of the first quarter of them, which nobody passes by more than three cells.
  const int front = Dist(stage_.x, stage_.y, o.x, o.y);
  int massed = 0, total = 0;
  std::vector<int> distances;
  for (u16 p = First(); p < Last(); ++p) {
    // Defenders are bound to their sites, and the other force has its own front; counting either
    // would distort the share that has massed.
    if (!IsLive(p) || defenders_.count(p) || !IsFighter(p) || ForceOf(p) != force_) continue;
    // With frontOfFit the parties due for a refill drop out of the total as well as the front, so
    // worn parties heading back do not hold up the advance.
    if (plan_->frontOfFit && NeedsRefill(p)) continue;
    const PartyRecord& r = GetPartyTable()[p];
    ++total;
    distances.push_back(Dist(r.x, r.y, o.x, o.y));
    massed += Dist(r.x, r.y, stage_.x, stage_.y) <= 5 || distances.back() <= front;
  }
  std::sort(distances.begin(), distances.end());
  if (plan_->lineOfForcesAhead) LineOfForcesAhead(distances, front);
  // The list must be sorted by now, and narrowed first if the plan asks for it. With 20 distances
  // the index is 5, the sixth nearest. The index stays below the size of a list that is not empty.
  front_ = distances.empty() ? 0 : distances[LeadingGroup(distances.size())];
  const bool was = advancing_;
  // Starting takes more than going on, so the forces do not switch to and fro each turn. Of 16
  // fighters 10 massed start an advance (100 against 96), and it goes on down to 5 (50 against
  // 48); with 4 they gather again.
  advancing_ = total > 0 && massed * 10 >= total * (was ? 3 : 6) && massed >= (was ? 5 : 10);
  // With pressOn an advance once begun lasts while a single counted fighter is left.
  if (plan_->pressOn && was && total > 0) advancing_ = true;
  // A plan with advanceWith replaces both results above by a plain number: with 9 it starts at 9
  // massed parties and goes on down to 3.
  if (plan_->advanceWith > 0) advancing_ = massed >= (was ? plan_->advanceWith / 3 : plan_->advanceWith);
  if (advancing_ != was) {
    char line[120];
    std::snprintf(line, sizeof line, "turn %d: %s (%d of %d fighting parties massed)", GetGameState()->turn,
                  advancing_ ? "advances on the objective" : "gathers again", massed, total);
    ledger_.events.push_back(line);
  }
}

// Drops the distances of parties more than 5 cells behind the stage, so that distant
// reinforcements do not pull the front back. With the stage 10 cells from the objective, 8, 14, 15
// and 22 become 8, 14 and 15. The order is kept, since Muster picks by index afterwards, and a
// list with nobody that near stays whole rather than becoming empty.
void Campaign::LineOfForcesAhead(std::vector<int>& distances, int stage) {
  std::vector<int> ahead;
  for (int d : distances) {
    if (d <= stage + 5) ahead.push_back(d);
  }
  if (!ahead.empty()) distances = ahead;
}

// Prepares the two plans UseForce switches between. The second is a copy with other objectives, so
// it still carries the same settings for the second force, which MusterSecondForce reads through
// plan_. It has to run while plan_ points at the main plan.
void Campaign::SplitForces() {
  mainPlan_ = plan_;
  secondPlan_ = *plan_;
  secondPlan_.objectives = plan_->second.objectives;
}

// Membership in second_ decides for most parties. Bombers instead go with whichever objective is
// nearer to them at the moment, so their force can change as they fly.
int Campaign::ForceOf(u16 party) const {
  if (Splits() && Bombs(TypeOf(party))) return ForceNear(POINT{GetPartyTable()[party].x, GetPartyTable()[party].y});
  return Splits() && second_.count(party) ? 1 : 0;
}

// Swaps the whole state of a force in and out of the members, plan_ included. After it
// ObjectiveCell, stage_, front_ and the plan's settings mean force f, so a caller that needs a
// certain force has to select it first.
void Campaign::UseForce(int f) {
  if (f == force_ || !Splits()) return;
  // Saved before the members are overwritten, or the outgoing force would lose its stage and
  // front.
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

// The force in play is read from the member, since its slot in forces_ is brought up to date only
// when UseForce puts it away. A cell off the map stands for no objective.
POINT Campaign::ObjectiveOf(int f) const {
  const u16 s = f == force_ ? objective_ : forces_[f].objective;
  return s < SITE_COUNT ? POINT{GetSiteTable()[s].x, GetSiteTable()[s].y} : POINT{-100, -100};
}

// A tie goes to force 0, because the second objective has to be strictly nearer.
int Campaign::ForceNear(POINT at) const {
  if (!Splits()) return 0;
  const POINT a = ObjectiveOf(0), b = ObjectiveOf(1);
  return Dist(at.x, at.y, b.x, b.y) < Dist(at.x, at.y, a.x, a.y) ? 1 : 0;
}

// Without a second force, or when the other one has no objective, the distance is so large that a
// test for nearness fails.
int Campaign::NearOtherForce(POINT at) const {
  if (!Splits()) return 1 << 30;
  const POINT o = ObjectiveOf(1 - force_);
  return IsOnMap(o.x, o.y) ? Dist(at.x, at.y, o.x, o.y) : 1 << 30;
}

// Fills the second force up from the nearest free parties and musters it with its own objective.
// It runs after the defenders are chosen, since it passes them over, and before the main Muster,
// which must not count the parties taken here.
void Campaign::MusterSecondForce() {
  if (!Splits() || GetGameState()->turn < mainPlan_->second.fromTurn) return;
  // Lost parties leave first, so that their places count as free below. Erasing hands back the
  // next position, which keeps the loop valid.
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
    if (GetPartyTable()[p].protectMark) continue;  // the headquarters stays home
    if (IsFighter(p) || (Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND)) {
      near.push_back({Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, o.x, o.y), p});
    }
  }
  // Nearest to the second objective first; equal distances are settled by the lower party index.
  std::sort(near.begin(), near.end());
  for (const auto& [d, p] : near) {
    // A reference to the count that fits this party, so the increment below raises the right one.
    // Fighters and capturers fill separate quotas: once one is full the loop passes over its kind
    // but still looks for the other further down the list.
    int& have = IsFighter(p) ? fighters : capturers;
    if (have >= (IsFighter(p) ? plan_->second.fighters : plan_->second.capturers)) continue;
    ++have;
    second_.insert(p);
  }
  Muster();
  if (plan_->second.fighters == 0) advancing_ = true;  // capturers alone have nobody to gather for
  // Puts the main force back in play, which the Muster after this call in PlayActionPhase relies
  // on.
  UseForce(0);
}

void Campaign::ReportSecondForce() const {
  if (!Splits()) return;
  const POINT o = ObjectiveOf(1);
  // While force 1 is in play its saved copy may be out of date, so the members are read instead.
  const ForceState b = force_ == 1 ? InPlay() : forces_[1];
  const u16 holder = IsOnMap(o.x, o.y) ? GetMapCell(o.x, o.y)->party : NO_INDEX;
  int nearest = 0;
  for (u16 p : second_) {
    const int d = Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, o.x, o.y);
    if (nearest == 0 || d < nearest) nearest = d;
  }
  std::printf("; second force of %zu: objective %d,%d, held by %d (strength %d), stage %d,%d, front %d%s, nearest %d",
              second_.size(), o.x, o.y, IsLive(holder) ? GetPartyNation(holder) : 0,
              IsLive(holder) ? GetPartyTable()[holder].strength : 0, b.stage.x, b.stage.y, b.front,
              b.advancing ? ", advancing" : "", nearest);
}

// Sends a supply truck to the fighter near the front with the smallest share of fuel, once an
// advance is under way.
bool Campaign::SupplyGoal(POINT& at) const {
  if (plan_->supplyTrucks == 0 || !advancing_) return false;
  const POINT o = ObjectiveCell();
  int least = 101;
  for (u16 q = First(); q < Last(); ++q) {
    if (!IsLive(q) || !IsFighter(q) || TypeOf(q).category == CATEGORY_SUPPLY_TRUCK) continue;
    const PartyRecord& r = GetPartyTable()[q];
    const ArmamentMode& m = TypeOf(q).modes[r.mode < ARMAMENT_MODE_COUNT ? r.mode : 0];
    // Leaves out parties that use no fuel, stragglers more than 4 cells behind the front, and
    // those on the objective or right beside it.
    if (m.maxFuel == 0 || Dist(r.x, r.y, o.x, o.y) > front_ + 4 || Dist(r.x, r.y, o.x, o.y) < 2) continue;
    const int share = r.fuel * 100 / m.maxFuel;
    if (share < least) {
      least = share;
      at = POINT{r.x, r.y};
    }
  }
  // A truck goes out only for a share below 70 percent: 62 of 90 gives 68 and counts, 63 of 90
  // gives 70 and does not.
  return least < 70;
}

// Muster uses this as an index into its sorted distances. With holderFirst it stops at 10, so 60
// fighters are led by the eleventh nearest instead of the sixteenth, which keeps the front of a
// large force further ahead.
std::size_t Campaign::LeadingGroup(std::size_t fighters) const {
  return plan_->holderFirst ? std::min<std::size_t>(fighters / 4, 10) : fighters / 4;
}

// Fighters are ground parties on the map under their own power with something in one of the first
// two slots. A slot of supplies passes that test too, so SupplyGoal and FollowFront sort out
// supply trucks by category themselves.
bool Campaign::IsFighter(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = TypeOf(party);
  return w.domain == DOMAIN_GROUND && !Captures(w) && !p.protectMark && !p.transportMark && p.x < MAP_SIZE &&
         !(p.status & PARTYST_ABOARD) && (w.slots[0].kind != SLOTKIND_NONE || w.slots[1].kind != SLOTKIND_NONE);
}

POINT Campaign::ObjectiveCell() const {
  return objective_ == NO_INDEX ? POINT{-100, -100} : POINT{GetSiteTable()[objective_].x, GetSiteTable()[objective_].y};
}

bool Campaign::IsObjectiveCell(int x, int y) const {
  const POINT o = ObjectiveCell();
  return o.x == x && o.y == y;
}

// Plays one action phase. The objective comes first, then the defenders, then both musters, which
// leave the defenders out, then landings and carriers, and last three rounds in which the parties
// act. A failure or a closed view window ends it at once, without the closing Survey.
void Campaign::PlayActionPhase() {
  // The last party to act in the phase before may have left the second force in play.
  UseForce(0);
  ++ledger_.turns;
  Survey();
  Progress();
  strikes_ = 0;
  // The ways are kept by goal and movement type for one phase; clearing them lets changes on the
  // map count.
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
  // The flag beside each place tells whether it is the nation's own. Such a place keeps a guard
  // even with no enemy near, while an ally's capital gets help only under threat.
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
  // Places are served in list order and a party is given to one of them at most, so the capital,
  // which stands first, has first choice.
  for (const auto& [k, own] : keep) {
    int threat = 0;
    for (u16 e : enemies_) threat += Dist(GetPartyTable()[e].x, GetPartyTable()[e].y, k.x, k.y) <= 7;
    if (!own && threat == 0) continue;
    std::vector<std::pair<int, u16>> near;
    for (u16 p = First(); p < Last(); ++p) {
      if (!IsLive(p) || TypeOf(p).domain != DOMAIN_GROUND || GetPartyTable()[p].protectMark) continue;
      if (defenders_.count(p) || GetPartyTable()[p].y >= MAP_SIZE) continue;
      if (plan_->second.keepsOn && second_.count(p)) continue;
      // Capturers count as 3 cells further away, so a fighter at 6 is taken before a capturer at 4
      // and the capturers stay free to take sites.
      near.push_back({Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, k.x, k.y) + (Captures(TypeOf(p)) ? 3 : 0), p});
    }
    std::sort(near.begin(), near.end());
    // Its own capital and marked sites get half as many again as the enemies near them.
    int wanted = own ? threat + (threat + 1) / 2 + 1 : threat + 1;
    // A taken capital's garrison is a few parties; the rest go on.
    if (plan_->garrisonTakenCapitals && TakenAt(k)) wanted = std::min(threat / 2 + 2, 5);
    // With 4 enemies near, a place of its own wants 4 + 2 + 1 = 7 parties and an ally's capital 5;
    // with none its own still wants 1. A planned hold may lower this.
    wanted = MostDefenders(k, wanted);
    for (std::size_t i = 0; i < near.size() && static_cast<int>(i) < wanted; ++i) {
      defenders_[near[i].second] = k;
      // The nearest party becomes the guard, which GoalOf keeps standing on the cell once it is
      // there.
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
  AssignFlights();
  // Most parties act in round 0, capturers in round 1 if the plan puts them last, and strike
  // escorts and parties getting down from a helicopter in round 2.
  for (int round = 0; round < 3; ++round) {
    // The swap waits until the first round is over and comes before the capturers of round 1 move.
    if (round == 1 && plan_->swapsCapturers) SwapCapturers();
    // The order is worked out anew for each round, so the result of the fighting in one round
    // shapes the next.
    for (u16 party : ActingOrder()) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
      if (!IsLive(party)) continue;
      const PartyRecord& p = GetPartyTable()[party];
      if (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN)) continue;
      // A party being carried acts only if it can leave its carrier in one of these three ways.
      if ((p.status & PARTYST_ABOARD) && !GoesAshore(party) && !Dismounts(party) && !GetsDown(party)) continue;
      if (ActingRound(party) != round) continue;
      // Act works with the objective, stage and plan of the force in play, so this party's own
      // force has to be loaded first.
      UseForce(ForceOf(party));
      Act(party);
    }
  }
  Survey();
}

int Campaign::ActingRound(u16 party) const {
  if (IsStrikeEscort(strike_, party)) return 2;
  if (GetsDown(party)) return 2;  // after its helicopter's flight
  return plan_->capturersLast && Captures(TypeOf(party)) ? 1 : 0;
}

// Exchanges two capturers: the one on the objective walks to the other's cell, then the other
// walks onto the objective.
void Campaign::SwapCapturers() {
  const POINT o = ObjectiveCell();
  u16 off = NO_INDEX, on = NO_INDEX;
  if (HasFailure() || !CapturerSwap(person_, o, off, on)) return;
  // Both goals are fixed before either party moves. The order matters, as the objective cell has
  // to be empty before the second can enter; if the first did not get away, the check below gives
  // up.
  for (const auto& [party, goal] : {std::pair{off, POINT{GetPartyTable()[on].x, GetPartyTable()[on].y}}, std::pair{on, o}}) {
    if (HasFailure() || (party == on && GetMapCell(o.x, o.y)->party != NO_INDEX) || !Select(party)) return;
    // GoalOf sets these for the party it looks at, so values left by an earlier party are cleared
    // before walking.
    bySea_ = embark_ = toGoal_ = gathering_ = false;
    accommodate_ = NO_INDEX;
    WalkTo(party, goal, false, false);
    // Backs out of whatever the move left open. Three tries at most, so a state that will not
    // close cannot hang the turn.
    for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) Press(CMDBTN_CANCEL, "cancelling");
  }
  char line[120];
  std::snprintf(line, sizeof line, "turn %d: a capturer of strength %d takes the place of one of %d on %d,%d", GetGameState()->turn,
                GetPartyTable()[on].strength, GetPartyTable()[off].strength, o.x, o.y);
  ledger_.events.push_back(line);
}

// Sorts by a key, lowest first. Near a held objective artillery goes first, then other attackers,
// then capturers with the strongest leading. Artillery at 3 cells gets 3, another attacker at 2
// gets 102, and a capturer two points below full strength at 4 cells gets 1044. The rest follow by
// party index.
std::vector<u16> Campaign::ActingOrder() const {
  const POINT o = ObjectiveCell();
  const bool held = plan_->holderFirst && Holder() != NO_INDEX && IsPartyDetectedBy(person_, Holder());
  const bool empty = plan_->holderFirst && IsOnMap(o.x, o.y) && GetMapCell(o.x, o.y)->party == NO_INDEX;
  std::vector<std::pair<int, u16>> keyed;
  for (u16 p = First(); p < Last(); ++p) {
    const PartyRecord& r = GetPartyTable()[p];
    // A party that is gone or off the map gets 99, which fails the tests for nearness below, so it
    // keeps its late key.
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

bool Campaign::GoesAshore(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  // The carrier is checked to be alive before its record is read below.
  if (!Crossing() || !IsLive(p.carrier) || !Lands(TypeOf(p.carrier))) return false;
  const PartyRecord& c = GetPartyTable()[p.carrier];
  return !(c.status & PARTYST_STOWED) && LandingShoal(c.x, c.y) && CanCarriedPartyDeploy(party);
}

// Tells when a party should break off: strength 3 or less, low fuel, or nothing left to fire. One
// round in any armed slot is enough to go on, and a party with no such slot cannot run out.
bool Campaign::NeedsRefill(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = TypeOf(party);
  const ArmamentMode& m = w.modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
  if (p.strength <= 3) return true;
  // Aircraft turn back below 55 percent of their fuel, others below 35. A ground party with 24 of
  // 70 goes (2400 against 2450), with 25 it does not.
  if (m.maxFuel > 0 && p.fuel * 100 < m.maxFuel * (IsAir(w) ? 55 : 35)) return true;
  bool armed = false, hasAmmo = false;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    if (m.maxAmmo[s] == 0 || w.slots[s].kind == SLOTKIND_NONE) continue;
    armed = true;
    hasAmmo |= p.ammo[s] > 0;
  }
  return armed && !hasAmmo;
}

// The bar is well above that of NeedsRefill, so a party does not leave its site only to turn back
// soon after.
bool Campaign::Refilled(u16 party) const {
  const PartyRecord& p = GetPartyTable()[party];
  const ArmamentMode& m = TypeOf(party).modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
  return p.strength >= 7 && (m.maxFuel == 0 || p.fuel * 100 >= m.maxFuel * 90);
}

// Finds the nearest supply truck within 8 cells that stands on the map by itself and still has
// stock.
bool Campaign::TruckNear(u16 party, POINT& at) const {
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

// The main gun is the slot with the highest ground attack, the first one on a tie. Unlike
// NeedsRefill this is true while lesser weapons still have rounds, so such a party can be supplied
// early.
bool Campaign::MainGunEmpty(u16 party) const {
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

bool Campaign::FollowFront(u16 truck, POINT& at) const {
  const POINT o = ObjectiveCell();
  if (objective_ == NO_INDEX) return false;
  int best = 1 << 30;
  for (u16 q = First(); q < Last(); ++q) {
    if (q == truck || !IsLive(q) || !IsFighter(q) || TypeOf(q).category == CATEGORY_SUPPLY_TRUCK || defenders_.count(q)) continue;
    const PartyRecord& r = GetPartyTable()[q];
    // An empty or worn party counts 20 cells nearer: at 22 cells it scores 2 and draws the truck
    // before a fit one at 5.
    const int score = Dist(r.x, r.y, o.x, o.y) - (MainGunEmpty(q) || NeedsRefill(q) ? 20 : 0);
    if (score < best) {
      best = score;
      at = POINT{r.x, r.y};
    }
  }
  return best < (1 << 30);
}

// As HomeOf, but limited to sites with a hangar; GoalOf asks for it when strength has fallen to 3
// or less.
bool Campaign::RepairHome(u16 party, POINT& at) const {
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

// Finds the nearest site of its own that the party can use. When there is none, at is left
// untouched.
bool Campaign::HomeOf(u16 party, POINT& at) const {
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

// Works down a list of cases, and the first that fits returns, so their order is their priority.
// It is more than a query: it claims sites in claimed_ and sets flags such as embark_ and bySea_
// for the move that follows, so a second call for the same party can give another answer.
POINT Campaign::GoalOf(u16 party, bool& stay, bool& home) {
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
    // pickup_ is read both ways: a party waiting to be carried finds its carrier in it, and a
    // carrier finds the party it is to fetch.
    if (pickup_.count(party)) {
      const PartyRecord& c = GetPartyTable()[pickup_[party]];
      embark_ = true;
      return POINT{c.x, c.y};
    }
    stay = true;
    return at;
  }
  if (plan_->carryCapturers && RideGoal(party, at)) return at;
  if (FlightGoal(party, at, stay, home) || AirliftGoal(party, at)) return at;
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
      // The ship sails when nobody is still on the way to it, when it is full, or when it has
      // already left port.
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
  // Refilling goes in steps: a truck close by for parties above strength 3, a hangar for weaker
  // ones, then the nearest usable site for either. This stands before the defenders' case, so even
  // a guard leaves its site when it has to refill.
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
      // The first such enemy in the list is taken, not the nearest, and it must be within 4 cells
      // and in the ship's own domain.
      if (Dist(p.x, p.y, r.x, r.y) < 5 && TypeOf(e).domain == w.domain) return POINT{r.x, r.y};
    }
    bySea_ = true;
    return obj;
  }
  if (Captures(w) && w.domain == DOMAIN_GROUND) {
    // The objective with the others, and on the way one for each site near the party or little
    // off its road.
    int best = objective ? Dist(p.x, p.y, obj.x, obj.y) : 1000;
    // The objective is the first choice only in an advance or when it stands open; a site with a
    // better score can still replace it below.
    u16 pick = advancing_ || (plan_->grabUnguarded && Unguarded()) ? objective_ : NO_INDEX;
    for (u16 s : SitesToTake()) {
      const SiteRecord& r = GetSiteTable()[s];
      // Without an objective, capitals and victory sites count 8 cells nearer and may draw several
      // capturers, since the claim on them is ignored.
      const bool goal = !objective && (r.type == SITETYPE_CAPITAL || r.victoryMark);
      if (s == objective_ || (claimed_.count(s) && !goal)) continue;
      const int d = Dist(p.x, p.y, r.x, r.y);
      // A site more than 6 cells off may lengthen the road by 4 at most. With the objective 20
      // away, a site at 9 that lies 14 from it passes (23), one that lies 16 from it does not
      // (25).
      if (objective && d > 6 && d + Dist(r.x, r.y, obj.x, obj.y) > Dist(p.x, p.y, obj.x, obj.y) + 4) continue;
      const int score = d - (goal ? 8 : 0);
      if (score < best) {
        best = score;
        pick = s;
      }
    }
    if (pick != NO_INDEX) {
      // The claim sends the next capturer to look for another site.
      claimed_.insert(pick);
      return POINT{GetSiteTable()[pick].x, GetSiteTable()[pick].y};
    }
    // Not advancing and with no site worth the detour, the capturer waits with the others at the
    // stage.
    if (objective) return stage_;
  }
  if (Bombs(w)) {
    // Over the objective while its bombs last and its fuel brings it back; else home.
    if (objective && FindBombSlot(party) != NO_INDEX) {
      POINT back{};
      // Here home is a distance and hides the parameter of that name within this block. With no
      // site to return to it becomes 99, which asks for a very large reserve of fuel.
      const int there = Dist(p.x, p.y, obj.x, obj.y), home = HomeOf(party, back) ? Dist(obj.x, obj.y, back.x, back.y) : 99;
      // Fuel must cover the way there, the way back and 6 to spare: 10 out and 12 home need 28.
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
    // An enemy within 3 cells of the objective counts 3 nearer, so one 7 cells away scores 4 and
    // still falls under the limit of 5.
    const int d = Dist(p.x, p.y, r.x, r.y) - (objective && Dist(r.x, r.y, obj.x, obj.y) <= 3 ? 3 : 0);
    // In an advance a surface party lets go of enemies at the plan's chase distance or beyond, so
    // the force is not drawn apart, except for those near its own capital.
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
  // For ground parties with no objective they can reach by land: the nearest nation-held site,
  // where a capital or victory site counts 12 cells nearer.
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

}  // namespace campaign

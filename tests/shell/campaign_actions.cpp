// The campaign person's attacks, moves, bombings and captures, and its end of each phase.
#include "campaign_person.h"

namespace campaign {

// Plays a side's turn by pressing command buttons and clicking map cells, then reading the action
// state back to see what each click did. Act gets a goal for a party, selects the party, and
// either attacks from where it stands or hands over to WalkTo, which walks and then tries the
// actions open at the new cell. The goal flags such as embark_ and keepOff_ carry details from the
// choice of goal to the walk, so they hold for one party at a time. Favourable weighs a battle's
// forecast against the plan, and PlayEndPhase visits the side's own sites to produce.
bool Campaign::Attack(const char* doing) {
  if (Button(CMDBTN_ATTACK) == 0 || !Press(CMDBTN_ATTACK, doing)) return false;
  // What holds the objective first.
  const POINT o = ObjectiveCell();
  // An objective off the map falls back to cell 0, which keeps the index valid and merely changes
  // which cell is tried first.
  const int first = IsOnMap(o.x, o.y) ? o.y * MAP_SIZE + o.x : 0;
  // Step 0 tries the objective and steps 1 to MAP_CELLS try cells 0 to MAP_CELLS - 1, hence the
  // inclusive bound; the objective is skipped when its own turn comes round.
  for (int k = 0; k <= MAP_CELLS && !HasFailure(); ++k) {
    const int i = k == 0 ? first : k - 1;
    if (k > 0 && i == first) continue;
    const int x = i % MAP_SIZE, y = i / MAP_SIZE;
    const u16 target = GetMapCell(x, y)->party;
    if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) || !IsLive(target)) continue;
    if (Friendly(GetPartyNation(target))) continue;
    if (!ClickMap(x, y, "attacking")) return false;
    // Leaving attack mode is the sign that the click was taken as an attack. While the mode stays,
    // the next candidate is tried.
    if (A().actionMode != ACTION_MODE_ATTACK) {
      ++ledger_.attacks;
      strikes_ += IsObjectiveCell(x, y);
      return true;
    }
  }
  // Nothing was attacked, so attack mode is cancelled before the caller goes on to a walk or a
  // confirmation.
  Press(CMDBTN_CANCEL, "giving up the attack");
  return false;
}

// Uses the defender's place in the party table while it is live and on the map, and otherwise the
// coordinates kept in the forecast itself.
POINT Campaign::ForecastTarget(const BattleForecastRecord& f) {
  if (IsLive(f.defender) && IsPartyOnMap(GetPartyTable()[f.defender])) {
    return POINT{GetPartyTable()[f.defender].x, GetPartyTable()[f.defender].y};
  }
  return POINT{f.defenderResult.x, f.defenderResult.y};
}

bool Campaign::Favourable(const BattleForecastRecord& f) const {
  // Losses dealt are read from the attacker's result and losses taken from the defender's; both
  // are compared below with the attacker's present strength.
  const int dealt = f.attackerResult.forecastLosses, taken = f.defenderResult.forecastLosses;
  const int strength = f.attacker < PARTY_COUNT ? GetPartyTable()[f.attacker].strength : 0;
  const POINT target = ForecastTarget(f);
  const int x = target.x, y = target.y;
  const NationRecord& me = *GetNationRecord(person_);
  const u16 site = IsOnMap(x, y) ? GetMapCell(x, y)->site : NO_INDEX;
  // An enemy on one of the side's own sites, or within two cells of its capital, is fought for any
  // loss dealt, even at the cost of the attacker, unless the plan asks for terms.
  const bool intruder = (site < SITE_COUNT && Mine(GetSiteTable()[site].owner)) || Dist(x, y, me.capitalX, me.capitalY) <= 2;
  if (intruder && !plan_->intrudersOnTerms) return dealt > 0;
  // What holds the objective, or stands beside it, is worn down whenever the attacker survives.
  const POINT o = ObjectiveCell();
  if (Dist(x, y, o.x, o.y) <= 1 && !plan_->holderOnTerms) return dealt > 0 && taken < strength;
  // A richer side trades three for four.
  if (plan_->attrition) return dealt > 0 && dealt * 4 >= taken * 3 && taken < strength;
  // tradeTenths is the number of tenths lost per unit dealt: at 15, dealing 2 for 3 taken just
  // passes, as 2 * 15 >= 3 * 10.
  if (advancing_) return dealt > 0 && dealt * plan_->tradeTenths >= taken * 10 && taken < strength;
  return dealt > 0 && dealt >= taken && taken < strength;
}

// Picks the reachable cell that scores best for the goal, walks there, and then takes the first
// action that succeeds: boarding, taking a civilian, capturing, stowing, bombing, attacking. If
// none does, the walk itself is confirmed, so the party still ends at its new cell.
void Campaign::WalkTo(u16 party, POINT goal, bool home, bool fights) {
  const WeaponRecord& w = TypeOf(party);
  const bool bombing = Bombs(w) && !home && IsObjectiveCell(goal.x, goal.y);
  // Its own site takes it in beside others; only capturing parties step onto the objective,
  // and a bomber stops beside it.
  const bool bySea = bySea_, embark = embark_, toGoal = toGoal_, gathering = gathering_, keepOff = keepOff_;
  // A helicopter flying capturers in keeps fuel in hand.
  const int fuel = Airlifting() && FliesCapturers(w) ? GetPartyTable()[party].fuel : 1 << 30;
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
    // When the party's own cell has no way to the goal, the scores would say nothing about
    // progress, so the straight distance is used instead.
    if ((*way)[GetPartyTable()[party].y * MAP_SIZE + GetPartyTable()[party].x] < 0) way = nullptr;
  }
  // The first function scores a cell, lower being better, and 100000 puts cells without a way
  // behind the rest. The second says whether the party may stop there.
  const POINT to = BestReachableCell([&](int x, int y) {
                                       if (toGoal) {
                                         const int steps = seaGoal_[y * MAP_SIZE + x];
                                         return steps < 0 ? 100000 : steps;
                                       }
                                       // Near the goal this puts the waiting distance first: a
                                       // cell two off scores 0, one three off scores 1.
                                       if (waits && Dist(x, y, goal.x, goal.y) <= 3) return std::abs(Dist(x, y, goal.x, goal.y) - 2);
                                       if (way) {
                                         const int c = (*way)[y * MAP_SIZE + x];
                                         return c < 0 ? 100000 : c;
                                       }
                                       return bySea ? SeaScore(x, y) : Dist(x, y, goal.x, goal.y);
                                     },
                                     [&](int x, int y) {
                                       // This comes before the test for an empty cell, because a
                                       // site being entered or a transport being boarded may have
                                       // a party on its cell.
                                       if ((home || embark) && x == goal.x && y == goal.y) return true;
                                       if (gathering && Dist(x, y, goal.x, goal.y) <= 1) return false;
                                       if (keepOff && x == goal.x && y == goal.y) return false;
                                       // Two units of fuel are held back: with 10 left, a cell
                                       // costing 8 is accepted and one costing 9 is refused.
                                       if (GetMoveGrid()[y * MAP_SIZE + x].total + 2 > fuel) return false;
                                       if (aboard && !OnObjectiveLand(x, y) && Crossing()) return false;
                                       if (IsObjectiveCell(x, y) && !Captures(w)) return false;
                                       if (waits && Dist(x, y, goal.x, goal.y) <= 1) return false;
                                       if (ArtilleryValue(w) && Dist(x, y, goal.x, goal.y) < 2 && IsObjectiveCell(goal.x, goal.y)) {
                                         return false;
                                       }
                                       // Fighters advance together: with front_ at 8, cells closer
                                       // than 5 to the objective are refused unless the party
                                       // could strike the holder from there.
                                       if (inLine && Dist(x, y, goal.x, goal.y) < front_ - 3 && !Strikes(party, x, y)) return false;
                                       return GetMapCell(x, y)->party == NO_INDEX;
                                     });
  // A carried party that finds no way ashore stays aboard.
  if (aboard && to.x == A().startX && to.y == A().startY) return;
  if (!ClickMap(to.x, to.y, "walking")) return;
  if (A().moveState != MOVE_STATE_WALKED || A().selectedParty != party) return;  // met an enemy on the way
  if (aboard) ++ledger_.landings;
  // Boarding counts only when the walk ended on the transport's cell itself; stopping short leaves
  // the later actions open.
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
    // A civilian that could not be taken leaves its command pending, which would get in the way of
    // the buttons tried next.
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
  // Clicking the destination again settles a walk that no action has finished.
  if (A().moveState == MOVE_STATE_WALKED) ClickMap(A().destX, A().destY, "confirming");
}

// Succeeds only if the site is a candidate and the click brings the move state back to idle;
// otherwise the command is cancelled and the walked party can try something else.
bool Campaign::Bomb(POINT site) {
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

void Campaign::Act(u16 party) {
  bool stay = false, home = false;
  // Cleared before the goal is chosen, since AirliftGoal, for one, sets embark_ and does not reset
  // it; a leftover flag would steer the next party.
  bySea_ = embark_ = toGoal_ = gathering_ = keepOff_ = false;
  accommodate_ = NO_INDEX;
  const POINT goal = GoalOf(party, stay, home);
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = TypeOf(party);
  if (!Select(party)) return;
  const bool carried = p.transportMark != 0 || (p.status & PARTYST_ABOARD) || CarriesCivilians(w) || (Airlifting() && FliesCapturers(w));
  // A capturing party on the site it goes for captures before it fights; a bomber on its way
  // to the objective does not stop to fight.
  const bool capturing = Captures(w) && ((goal.x == p.x && goal.y == p.y) || Seizes(goal));
  const bool bombing = Bombs(w) && !home && IsObjectiveCell(goal.x, goal.y);
  const bool marching = Marching() && IsFighter(party);
  // The order matters: Attack runs only if none of the four conditions holds, and a successful
  // attack ends the turn without a walk. A party told to stay may still attack, but does not walk.
  if ((carried || capturing || bombing || marching || !Attack("attacking")) && !stay) WalkTo(party, goal, home, !carried);
  // A command can be nested in a walk, so several cancels may be needed; the limit of three keeps
  // a state that will not clear from looping forever.
  for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) {
    Press(CMDBTN_CANCEL, "cancelling");
  }
}

// Artillery counts as striking from two cells away and other parties from one, and only while an
// enemy stands on the objective.
bool Campaign::Strikes(u16 party, int x, int y) const {
  const POINT o = ObjectiveCell();
  return plan_->holderFirst && Holder() != NO_INDEX && Dist(x, y, o.x, o.y) <= (ArtilleryValue(TypeOf(party)) > 0 ? 2 : 1);
}

// Gives NO_INDEX for an objective that is off the map, empty, or held by a friendly party, so
// callers can take any other value as an enemy to be beaten.
u16 Campaign::Holder() const {
  const POINT o = ObjectiveCell();
  const u16 holder = IsOnMap(o.x, o.y) ? GetMapCell(o.x, o.y)->party : NO_INDEX;
  return IsLive(holder) && !Friendly(GetPartyNation(holder)) ? holder : NO_INDEX;
}

// Reads the reachable flag from the cell view, which is why Act asks only after selecting the
// party.
bool Campaign::Seizes(POINT goal) const {
  return plan_->holderFirst && IsObjectiveCell(goal.x, goal.y) && GetMapCell(goal.x, goal.y)->party == NO_INDEX &&
         (GetCellViewRecord(goal.x, goal.y)->flags & CELLVIEW_REACHABLE);
}

// Sites are visited in order of rank, lowest first, and equal ranks go by site index. Each visit
// is a click on the site's cell.
void Campaign::PlayEndPhase() {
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
      // An airport has passed the rank test above, so the last entry is this site. Rank 2 becomes
      // -998, ahead even of the strike airport's -1.
      sites.back().first -= 1000;  // its bombers first, the nearest airport's before the rest
    }
  }
  std::sort(sites.begin(), sites.end());
  for (const auto& [rank, s] : sites) {
    // Checked before each visit, because a purchase at one site can end the need or the means to
    // visit the next.
    if (HasFailure() || !GetToolWindow(WIN_VIEW) || strikeSaving_) return;
    // WantsRiders and WantsHelicopter judge by the site being visited, so type and place are set
    // before the click and the type is cleared after it.
    producing_ = GetSiteTable()[s].type;
    producingAt_ = POINT{GetSiteTable()[s].x, GetSiteTable()[s].y};
    UseForce(ForceNear(producingAt_));
    ClickMap(GetSiteTable()[s].x, GetSiteTable()[s].y, "visiting a site to produce");
    producing_ = NO_INDEX;
  }
}

}  // namespace campaign

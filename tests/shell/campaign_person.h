// The campaign person: a person of one nation who plays a scenario through the program's windows
// against the computer (campaign_play_test.cpp). Its parts are in the campaign_*.cpp files.
#pragma once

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

namespace campaign {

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

inline bool IsAir(const WeaponRecord& w) { return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR; }
inline bool Captures(const WeaponRecord& w) { return (w.abilities & ABILITY_CAPTURE) != 0; }
// Landing craft put their cargo ashore from a shoal.
inline bool Lands(const WeaponRecord& w) {
  return w.cargoCapacity > 0 && (w.category == CATEGORY_LANDING_SHIP || w.category == CATEGORY_ASSAULT_SHIP ||
                                 w.category == CATEGORY_HOVERCRAFT);
}
// Ground carriers and transport ships, which take civilians aboard.
constexpr u16 kTransportShip = 46;
inline bool ShipsCivilians(const WeaponRecord& w) { return w.domain == DOMAIN_SEA && w.cargoCapacity > 0 && w.category == kTransportShip; }
inline bool CarriesCivilians(const WeaponRecord& w) {
  return (w.domain == DOMAIN_GROUND && w.cargoCapacity > 0 && w.category == CATEGORY_PERSONNEL_CARRIER) || ShipsCivilians(w);
}
// Its best attack on ground parties with an artillery slot, which draws no fire back; 0 without.
inline int ArtilleryValue(const WeaponRecord& w) {
  int value = 0;
  for (const WeaponSlot& s : w.slots) {
    if ((s.kind == 2 || s.kind == 4) && s.range >= 2) value = std::max<int>(value, s.attack[DOMAIN_GROUND]);
  }
  return w.domain == DOMAIN_GROUND ? value : 0;
}
inline bool Bombs(const WeaponRecord& w) { return (w.abilities & ABILITY_BOMB_BUILDINGS) != 0 && w.domain <= DOMAIN_LOW_AIR; }
inline const WeaponRecord& TypeOf(u16 party) { return GetWeaponTable()[GetPartyTable()[party].weapon]; }

// What a unit type is worth in a fight: its best attack on ground parties and its defence.
inline int FightValue(const WeaponRecord& w) {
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
  void Survey();

  // Enemy parties on the map that the person's nation detects.
  std::vector<u16> SeenEnemies() const;

  // Sites the person does not hold and may capture: the enemies' and nobody's.
  std::vector<u16> SitesToTake() const;

  // A site the person's victory needs gone from the enemy side: an enemy capital or marked site
  // that stands on the map.
  bool NeededSite(u16 s) const;

  // The cells a capturing foot party reaches by land from the person's capital.
  std::vector<bool> LandFrom(int fromX, int fromY) const;
  void MapLand();
  bool OnLand(int x, int y) const { return IsOnMap(x, y) && !land_.empty() && land_[y * MAP_SIZE + x]; }

  // A needed site being captured: an own capturing party stands on it and its capture points run
  // for the person's side.
  bool InHand(u16 s) const;

  // The one site the forces go for together: kept while it is needed, else the needed site
  // nearest the person's capital, those it reaches by land first. A site whose capture is in hand
  // sends the forces on to the next one while its capturing party stays.
  void ChooseObjective();
  // The objective just given up, when the person took it: where the forces stand, and with the
  // plan a capital to garrison.
  void NoteTaken();
  bool TakenAt(POINT k) const;
  // Where the next objective is measured from: the capital, or with the plan the last one taken.
  POINT ObjectiveOrigin() const;

  // A cell within seven of the person's capital, where every party near it turns on an enemy.
  bool NearHome(int x, int y) const;
  // No enemy is seen on the objective or within four cells of it.
  bool Unguarded() const;
  // The first of the plan's objectives still needed and, while others are open, not in hand.
  u16 PlannedObjective(bool open) const;
  // The first site the plan takes on the way to the objective that stands and an enemy holds.
  u16 FirstTaken(u16 objective) const;
  // The own sites the plan holds, kept like the capital.
  void AddPlannedHolds(std::vector<std::pair<POINT, bool>>& keep) const;
  // A hold that serves an objective is kept while that objective is needed.
  bool Serving(const CampaignPlan::Hold& at) const;
  // The most parties a kept site calls: the plan's number for its holds.
  int MostDefenders(POINT k, int wanted) const;
  // The cost of the way by land from every cell to the goal for the party's type: the entry
  // costs of the cells on the cheapest way, roads and crossings as the moves count them; -1 where
  // no way leads. Kept for the turn.
  const std::vector<int>& WayTo(POINT goal, const WeaponRecord& w);

  // ---- Over the sea ----

  bool Crossing() const;
  bool OnObjectiveLand(int x, int y) const { return IsOnMap(x, y) && !objLand_.empty() && objLand_[y * MAP_SIZE + x]; }
  static bool SeaCell(int x, int y);
  // A shoal beside the objective's land, where landing craft put their cargo ashore.
  bool LandingShoal(int x, int y) const;
  // The steps by sea to the beaches where the person sees room to go ashore this turn.
  void FindFreeBeaches();
  // A landing shoal with a cell of the objective's land beside it that the person sees empty,
  // where a party can go ashore.
  bool BeachFree(int x, int y) const;
  // Steps over the sea from a set of cells to every sea cell; -1 where the sea does not reach.
  static std::vector<int> SeaSteps(const std::vector<int>& from);
  // For an objective across the sea: its land, and the steps by sea to the landing shoals nearest
  // it that the person's ports reach.
  void PlanLanding();
  // A ship's way to the beach: a landing shoal it reaches, the nearest the objective; else the
  // fewest steps by sea.
  int SeaScore(int x, int y) const;
  // The own port nearest the party that holds a landing craft with room, or false.
  bool EmbarkPort(u16 party, POINT& at);
  // The room left on the landing craft in each own port.
  void CountRoom();

  // ---- Capturing infantry carried to the front ----

  static bool RidesCapturers(const WeaponRecord& w);
  // Within this of the objective a carrier's infantry gets down and walks.
  static int DismountDistance() { return 6; }
  bool FarFromObjective(const PartyRecord& p) const;
  // Each capturing party far from the objective gets the nearest empty carrier within twelve
  // cells.
  void AssignRides();
  // A carrier's or a rider's way: a loaded carrier drives on to the objective; an empty one with
  // a rider drives beside it; a rider walks onto its carrier and boards. False for the rest.
  bool RideGoal(u16 party, POINT& at);
  // A capturing party aboard a carrier near enough the objective, which gets down.
  bool Dismounts(u16 party) const;

  // ---- Capturing infantry flown in (campaign_airlift.cpp) ----

  bool Airlifting() const { return !mainPlan_->airlift.sites.empty(); }
  static bool FliesCapturers(const WeaponRecord& w) {
    return w.domain == DOMAIN_LOW_AIR && w.cargoCapacity > 0 && w.category == CATEGORY_TROOP_HELI;
  }
  // The plan's site covered by no capturer flown in and no other helicopter, that the person
  // does not hold; {-1, -1} when none.
  POINT OpenAirliftSite(u16 helicopter) const;
  bool AirliftSiteOpen(POINT site, u16 helicopter) const;
  // A site on the cell that the person does not hold.
  bool Lacks(POINT site) const;
  // Each helicopter keeps its site while it is open, else takes the next one; each one waiting
  // at its base with room gets the nearest capturing parties.
  void AssignFlights();
  // Turns till the capture of its site ends, for a loaded helicopter or a capturer flown in.
  int TurnsToCapture(u16 party) const;
  // A loaded helicopter refuelled in its last stop before its site.
  bool ReadyToLaunch(u16 party) const;
  // From the plan's launch turn, once every open site has a loaded helicopter out of the base or
  // its capturers on the way, the one that needs the longest of those ready sets out first.
  bool Launches(u16 party) const;
  // Room in the city for one more stowed party, the helicopters flying there for fuel counted.
  bool StopHasRoom(const SiteRecord& r, u16 helicopter) const;
  // A helicopter's way: loaded to its site, with stops to refuel; empty back to its base.
  bool FlightGoal(u16 party, POINT& at, bool& stay, bool& home);
  // Towards the goal while the fuel lasts, else to the own city with room within reach nearest
  // it, else from the last stop as near as the fuel brings it; false when none of these.
  bool FlyTowards(u16 party, POINT goal, POINT& at, bool& home, bool last) const;
  // The first rider aboard a helicopter that has flown beside its site, or as near as it gets.
  bool GetsDown(u16 party) const;
  // A rider's way: to its helicopter at the base, or from its helicopter to its site.
  bool AirliftGoal(u16 party, POINT& at);
  // Every open site has flown-in riders beside it or on it, or none on the way to it.
  bool AllBeside() const;
  // Turns of capture left at a site with its strongest flown-in rider beside or on it (who), -1
  // with none there.
  int SiteTurns(POINT t, u16& who) const;
  // The free land cell beside a site nearest a party.
  POINT BesideSite(POINT t, u16 party) const;
  // A city near the base buys capturing infantry for the helicopters waiting there with room.
  bool WantsRiders(int ordered) const;
  // The base airport keeps the plan's number of helicopters.
  bool WantsHelicopter() const;
  void ReportAirlift() const;

  // ---- Landings by convoy ----

  // The own port with the fewest steps by sea to the beaches, where a plan with one landing port
  // builds its landing craft and boards its army.
  void ChooseLandingPort(const std::vector<int>& ports);
  bool IsLandingPort(int x, int y) const { return x == landingPort_.x && y == landingPort_.y; }
  bool LandingPortTakes(u16 party) const;
  // Whether the loaded landing craft in port sail this turn: with a convoy, when enough of them
  // are full or they have waited long enough; else each one when it is nearly full or has waited.
  void PlanConvoy();
  // An enemy ship seen near the way from the landing port to the objective.
  bool OnLane(u16 enemy) const;
  bool NearEnemyShip(int x, int y) const;
  bool LaneClear() const;
  // A warship's goal when it clears the convoy's way: the nearest enemy ship on it, else the
  // landing craft at sea nearest the objective, else the landing port, off its way in.
  POINT EscortGoal(u16 party);
  // A loaded landing craft at sea that has not moved for three turns.
  bool Stuck(u16 party);
  bool SailsNow(u16 party);

  // ---- Civilians to carry ----

  // The steps by sea to a goal cell, kept for the goal.
  void SeaGoal(POINT goal);

  // Each civilian waiting for its transport gets the nearest carrier with room.
  void AssignCarriers();
  // Pairs the party with the carrier with room nearest it, nearer than `within` (`alone`: one that
  // no other party is paired with first); the carrier's room goes down by one, and it keeps its
  // first party.
  void PairWithNearest(u16 party, std::map<u16, int>& room, int within, std::map<u16, u16>& pairs, bool alone);
  // The goal of a party carrying civilians: where its cargo must go.
  bool CargoGoal(u16 party, POINT& at) const;

  // Where the forces gather before they go for the objective together: the own site nearest it
  // that they reach by land. They go when most of them stand there or at the objective, and fall
  // back to gather again when too few are left.
  void Muster();
  // With the plan the line is that of the forces that reached the stage: those still coming up
  // from far behind do not hold back the ones in front.
  static void LineOfForcesAhead(std::vector<int>& distances, int stage);
  // ---- A second force ----

  // What a force keeps of its own between the turns while the other one acts.
  struct ForceState {
    u16 objective = NO_INDEX, lastObjective = NO_INDEX;
    POINT stage{};
    bool advancing = false, restage = false;
    int front = 0;
  };
  bool Splits() const { return !mainPlan_->second.objectives.empty(); }
  void SplitForces();
  // The force a party goes with: 1 for the second one's members, else 0; a bomber goes with the
  // force whose objective is nearer.
  int ForceOf(u16 party) const;
  ForceState InPlay() const { return ForceState{objective_, lastObjective_, stage_, advancing_, restage_, front_}; }
  // Puts the force's objective, stage and advance in play, and its plan's objectives.
  void UseForce(int f);
  POINT ObjectiveOf(int f) const;
  // The force whose objective is nearer the cell.
  int ForceNear(POINT at) const;
  // How far the cell lies from the objective of the force not in play.
  int NearOtherForce(POINT at) const;
  // The second force chooses its objective, is brought up to its numbers with the parties of the
  // army nearest that objective, and musters.
  void MusterSecondForce();
  void ReportSecondForce() const;

  // Where a supply truck that goes with the army drives: to the fighting party near the front
  // lowest on fuel, which it refills from beside it.
  bool SupplyGoal(POINT& at) const;

  // On a long march the fighting parties keep walking, and fight what meets them on the way
  // after their move rather than stopping for every enemy in reach.
  bool Marching() const { return plan_->marches && advancing_ && front_ > 8 && !Crossing(); }

  // How many fighting parties lead the advance: a quarter of them, but never more than a road's
  // width fits ahead of the line, or a large army crawls behind its own vanguard.
  std::size_t LeadingGroup(std::size_t fighters) const;

  // A ground party that fights, on the map.
  bool IsFighter(u16 party) const;
  POINT Target() const { return advancing_ ? ObjectiveCell() : stage_; }

  POINT ObjectiveCell() const;
  bool IsObjectiveCell(int x, int y) const;

  // ---- The action phase ----

  void PlayActionPhase() override;

  // The round of the action phase in which a party acts: where the plan says so the capturing
  // parties come after the others, who may have cleared their sites, and a bomber strike's escorts
  // after the bombers they keep beside.
  int ActingRound(u16 party) const;

  // A weak capturing party on the objective steps aside for a stronger one beside it, which steps
  // on and captures.
  void SwapCapturers();

  // The order the parties act in. While an enemy holds the objective, those near it strike it
  // first, artillery before the rest, and the capturing parties nearest it follow, the strongest
  // first, to step on the moment it falls; everybody else after them. An objective standing empty
  // gets its capturing parties first.
  std::vector<u16> ActingOrder() const;

  // A party aboard a landing craft on a landing shoal, which may go ashore.
  bool GoesAshore(u16 party) const;

  u16 First() const { return static_cast<u16>((person_ - 1) * PARTIES_PER_NATION); }
  u16 Last() const { return static_cast<u16>(person_ * PARTIES_PER_NATION); }

  bool NeedsRefill(u16 party) const;

  bool Refilled(u16 party) const;

  // An own supply truck with stock left within eight cells, beside which the party refills at the
  // start of its next turn; false without one.
  bool TruckNear(u16 party, POINT& at) const;

  // The forces advance and their leading quarter is within twelve cells of the objective.
  bool Closing() const { return advancing_ && objective_ != NO_INDEX && front_ <= 12; }
  // Its strongest weapon against ground parties has run dry.
  bool MainGunEmpty(u16 party) const;
  // A supply truck keeps with the fighting party nearest the objective that has run dry, else
  // with the one nearest the objective; false when there is none.
  bool FollowFront(u16 truck, POINT& at) const;

  // The nearest own site with a hangar, where the party is brought up to strength, or none.
  bool RepairHome(u16 party, POINT& at) const;

  // The nearest own site that takes the party, or none.
  bool HomeOf(u16 party, POINT& at) const;

  // Where the party goes this turn; stay is true when it holds its place.
  POINT GoalOf(u16 party, bool& stay, bool& home);

  // An attack on a marked enemy whose forecast favours the person; true when one was carried out.
  bool Attack(const char* doing);

  // The cell the forecast's attack goes for: the defender's. The forecast the dialog shows carries
  // no cells.
  static POINT ForecastTarget(const BattleForecastRecord& f);
  // The forecast favours the attack: it takes more than it loses and is not ruinous; an enemy on
  // the person's site or at its capital is fought whenever it can be hurt.
  bool Favourable(const BattleForecastRecord& f) const;

  void WalkTo(u16 party, POINT goal, bool home, bool fights);

  // Bombs the site on the cell when the destroy command marks it; true when it was bombed.
  bool Bomb(POINT site);

  void Act(u16 party);

  // From the cell the party strikes an enemy that holds the objective: beside it, or for
  // artillery two cells off; the line of the advance does not hold it back there.
  bool Strikes(u16 party, int x, int y) const;
  // The enemy party standing on the objective, or NO_INDEX.
  u16 Holder() const;

  // The selected capturing party goes for the objective and can step onto it now: it walks there
  // before it fights.
  bool Seizes(POINT goal) const;

  // ---- The production phase ----

  void PlayEndPhase() override;

  // The plan's order of spending: the sites nearest the objective first.
  int NearObjectiveRank(const SiteRecord& r) const;
  // With the plan, the funds are kept for a bomber wanted here that they do not yet pay for.
  bool SavesForBomber(HWND dialog, long funds) const;
  // An airport within a bomber's round trip of the objective builds a few bombers first.
  bool WantsBomber() const;

  // The plan wants more supply trucks than there are and are ordered.
  bool WantTruck() const;

  int CountOwn(bool capturers) const;

  // The row to order next, or -1: capturing infantry while there are fewer than one for two
  // fighting parties, else the strongest unit within a third of the funds.
  int ChooseRow(HWND dialog, long funds, int ordered);

  void Produce(HWND dialog);

  // ---- The answers ----

  void AnswerDialog(HWND dialog) override;

  // ---- The game ----

  // A line a turn of the person: its sites and parties against the enemies'.
  void Progress() const;

  void Report(const std::string& id, const std::string& end);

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
  std::map<u16, u16> flight_;      // capturing party to its helicopter and helicopter to its first
  std::map<u16, POINT> flownTo_;   // helicopter to its site, and capturer flown in to its site
  int orderedHelicopters_ = 0;
  std::map<u16, POINT> stopOf_;    // helicopter to the city it flies to for fuel
  int airliftWants_ = 0;           // room on the helicopters at the base that no capturer comes for
  std::set<u16> launched_;         // loaded helicopters that set out from their last stop
  bool keepOff_ = false;           // the acting helicopter ends beside its goal, within its fuel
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

}  // namespace campaign

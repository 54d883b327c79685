// What a person who has read a scenario's briefing and looked at its map plans for it, beside the
// way the campaign person plays every scenario. A scenario with no plan of its own plays by the
// defaults. Each plan lives in a file of its own and registers itself by the scenario's number.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

struct CampaignPlan {
  // Sites the victory needs, gone for in this order while they are needed, before the rest.
  std::vector<POINT> objectives;
  // How far a fighting party turns aside for an enemy it sees while the forces advance.
  int chase = 5;
  // While advancing, an attack is taken when its forecast losses are at most this many tenths of
  // what it deals (10: it must deal at least as much as it takes).
  int tradeTenths = 10;
  // Artillery is bought against whatever holds the objective, not only a headquarters.
  bool artilleryOnAnyHolder = false;
  // Once advancing, the forces go on to the next objective without gathering again.
  bool pressOn = false;
  // Capturing parties go for an objective no enemy is seen near even while the forces gather.
  bool grabUnguarded = false;
  // A party out of ammunition or short of fuel refills beside a supply truck near it, not at home;
  // close to the objective, so does one whose main weapon has run dry.
  bool truckRefills = false;
  // Supply trucks bought once the forces close on the objective; they keep with the leading party,
  // or with one that has run dry.
  int trucks = 0;
  // A party worn down to three or less goes to a site with a hangar, where it is brought up to
  // strength, not merely to the nearest site.
  bool repairInHangars = false;
  // The front is the leading quarter of the fighting parties fit to fight, not of them all.
  bool frontOfFit = false;
  // The next objective is the needed site nearest the one the forces took last, where they stand,
  // rather than the one nearest the capital.
  bool onwardFromLastTaken = false;
  // An enemy capital the person took keeps a garrison, as its own capital does.
  bool garrisonTakenCapitals = false;
  // The line of an advance is that of the forces that reached the stage, not of all of them.
  bool lineOfForcesAhead = false;
  // Personnel carriers take the capturing infantry to the front while the objective is far.
  bool carryCapturers = false;
  // The capturing parties act after the others, so that one steps onto a site the others cleared.
  bool capturersLast = false;
  // The person's funds outlast the enemy's: an attack that loses a little more than it deals is
  // still made.
  bool attrition = false;
  // While an enemy holds the objective, the parties near it strike it first, artillery first, and
  // the line of the advance gives way beside it; the capturing parties follow, the strongest first,
  // and step onto it the moment it falls; once a capture is in hand the forces go on to the next
  // objective; the front is that of at most ten leading parties.
  bool holderFirst = false;
  // Far goals by land are walked the cheapest way round a sea or a range, not the straight line
  // into its shore, where an army on the crow's line stalls.
  bool walksTheWay = false;
  // Far from the objective the army marches: its fighting parties walk first and fight what is
  // on their way after the move, and chase no enemy more than two cells off.
  bool marches = false;
  // While an enemy party holds the objective, capturing parties wait two cells off it.
  bool capturersWait = false;
  // Artillery the army takes along from the start: a party on a capital stands a strike of
  // armour at a tenth of its strength, and only many strikes in one turn break it.
  int artillery = 0;
  // Supply trucks that drive with the army and refill its fighting parties at the front.
  int supplyTrucks = 0;
  // For an objective across the sea.
  int landers = 3;              // landing craft the ports keep
  bool oneLandingPort = false;  // built and boarded only at the own port nearest the beaches,
                                // which is guarded, and where a loaded craft finding no way
                                // ashore comes back
  int convoy = 1;               // loaded landing craft that sail together
  int convoyWait = 2;           // turns the loaded craft wait in port for the rest
  bool gatherAtPort = false;    // ground parties without room wait by the landing port
  bool clearLane = false;       // the convoy waits while enemy ships are seen on its way, and the
                                // warships go for them, then sail with it
  // What holds the objective or stands beside it is fought on the same terms as any other enemy,
  // not whenever the attacker survives: a party on a capital answers an attack many times over.
  bool holderOnTerms = false;
  // So is an enemy on one of the person's sites or by its capital, not whenever it can be hurt.
  bool intrudersOnTerms = false;
  // A stronger capturing party beside the objective takes the place of a weak one capturing it.
  bool swapsCapturers = false;
  // Sites the victory does not need that the forces take on the way, while an enemy holds them,
  // before the objective named beside each: an airport within a bomber's reach of a capital.
  struct OnTheWay {
    POINT at, before;
  };
  std::vector<OnTheWay> takeFirst{};
  // Own sites kept garrisoned like the capital, each calling at most so many parties however
  // many enemies come near; the capital's number caps its own garrison. A site held for an
  // objective's sake is kept only while that objective is needed.
  struct Hold {
    int x, y, most;
    POINT serves{-1, -1};
  };
  std::vector<Hold> holds{};
  // The fighting parties massed that go, whatever their share of the army; 0: the share decides.
  int advanceWith = 0;
  // An airport that wants a bomber may spend the whole funds on one; while they do not yet pay
  // for it, the phase buys nothing more, so that they save up.
  bool savesForBombers = false;
  // The producing sites nearest the objective spend first.
  bool buyNearObjective = false;
  // A second force with objectives of its own, gone for in this order beside the army's: so many
  // fighting and capturing parties, those nearest its objective. It gathers, advances and takes
  // sites on the way as the army does; bombers go with the force whose objective is nearer. None
  // while it has no objectives. It sets out in its turn: till then its parties are the army's.
  struct Force {
    std::vector<POINT> objectives;
    int fighters = 0, capturers = 0;
    int fromTurn = 0;
    // Its parties are not called home to defend a site: others hold what it took.
    bool keepsOn = false;
  };
  Force second{};
  // Troop-transport helicopters fly capturing infantry to these sites, each to the first one that
  // the person does not hold and no other helicopter or capturer flown in goes for. They fill up
  // at the base airport from their turn on (the cities near it buy the riders), refuel in own
  // cities on the way and wait loaded in the last such stop; from the launch turn, once every
  // open site has its helicopter out, they set out the longest way first, so that the captures
  // end together. The riders get down beside the site, or as near as the fuel brings them. So
  // many helicopters are kept, bought at the base.
  struct Airlift {
    std::vector<POINT> sites;
    POINT base{-1, -1};
    int fromTurn = 0, launch = 0, helicopters = 0;
    bool together = false;  // riders wait beside their site till every open site has its riders beside
    bool garrison = false;  // riders stay on the site they took
  };
  Airlift airlift{};
};

// The plan of a scenario ("2-1"), or the defaults.
const CampaignPlan& PlanFor(const std::string& scenario);

// A plan file registers its scenario's plan with one of these at namespace scope.
struct CampaignPlanEntry {
  CampaignPlanEntry(const char* scenario, CampaignPlan plan);
};

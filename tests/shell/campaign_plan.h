// What a scenario's own plan changes in the campaign person's play: a person who has read the
// briefing and looked at the map plays some maps with a plan of their own.
#pragma once

#include <string>

struct CampaignPlan {
  // The next objective is the needed site nearest the one the forces took last, where they stand,
  // rather than the one nearest the capital.
  bool onwardFromLastTaken = false;
  // An enemy capital the person took keeps a garrison, as its own capital does.
  bool garrisonTakenCapitals = false;
  // The line of an advance is that of the forces that reached the stage, not of all of them.
  bool lineOfForcesAhead = false;
  // Once the forces advance they go on from objective to objective without gathering again.
  bool keepAdvancing = false;
  // Artillery is brought against whatever holds the objective, not only a headquarters.
  bool artilleryAgainstAnyHolder = false;
  // Personnel carriers take the capturing infantry to the front while the objective is far.
  bool carryCapturers = false;
  // The capturing parties act after the others, so that one steps onto a site the others cleared.
  bool capturersLast = false;
  // The person's funds outlast the enemy's: an attack that loses a little more than it deals is
  // still made.
  bool attrition = false;
};

// The plan for a scenario; the default plan for one without.
CampaignPlan CampaignPlanFor(const std::string& scenario);

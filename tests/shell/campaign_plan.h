// A person's plan for one scenario: what it changes in the way the campaign person plays there.
// A scenario without a plan of its own gets the default, the person's everyday play.
#pragma once

#include <string>

struct CampaignPlan {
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
  // Artillery kept whatever holds the objective (a headquarters on it always calls for some).
  int artillery = 0;
};

// The plan for a scenario identifier ("QTV2002_7-1").
CampaignPlan PlanFor(const std::string& scenario);

CampaignPlan PlanNorthIsland();  // QTV2002_7-1

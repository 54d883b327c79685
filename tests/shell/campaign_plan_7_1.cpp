// QTV2002_7-1: the north island's capital 氷嶺島都 (32,4), the one marked site, lies two days'
// sail from the north port 翠海北港 (15,6), on a small island its owner crowds with parties. A
// landing of three or four at a time dies on the beach. So the port builds a fleet of landing
// ships, the army with its rocket and gun artillery gathers there and boards, and the fleet sails
// together, so that a whole landing force comes ashore beside the capital in one turn.
#include "campaign_plan.h"

CampaignPlan PlanNorthIsland() {
  CampaignPlan plan;
  plan.landers = 5;
  plan.oneLandingPort = true;
  plan.convoy = 4;
  plan.convoyWait = 4;
  plan.gatherAtPort = true;
  plan.clearLane = true;
  plan.artillery = 6;
  return plan;
}

/*
 * Picks a plan by exact, case-sensitive scenario name; unmatched names get the defaults.
 */
#include "campaign_plan.h"

CampaignPlan PlanFor(const std::string& scenario) {
  if (scenario == "QTV2002_7-1") return PlanNorthIsland();
  return CampaignPlan{};
}

#include "campaign_plan.h"

#include <map>

namespace {

std::map<std::string, CampaignPlan>& Plans() {
  static std::map<std::string, CampaignPlan> plans;
  return plans;
}

}  // namespace

CampaignPlanEntry::CampaignPlanEntry(const char* scenario, CampaignPlan plan) { Plans()[scenario] = std::move(plan); }

const CampaignPlan& PlanFor(const std::string& scenario) {
  static const CampaignPlan defaults;
  const auto found = Plans().find(scenario);
  return found == Plans().end() ? defaults : found->second;
}

// 国境の川: the enemy capital 灰原城 lies across the river on the road east of 青柳市, 36 cells
// off. The forces push on along the road and take even trades on the way rather than chase every
// party in the hills; worn parties mend in a hangar, not in a village; artillery comes against
// whatever sits on the capital, and supply trucks follow the tanks for the last cells, where a
// tank whose gun ran dry would otherwise fight on with its machine gun.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("1-1", CampaignPlan{
                                         .objectives = {POINT{50, 32}},
                                         .chase = 2,
                                         .tradeTenths = 12,
                                         .artilleryOnAnyHolder = true,
                                         .truckRefills = true,
                                         .trucks = 4,
                                         .repairInHangars = true,
                                         .frontOfFit = true,
                                     });

}  // namespace

// 砂漠の油田: every marked oil field must be held, the own two as well. The centre and the south
// field first, then the enemy's east and north-east fields, as the briefing orders; a field no
// enemy is seen near is taken even while the forces gather.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("2-1", CampaignPlan{
                                         .objectives = {POINT{30, 42}, POINT{31, 20}, POINT{46, 30}, POINT{56, 20}},
                                         .grabUnguarded = true,
                                     });

}  // namespace

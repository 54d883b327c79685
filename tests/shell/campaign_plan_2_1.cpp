// 砂漠の油田: every marked oil field must be held, the own two as well. The south field first, the
// nearest and empty at the start; then the enemy's east field and its north-east one, taking the
// centre field on the way; the forces press on from one to the next, with the same way of fighting
// as in 1-1. The army is held at the south field by the enemy's, so three helicopters from the
// home airport fly two capturing parties each to the enemy's fields and the centre one, behind
// the enemy's army, the north-east field first, the longest way.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("2-1", CampaignPlan{
                                         .objectives = {POINT{30, 42}, POINT{46, 30}, POINT{56, 20}, POINT{31, 20}},
                                         .chase = 2,
                                         .tradeTenths = 12,
                                         .artilleryOnAnyHolder = true,
                                         .pressOn = true,
                                         .grabUnguarded = true,
                                         .truckRefills = true,
                                         .trucks = 4,
                                         .repairInHangars = true,
                                         .frontOfFit = true,
                                         .airlift = {.sites = {POINT{56, 20}, POINT{46, 30}, POINT{31, 20}},
                                                     .base = POINT{14, 48},
                                                     .fromTurn = 2,
                                                     .helicopters = 3,
                                                     .together = true,
                                                     .garrison = true},
                                     });

}  // namespace

// 山岳回廊 as 金嶺同盟 (QTV2002_5-1): the capital lies in a valley between two ranges, and the one
// road east runs through the fortress 東の関 (45,38). 黒鉄山城 (56,28) stands behind the eastern
// range, eight cells from the enemy airport 山城空港 (52,36), while the league's own airports
// lie beyond a bomber's round trip of it. So the army takes that airport first, whose bombers
// ruin 黒鉄山城, then walks the way round the snow range north to 氷嶺南鎮 (31,4) with its
// artillery and trucks. The capital, 峠の旧市街 (31,20), 東の関 and the airport keep garrisons.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("5-1", CampaignPlan{
                                         .objectives = {{56, 28}, {31, 4}},
                                         .artilleryOnAnyHolder = true,
                                         .walksTheWay = true,
                                         .artillery = 6,
                                         .supplyTrucks = 2,
                                         .takeFirst = {{52, 36}},
                                         .holds = {{31, 30, 20}, {31, 20, 6}, {45, 38, 6}, {52, 36, 8}},
                                         .advanceWith = 12,
                                         .savesForBombers = true,
                                         .buyNearObjective = true,
                                     });

}  // namespace

// 山岳回廊 as 金嶺同盟 (QTV2002_5-1): the capital lies in a valley between two ranges, and the two
// enemy capitals lie at its opposite ends, too far apart for one army in the time. 黒鉄山城 (56,28)
// stands behind the eastern range, past the fortress 東の関 (45,38), eight cells from the enemy
// airport 山城空港 (52,36), while the league's own airports lie beyond a bomber's round trip of it:
// so the army takes that airport on the way, and its bombers ruin the capital. Meanwhile a second
// force goes up the valley past 峠の旧市街 (31,20) and 鷲ノ巣 (28,12), taking them first where an
// enemy holds them, and strikes what holds 氷嶺南鎮 (31,4). The capital and 峠の旧市街 keep
// garrisons, and 東の関 and the airport small ones while 黒鉄山城 stands; once it is ruined, they
// go north.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("5-1", CampaignPlan{
                                         .objectives = {{56, 28}, {31, 4}},
                                         .artilleryOnAnyHolder = true,
                                         .holderFirst = true,
                                         .walksTheWay = true,
                                         .marches = true,
                                         .artillery = 6,
                                         .supplyTrucks = 2,
                                         .takeFirst = {{{52, 36}, {56, 28}}, {{31, 20}, {31, 4}}, {{28, 12}, {31, 4}}},
                                         .holds = {{31, 30, 12}, {31, 20, 6}, {45, 38, 4, {56, 28}}, {52, 36, 4, {56, 28}}},
                                         .advanceWith = 6,
                                         .savesForBombers = true,
                                         .buyNearObjective = true,
                                         .second = {.objectives = {{31, 4}}, .fighters = 16, .capturers = 5},
                                     });

}  // namespace

// QTV2002_7-1: the north island's capital 氷嶺島都 (32,4), the one marked site, lies three days'
// sail from the north port 翠海北港 (15,6), on a small island its owner crowds with infantry. A
// landing of three or four at a time dies on the beach. So the port builds a fleet of landing
// ships and is guarded like the capital, the army with its rocket artillery gathers there and
// boards, the warships go for the enemy ships seen on the way, and the loaded ships sail together
// to the beaches where there is room to go ashore; a ship that finds none comes back for the next.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("7-1", CampaignPlan{
                                         .objectives = {},
                                         .artillery = 6,
                                         .landers = 5,
                                         .oneLandingPort = true,
                                         .convoy = 4,
                                         .convoyWait = 4,
                                         .gatherAtPort = true,
                                         .clearLane = true,
                                     });

}  // namespace

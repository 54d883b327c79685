// Four nations round an inland sea (QTV2002_4-1) as 蒼原連邦: the army goes for one enemy capital
// on the north shore, then the long way round the sea's eastern shore to the other, where a party
// standing on the capital has to be broken before capturing parties can step on.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("4-1", CampaignPlan{
                                         .objectives = {},
                                         .holderFirst = true,
                                         .walksTheWay = true,
                                         .marches = true,
                                         .capturersWait = true,
                                         .artillery = 12,
                                         .supplyTrucks = 4,
                                     });

}  // namespace

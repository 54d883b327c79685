// 環海戦争 (QTV2002_8-1) as 蒼原連邦: four enemy capitals lie round the ring of land, 金嶺同盟's to
// the south first, then 紅砂首長国's, 灰原公国's and 黒鉄帝国's. The forces go round the ring from
// one capital to the next, and each capital taken keeps a garrison against its old owner. The
// march from one to the next is long, so the forces go straight on from one to the next, those in
// front keep their own line, and the new ones from the capital follow on. The computer keeps a
// fresh party on each capital, which artillery wears down without answer, and the capturing
// infantry steps on when the others have cleared it. Infantry crosses the southern desert a cell or
// two a turn, so personnel carriers take it to the front. 紅砂首長国 holds the way with as many
// parties as the person and far smaller funds, so the person accepts a fight that costs it a
// little more, but it strikes a party on a capital, which answers many times over, and one that
// broke into its own land on the same terms as any other.
#include "campaign_plan.h"

namespace {

const CampaignPlanEntry kPlan("8-1", CampaignPlan{
                                         .objectives = {},
                                         .artilleryOnAnyHolder = true,
                                         .pressOn = true,
                                         .onwardFromLastTaken = true,
                                         .garrisonTakenCapitals = true,
                                         .lineOfForcesAhead = true,
                                         .carryCapturers = true,
                                         .capturersLast = true,
                                         .attrition = true,
                                         .holderOnTerms = true,
                                         .intrudersOnTerms = true,
                                     });

}  // namespace

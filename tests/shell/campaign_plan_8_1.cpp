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
// broke into its own land on the same terms as any other. A capital falls in fewer turns to a
// stronger capturing party, so one beside it takes the place of a weak one.
#include "campaign_plan_8_1.h"

#include "campaign_plan.h"
#include "model/capture.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"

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
                                         .swapsCapturers = true,
                                     });

}  // namespace

bool CapturerSwap(u16 nation, POINT objective, u16& off, u16& on) {
  if (!IsOnMap(objective.x, objective.y)) return false;
  const MapCell& cell = *GetMapCell(objective.x, objective.y);
  const auto capturer = [&](u16 q) {
    const PartyRecord& r = GetPartyTable()[q];
    return r.weapon < WEAPON_COUNT && GetPartyNation(q) == nation && r.x < MAP_SIZE &&
           (GetWeaponTable()[r.weapon].abilities & ABILITY_CAPTURE) && GetWeaponTable()[r.weapon].domain == DOMAIN_GROUND &&
           !(r.status & (PARTYST_ACTED | PARTYST_ABOARD | PARTYST_STOWED | PARTYST_UNDEPLOYED | PARTYST_BROKEN));
  };
  off = cell.party;
  if (off >= PARTY_COUNT || cell.site >= SITE_COUNT || !capturer(off)) return false;
  const SiteRecord& site = GetSiteTable()[cell.site];
  const PartyRecord& weak = GetPartyTable()[off];
  if (site.capturingNation != nation || site.capturePoints <= weak.strength) return false;
  on = NO_INDEX;
  int best = weak.strength + 2;
  for (u16 q = static_cast<u16>((nation - 1) * PARTIES_PER_NATION); q < nation * PARTIES_PER_NATION; ++q) {
    const PartyRecord& r = GetPartyTable()[q];
    if (q == off || !capturer(q) || GetHexDistance(r.x, r.y, static_cast<u16>(objective.x), static_cast<u16>(objective.y)) > 2) continue;
    if (r.strength > best) {
      best = r.strength;
      on = q;
    }
  }
  return on != NO_INDEX;
}

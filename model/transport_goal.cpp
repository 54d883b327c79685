/*
 * Delivers marked cargo when the selected carrier's action ends on its destination. The arrival
 * check walks two levels of cargo over copied lists and hands each party to the order check, which
 * clears the record and then unloads it from its carrier. The sum goes to the carrier's nation.
 */
#include "model/transport_goal.h"

#include <algorithm>

#include "model/action_state.h"
#include "model/capture.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/tables.h"

namespace {

bool IsParty(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

// The cargo entries of a party, copied: delivering changes the list.
void CopyCargo(const PartyRecord& p, u16 (&out)[CARGO_COUNT]) {
  for (int i = 0; i < CARGO_COUNT; ++i) out[i] = p.cargo[i];
}

bool CarriesAnyone(const PartyRecord& p) {
  u16 cargo[CARGO_COUNT];
  CopyCargo(p, cargo);
  return std::any_of(cargo, cargo + CARGO_COUNT, IsParty);
}

}  // namespace

int CheckTransportArrival() {
  const u16 carrier = GetActionState()->selectedParty;
  if (!IsParty(carrier)) return 0;
  NationRecord& nation = *GetNationRecord(GetPartyNation(carrier));
  if (!(nation.victory & VICTORY_TRANSPORT)) return 0;
  int delivered = 0;
  u16 aboard[CARGO_COUNT];
  CopyCargo(GetPartyTable()[carrier], aboard);
  for (u16 q : aboard) {
    if (!IsParty(q)) continue;
    u16 inner[CARGO_COUNT];
    CopyCargo(GetPartyTable()[q], inner);
    // With q carrying r and both due here, r goes first, which empties q so that it passes too:
    // delivered becomes 2. In the other order q would be refused and only r counted.
    for (u16 r : inner) delivered += CompleteTransportOrder(r);
    delivered += CompleteTransportOrder(q);
  }
  nation.transportDelivered = static_cast<u16>(nation.transportDelivered + delivered);
  return delivered > 0;
}

int CompleteTransportOrder(u16 party) {
  if (!IsParty(party)) return 0;
  PartyRecord& p = GetPartyTable()[party];
  const ActionState& a = *GetActionState();
  if (p.transportMark == 0 || (p.flags & PARTYFL_AUTO) || p.targetX != a.endX || p.targetY != a.endY) return 0;
  // A carrier that itself carries is not counted as delivered: clearing it would leave its cargo
  // aboard an empty slot.
  if (CarriesAnyone(p)) return 0;
  GetGameHost().ShowTransportComplete(party, 1);
  // Read before the record is cleared, because the unloading step still needs it.
  const u16 carrier = p.carrier;
  ClearPartyRecord(party);
  TakeOffCarrier(carrier, party);
  return 1;
}

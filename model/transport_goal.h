// Transport goals: parties marked for transport are delivered when a carrier ends its move on
// their destination cell. Each delivery is counted for the carrier's nation (read by the
// victory rules) and the delivered party leaves the game.
#pragma once

#include "model/records.h"

// For the selected party, a carrier that just ended a move or took parties aboard, when its
// nation plays for the transport goal: the parties it carries, and the parties they carry, are
// delivered where they are due. 1 when any was.
int CheckTransportArrival();
// Delivers one party when it is marked for transport, due at the action's end cell and carries
// nobody itself (its own passengers leave it first). 1 when it was delivered.
int CompleteTransportOrder(u16 party);

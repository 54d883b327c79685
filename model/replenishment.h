// Replenishment: a party that has lost machines buys them back at its base, as many as its unit
// type regains in a turn and its nation can pay for. A person at this machine is asked first.
#pragma once

#include "model/records.h"

// How many machines a party gets and what they cost.
struct ReplenishQuote {
  u16 machines;
  u32 cost;
};

// The question put to the person (in memory only): the balance after payment is what the
// dialog shows.
struct ReplenishRequest {
  u16 party;
  u32 funds;
  u16 strength;
  u16 machines;
  u32 cost;
};

// Up to full strength, at most the replenish rate, and no more than the funds cover at unitCost
// a machine. Nothing (0 machines, cost 0) when any of these allows none.
ReplenishQuote ComputeReplenishment(u16 strength, u16 rate, u16 unitCost, u32 funds);

// Replenishes one party of the table: a person at this machine is asked (unless input is
// blocked, which refuses), any other controller buys at once. 1 when the party was replenished.
int ReplenishParty(u16 party);

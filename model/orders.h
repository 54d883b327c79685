// One order of the computer player or of a peer: which party acts, where it goes first and what it
// does there. The record travels between machines whole, so its layout is fixed. The four-byte
// reference fields are addresses on the machine that built the order: they are written 0 and never
// read, except +6, which carries the weapon slot of an attack or a missile launch (65535 for none)
// so that every machine computes the same battle; +8 stays 0.
#pragma once

#include <cstddef>

#include "model/records.h"

// Actions of an order (OrderRecord::action).
enum : i16 {
  ORDER_MOVE = 0,
  ORDER_BATTLE = 1,
  ORDER_MERGE = 2,
  ORDER_CAPTURE = 3,
  ORDER_STORE = 4,
  ORDER_LOAD = 5,
  ORDER_DESTROY = 6,
  ORDER_SHOOT = 7,
  ORDER_REPAIR = 8,
  ORDER_END_TURN = 9,
};
inline constexpr int ORDER_ACTION_COUNT = 10;

// Where the acting party is (OrderRecord::containment).
enum : u16 {
  ORDER_ON_MAP = 0,
  ORDER_ABOARD = 1,            // aboard a carrier on the map
  ORDER_STOWED = 2,            // stowed in a site
  ORDER_ABOARD_STOWED = 3,     // aboard a carrier that is itself stowed in a site
};

#pragma pack(push, 1)
struct OrderRecord {
  i16 party;                   // the party that acts
  u32 partyRef;                // written 0
  u16 weaponSlot;              // slot of an attack or launch, 65535 = none (was a reference)
  u16 weaponRefHigh;           // written 0
  u32 cellRef;                 // written 0
  u32 siteRef;                 // written 0
  u16 containment;             // ORDER_ON_MAP ...
  u16 carrier;                 // carrier party while aboard
  u32 carrierRef;              // written 0
  u16 slot;                    // position in the carrier's cargo list or the site's stow list
  i16 moveFirst;               // 1 = move to the destination before the action
  u16 destX;
  u16 destY;
  u32 destCellRef;             // written 0
  u32 destSiteRef;             // written 0
  i16 action;                  // ORDER_
  u16 targetX;                 // 65535, 65535: an action without a target
  u16 targetY;
  u16 targetParty;             // the carrier to load onto (ORDER_LOAD)
  u16 surrenderAnswer;         // recorded while the order runs
  u32 seed;                    // recorded battle seed of the order
};
#pragma pack(pop)
static_assert(sizeof(OrderRecord) == 56);
static_assert(offsetof(OrderRecord, party) == 0);
static_assert(offsetof(OrderRecord, partyRef) == 2);
static_assert(offsetof(OrderRecord, weaponSlot) == 6);
static_assert(offsetof(OrderRecord, weaponRefHigh) == 8);
static_assert(offsetof(OrderRecord, cellRef) == 10);
static_assert(offsetof(OrderRecord, siteRef) == 14);
static_assert(offsetof(OrderRecord, containment) == 18);
static_assert(offsetof(OrderRecord, carrier) == 20);
static_assert(offsetof(OrderRecord, carrierRef) == 22);
static_assert(offsetof(OrderRecord, slot) == 26);
static_assert(offsetof(OrderRecord, moveFirst) == 28);
static_assert(offsetof(OrderRecord, destX) == 30);
static_assert(offsetof(OrderRecord, destY) == 32);
static_assert(offsetof(OrderRecord, destCellRef) == 34);
static_assert(offsetof(OrderRecord, destSiteRef) == 38);
static_assert(offsetof(OrderRecord, action) == 42);
static_assert(offsetof(OrderRecord, targetX) == 44);
static_assert(offsetof(OrderRecord, targetY) == 46);
static_assert(offsetof(OrderRecord, targetParty) == 48);
static_assert(offsetof(OrderRecord, surrenderAnswer) == 50);
static_assert(offsetof(OrderRecord, seed) == 52);

// The order being carried out, so that the commands can read its recorded values (null when none).
void SetCurrentOrder(const OrderRecord* order);
const OrderRecord* GetCurrentOrder();

// While on (a host replaying a guest's action), a target click is taken only on a cell that the
// pressed command marked as a candidate, whoever holds the input; a refused click is noted, and
// TakeReplayRefused answers 1 once for it.
void SetStrictReplay(int on);
int IsStrictReplay();
void NoteReplayRefused();
int TakeReplayRefused();

// Recomputes the command buttons for the selected party and presses button n (CMDBTN_ n = id -
// 20040) as the command window would.
int PushCommandButton(u16 n);

// Carries out an order of the local computer player in phase 0 or 5 as a person's clicks and
// button presses; a network host then sends it to the peers. In a network game the acting
// machine draws one battle seed for all the battles of the order (an attack, or an ambush on the
// way); the order gets it recorded, with the weapon slot of an attack or a launch.
void GoOrder(OrderRecord& order);
// Carries out an order received from the peer that plays sender (a nation 1..9): the recorded
// values (the battle seed of every order, the surrender answer of a move, capture or repair) are
// put back first. Attack, merge, load, destroy and shoot name a target on the map; move,
// capture, repair and store carry none (65535, 65535). An order that names a party of another
// nation, a cell, action or slot out of range, or the end of a turn that sender does not hold,
// is refused (0).
int GoRemoteOrder(const OrderRecord& order, u16 sender);

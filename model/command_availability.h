// Which unit commands the selected party may give, read from the action state: the command cell is
// the destination once the party has walked, else its start cell, seen through its saved copy;
// distances of attacks and launches are measured from the destination. The predicates of the
// commands that wait for a target click also mark the candidate cells (CELLVIEW_CANDIDATE).
#pragma once

#include "model/records.h"

// The twelve command ids (the command window's buttons, index = id - CMDBTN_FIRST).
enum : u16 {
  CMDBTN_FIRST = 20041,
  CMDBTN_ATTACK = 20041,
  CMDBTN_FIRE = 20042,
  CMDBTN_CAPTURE = 20043,
  CMDBTN_TRANSFORM = 20044,
  CMDBTN_DESTROY = 20045,
  CMDBTN_REPAIR = 20046,
  CMDBTN_MERGE = 20047,
  CMDBTN_STOW = 20048,
  CMDBTN_LOAD = 20049,
  CMDBTN_REARM = 20050,
  CMDBTN_ACCOMMODATE = 20051,
  CMDBTN_CANCEL = 20052,
};
inline constexpr int CMDBTN_COUNT = 12;

// Candidate marks are set only while they are shown (the command window turns them on when a
// command that waits for a target is pressed); the bombing predicate marks either way.
void SetCandidateMarksShown(int on);
int GetCandidateMarksShown();

int CanAttackAnything(u16 party);
int CanAttackTarget(u16 party, u16 target);
int CanFire(u16 party);
int ScanFireTargets(u16 party);
int MarkFireTargetsOf(u16 party, u16 target);
int CanFireAtSite(u16 party, u16 site);
int CanCapture(u16 party);
int CanTransform(u16 party);
int CanBomb(u16 party, u16 site, u16 x, u16 y);
int CanRepair(u16 party, u16 site);
// out gets the mergeable neighbours (65535 for the rest).
int CanMerge(u16 party, u16 out[CARGO_COUNT]);
int CanStowOrLand(u16 party);
int CanLoad(u16 party);
// Mode 0: the same nation, tested on the carrier's cell; mode 1: allied, on the party's cell.
int CanLoadInto(u16 party, u16 carrier, int mode);
int CanChangeArmament(u16 party);
int CanAccommodate(u16 party);

// The site whose stow list holds the party; 65535 when none.
u16 FindSiteHoldingParty(u16 party);
// Whether a site type (index = type - 27) takes the movement class of a unit type.
int SiteTypeAcceptsClass(const WeaponRecord& weapon, u16 siteTypeIndex);
// The nation's first free party slot as a party index; 65535 when none.
u16 FindFreePartySlot(u16 nation);
// Whether a unit type's carrier kinds let a carrier of this category take it aboard.
int CarrierTakes(const WeaponRecord& cargo, u16 carrierCategory);

// Who owns a site, what it is worth and which parties exist: capture step by step with the
// capturing party's strength, what a captured capital becomes, the surrender of a fallen nation,
// bombing a site down to durability 0, repair, the commands that change a party in place
// (transformation, armament, stowing and leaving), and the removal of parties.
//
// The commands act for the action state's selected party. A capture or a bombing may decide the
// game (victory.h): the rules then stop at once, and so must their callers (IsGameOver).
#pragma once

#include "model/records.h"

// Kinds of the site event animation.
enum : int {
  SITE_EVENT_CAPTURE = 0,
  SITE_EVENT_DESTROY = 1,
  SITE_EVENT_REPAIR = 2,
};

// Capture by the selected party when its unit type can capture; 1 when the site changed hands.
int ExecCaptureCommand();
int AttemptSiteCapture();
// The change of ownership of the site on cell (x, y) to the selected party's nation.
void CaptureSite(u16 site, u16 x, u16 y);
// The selected party bombs the site on the target cell.
void DestroySite();
// The first weapon slot with bombs and ammunition left; 65535 when none.
u16 FindBombSlot(u16 party);
// The selected party repairs the site on its destination cell.
void ExecRepairCommand();
// 1 when the selected party changed its unit type.
int ExecTransformCommand();
// 1 when the person chose an armament pack for the selected party and it was armed with it.
int ExecArmamentCommand();
// The selected party goes into the site on its destination cell; 1 when it is in its list.
int ExecStowCommand();
// The selected party leaves its site or carrier before it moves; 1 when it left a carrier.
int DetachParty();

// Takes a party off a carrier's cargo list, closing the gap; the carrier stops carrying with its
// last party. Nothing when the carrier does not list it.
void TakeOffCarrier(u16 carrier, u16 party);
// Empties a party record (name of 32 '*', no unit type, off the map). The marks are kept.
void ClearPartyRecord(u16 party);
// Clears a party; without keepCargo also everything it carries, each counted as a party lost. A
// cargo list that leads back to a party already deleted ends there. 1 when a record was cleared.
int DeleteParty(u16 party, int keepCargo);
// Clears a party destroyed in an attack (only a slot with a unit type); its cargo is untouched.
int EraseDestroyedParty(u16 party);
void ClearAllParties();
// Every party emptied, and no cell or site stow list names one any more.
void EmptyAllPartiesAndPlaces();
// Counts a party's machines and the party itself as lost for its nation and deletes it with its
// cargo.
void KillParty(u16 party);
// Takes a party off cell (x, y): out of the site's stow list (closing the gap) and off the cell.
void RemovePartyFromCell(u16 x, u16 y, u16 party);
// Every party stowed in the site dies.
void KillPartiesInSite(u16 site);
// A bombed bridge takes the ground party standing on it with it (never the bombing party).
void KillPartiesOnBombedCell(u16 site);
void DeleteAllPartiesOfNation(u16 nation);
// Every site of nation from goes to nation to (0: nobody); the parties stowed in them die.
void TransferSites(u16 from, u16 to);

// Whether a nation that loses a site of the type may offer its surrender: never, so far.
int StubSiteCheck(u16 nation);
// 0 for a nation not at war; for the human user the judgement of EvaluateVictory; 1 otherwise.
int CheckNationDefeated(u16 nation);
int CheckVictory(u16 nation);

/*
 * Plays one nation's phases by clicks and button presses, reading the model's tables only to
 * decide what to press. In the action phase each party that can act attacks from where it stands
 * or else walks, and may capture or attack at the end of the walk. The production phase only
 * clicks on sites; the orders are made in AnswerDialog, which hands the production dialog to
 * Produce while the click is being handled. Start has to come first, so that dialogs and menus
 * find their answers. What succeeds is counted in tally_.
 */
#include "net_person.h"

#include <algorithm>
#include <vector>

#include "fixtures/dialog_answers.h"
#include "model/commands.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/window_table.h"
#include "win/dialog.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/production_dialog.h"

namespace {

constexpr int kDontSave = 20004;  // the save question's "don't save"

bool Captures(const WeaponRecord& w) { return (w.abilities & ABILITY_CAPTURE) != 0; }
const WeaponRecord& TypeOf(u16 party) { return GetWeaponTable()[GetPartyTable()[party].weapon]; }

int Dist(int x1, int y1, int x2, int y2) {
  return GetHexDistance(static_cast<u16>(x1), static_cast<u16>(y1), static_cast<u16>(x2), static_cast<u16>(y2));
}

}  // namespace

void NetPerson::Start() {
  AnswerPickMenus();
  AnswerDialogs();
}

bool NetPerson::Friendly(u16 nation) const {
  // NATION_COUNT itself counts as friendly to everybody. The range check keeps other numbers away
  // from IsAllied, so an owner of 0 is not friendly and its site can be a goal.
  return nation == NATION_COUNT || (nation >= 1 && nation <= NATION_COUNT && IsAllied(person_, nation));
}

void NetPerson::PlayActionPhase() {
  // Nations count from 1 and their parties lie in blocks: nation 1 starts at party 0, nation 2 at
  // PARTIES_PER_NATION.
  for (u16 party = (person_ - 1) * PARTIES_PER_NATION; party < person_ * PARTIES_PER_NATION; ++party) {
    // Asked again before each party, since the last one's action may have failed or closed the
    // view.
    if (Failed() || !GetToolWindow(WIN_VIEW)) return;
    if (!IsLive(party)) continue;
    const PartyRecord& p = GetPartyTable()[party];
    // The headquarters stays home; what has acted or cannot go is left.
    if (p.protectMark || (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN | PARTYST_ABOARD))) continue;
    Act(party);
  }
}

void NetPerson::Act(u16 party) {
  if (!Select(party)) return;
  if (AttackMarkedEnemy("attacking")) {
    ++tally_.attacks;
  } else {
    Walk(party);
  }
  // Whatever is left open is cancelled, one stage at a time.
  for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !Failed(); ++i) Press(CMDBTN_CANCEL, "cancelling");
}

// A capturing party goes for the nearest site the person does not hold, the others for the
// nearest enemy capital.
void NetPerson::Walk(u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  const bool capturer = Captures(TypeOf(party)) && TypeOf(party).domain == DOMAIN_GROUND;
  std::vector<POINT> goals;
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& r = GetSiteTable()[s];
    if (r.type == NO_INDEX || Friendly(r.owner) || r.type == SITETYPE_BRIDGE || r.type == SITETYPE_TUNNEL) continue;
    if (capturer || r.type == SITETYPE_CAPITAL) goals.push_back(POINT{r.x, r.y});
  }
  if (goals.empty()) return;
  const auto nearest = [&](int x, int y) {
    // Only a starting value above the distances expected; there is at least one goal by now.
    int best = 1000;
    for (const POINT& g : goals) best = std::min(best, Dist(x, y, g.x, g.y));
    return best;
  };
  const POINT to = BestReachableCell(nearest, [](int x, int y) { return GetMapCell(x, y)->party == NO_INDEX; });
  // The party already stands on the best cell, so there is no walk to make.
  if (to.x == p.x && to.y == p.y) return;
  if (!ClickMap(to.x, to.y, "walking")) return;
  if (A().moveState != MOVE_STATE_WALKED || A().selectedParty != party) return;  // met an enemy on the way
  ++tally_.moves;
  // The button is looked for first, as it is there only when a capture is offered. If the press
  // fails, the party still tries to attack.
  if (Button(CMDBTN_CAPTURE) && Press(CMDBTN_CAPTURE, "capturing")) {
    ++tally_.captures;
    return;
  }
  if (AttackMarkedEnemy("attacking after the walk")) {
    ++tally_.attacks;
    return;
  }
  // A second click on the destination settles the walk. Left unconfirmed, it would still be open
  // when Act returns to its cancelling loop, which would cancel it.
  if (A().moveState == MOVE_STATE_WALKED) ClickMap(A().destX, A().destY, "confirming");
}

void NetPerson::PlayProductionPhase() {
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    if (Failed() || !GetToolWindow(WIN_VIEW)) return;
    const SiteRecord& r = GetSiteTable()[s];
    if (r.type == NO_INDEX || r.owner != person_ || r.capacity == 0 || r.durability == 0) continue;
    if (r.type != SITETYPE_CAPITAL && r.type != SITETYPE_LARGE_CITY) continue;
    ClickMap(r.x, r.y, "visiting a site to produce");
  }
}

// A capturing infantry while the person has fewer than three, else the strongest ground unit
// within a third of the funds; two orders at most a site.
void NetPerson::Produce(HWND dialog) {
  // The parties and the funds are read anew for each order, because the first one may have changed
  // them.
  for (int ordered = 0; ordered < 2; ++ordered) {
    int capturers = 0;
    for (u16 p = (person_ - 1) * PARTIES_PER_NATION; p < person_ * PARTIES_PER_NATION; ++p) {
      capturers += IsLive(p) && Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND;
    }
    const long funds = FundsShown(dialog);
    int bestRow = -1;
    long bestScore = -1;
    for (int row = 0;; ++row) {
      const ListItemRecord* item = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
      if (!item) break;
      if (ListItemFlag(item->word) != 1 || item->index >= WEAPON_COUNT) continue;
      const WeaponRecord& w = GetWeaponTable()[item->index];
      // The table holds the cost in tenths of the price: a cost of 30 is a price of 300, which is
      // what compares with the funds shown.
      const long price = static_cast<long>(w.cost) * 10;
      if (w.domain != DOMAIN_GROUND || w.cargoCapacity > 0 || price > funds) continue;
      if (w.slots[0].kind == SLOTKIND_NONE && w.slots[1].kind == SLOTKIND_NONE) continue;
      long score;
      if (capturers < 3) {
        if (!Captures(w)) continue;
        // A price of 300 scores 999700 and one of 500 scores 999500, so the lower price wins.
        score = 1000000 - price;  // the cheapest that captures
      } else {
        // With funds of 1000 a price of 333 passes (999) and 334 does not (1002).
        if (price * 3 > funds) continue;
        score = w.slots[0].attack[DOMAIN_GROUND] + w.defence[DOMAIN_GROUND];
      }
      // Strictly greater, so the earlier row wins a tie.
      if (score > bestScore) {
        bestScore = score;
        bestRow = row;
      }
    }
    if (bestRow < 0 || !OrderRow(dialog, bestRow)) break;
    ++tally_.purchases;
  }
  // Pressed even when nothing was ordered, since the dialog has to be closed either way.
  PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
}

void NetPerson::AnswerDialog(HWND dialog) {
  ++dialogs_;
  // Dialogs are told apart by the controls they hold, not by a title or a type.
  if (GetDlgItem(dialog, ID_PRODUCTION_WEAPONS)) {
    Produce(dialog);
  } else if (HWND dontSave = GetDlgItem(dialog, kDontSave)) {
    PressButton(dontSave);  // the person quits without saving
  } else {
    AnswerGameDialog(dialog);
  }
}

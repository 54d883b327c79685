// What the campaign person buys in the production dialog.
#include "campaign_person.h"

namespace campaign {

// Decides what a production site buys and answers the dialogs the game opens. AnswerDialog tells
// the dialogs apart by their controls and hands a production dialog to Produce, which asks
// ChooseRow for the best row, orders it and asks again until money, slots or wishes run out. The
// ordered counters carry this dialog's purchases into the next choice, because the counts over the
// party table take in live parties only; Produce zeroes them first. Raising strikeSaving_ holds
// the other sites back while money is saved for a dearer order.
int Campaign::NearObjectiveRank(const SiteRecord& r) const {
  const POINT o = ObjectiveCell();
  return objective_ == NO_INDEX ? 0 : std::min(Dist(r.x, r.y, o.x, o.y), NearOtherForce(POINT{r.x, r.y}));
}

// The first bomber in the list decides: true when its price, ten times the table cost, is above
// the funds. With cost 900 and 8000 to spend, 9000 > 8000 and the site saves. A list without a
// bomber gives false.
bool Campaign::SavesForBomber(HWND dialog, long funds) const {
  if (!plan_->savesForBombers || !WantsBomber()) return false;
  for (int row = 0;; ++row) {
    const ListItemRecord* r = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
    if (!r) return false;
    if (r->index < WEAPON_COUNT && Bombs(GetWeaponTable()[r->index])) return static_cast<long>(GetWeaponTable()[r->index].cost) * 10 > funds;
  }
}

// Live bombers and those ordered in this dialog count together towards the limit of four, so a
// single dialog cannot overshoot it.
bool Campaign::WantsBomber() const {
  const POINT o = ObjectiveCell();
  int bombers = orderedBombers_;
  for (u16 p = First(); p < Last(); ++p) bombers += IsLive(p) && Bombs(TypeOf(p));
  const bool needed = plan_->takeFirst.empty() || (objective_ != NO_INDEX && NeededSite(objective_));  // no bombs for a site to take
  return producing_ == SITETYPE_AIRPORT && bombers < 4 && needed && Dist(producingAt_.x, producingAt_.y, o.x, o.y) <= 14;
}

// Measured against the plan's trucks, and only while Closing() holds. ChooseRow has a second truck
// wish of its own, measured against supplyTrucks.
bool Campaign::WantTruck() const {
  int trucks = orderedTrucks_;
  for (u16 p = First(); p < Last(); ++p) trucks += IsLive(p) && TypeOf(p).category == CATEGORY_SUPPLY_TRUCK;
  return Closing() && trucks < plan_->trucks;
}

int Campaign::CountOwn(bool capturers) const {
  int n = 0;
  for (u16 p = First(); p < Last(); ++p) {
    if (IsLive(p) && TypeOf(p).domain == DOMAIN_GROUND && Captures(TypeOf(p)) == capturers) ++n;
  }
  return n;
}

// Returns the row with the highest score, or -1 when no row qualifies, which ends Produce's loop.
// The funds passed in already lack the reserve, and ordered is the number of orders placed so far,
// used to alternate between kinds. Equal scores keep the earlier row.
int Campaign::ChooseRow(HWND dialog, long funds, int ordered) {
  // The mark is three capturers or half the other ground parties, whichever is more: with 10
  // others and nothing ordered it is 5, so 4 capturers ask for one more.
  const bool wantCapturer = CountOwn(true) + orderedCapturers_ < std::max(3, (CountOwn(false) + ordered) / 2) ||
                            WantsRiders(orderedCapturers_);
  const POINT o = ObjectiveCell();
  const bool wantBomber = WantsBomber();
  const long bomberFunds = plan_->savesForBombers ? funds : funds / 2;  // what a wanted bomber may cost
  const bool strikeAirport = IsStrikeAirport(strike_, producingAt_.x, producingAt_.y);
  // A port builds landing craft for an objective across the sea, a city carriers for civilians.
  int landers = orderedCarriers_, carriers = orderedCarriers_, civilians = 0;
  for (u16 p = First(); p < Last(); ++p) {
    if (!IsLive(p)) continue;
    landers += Lands(TypeOf(p));
    carriers += CarriesCivilians(TypeOf(p));
    civilians += GetPartyTable()[p].transportMark && !(GetPartyTable()[p].flags & PARTYFL_AUTO);
  }
  const bool wantLander = producing_ == SITETYPE_PORT && Crossing() && landers < plan_->landers &&
                          (!plan_->oneLandingPort || IsLandingPort(producingAt_.x, producingAt_.y));
  // With the plan, a city builds carriers for the capturing infantry while the objective is far.
  int riders = orderedCarriers_, capturers = orderedCapturers_;
  for (u16 p = First(); p < Last(); ++p) {
    riders += IsLive(p) && RidesCapturers(TypeOf(p));
    capturers += IsLive(p) && Captures(TypeOf(p)) && TypeOf(p).domain == DOMAIN_GROUND;
  }
  // One rider serves two capturers: with 5 capturers, 2 riders still ask for a third (4 < 5), and
  // 3 do not.
  const bool wantRider = plan_->carryCapturers && (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) &&
                         front_ > 10 && riders * 2 < capturers;
  bool port = false;
  for (u16 s = 0; s < SITE_COUNT; ++s) port |= LiveSite(GetSiteTable()[s]) && Mine(GetSiteTable()[s].owner) && GetSiteTable()[s].type == SITETYPE_PORT;
  // With an own port only ports build these, one plus one for every six civilians; without one,
  // land carriers take fewer each. Seven civilians stop the buying at 2 carriers with a port and
  // at 5 without.
  const bool wantCarrier = civilians > 0 && (port ? producing_ == SITETYPE_PORT && carriers < 1 + civilians / 6
                                                  : producing_ != SITETYPE_AIRPORT && carriers < (civilians + 1) / 2 + 1);
  // A headquarters dug in on the objective is worn down by artillery, which it cannot answer;
  // a plan may take artillery along from the start.
  int artillery = 0;
  for (u16 p = First(); p < Last(); ++p) artillery += IsLive(p) && ArtilleryValue(TypeOf(p)) > 0;
  const u16 holder = objective_ != NO_INDEX ? GetMapCell(o.x, o.y)->party : NO_INDEX;
  // IsLive comes first, so the holder's type and nation are read only for a party that exists.
  const bool dugIn = IsLive(holder) && (TypeOf(holder).category == CATEGORY_HEADQUARTERS || plan_->artilleryOnAnyHolder);
  // Even orders only, so that at least every second slot of a dialog is left for other kinds.
  const bool wantArtillery = ((dugIn && !Friendly(GetPartyNation(holder))) || plan_->artillery > artillery) &&
                             artillery < std::max(10, plan_->artillery) && ordered % 2 == 0;
  int trucks = orderedTrucks_;
  for (u16 p = First(); p < Last(); ++p) trucks += IsLive(p) && TypeOf(p).category == CATEGORY_SUPPLY_TRUCK;
  const bool wantTruck = trucks < plan_->supplyTrucks && ordered % 3 == 1 && producing_ != SITETYPE_AIRPORT;
  int bestRow = -1, bestScore = -1;
  for (int row = 0;; ++row) {
    const ListItemRecord* r = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
    if (!r) break;
    if (ListItemFlag(r->word) != 1 || r->index >= WEAPON_COUNT) continue;
    const WeaponRecord& w = GetWeaponTable()[r->index];
    const long price = static_cast<long>(w.cost) * 10;
    if (strikeAirport) {  // the strike's airport builds what its next wave wants, nothing else
      // The first wanted row that can be paid wins and no score is compared. A wanted row that is
      // too dear raises strikeSaving_ even when another one is bought.
      if (!StrikeWantsType(strike_, person_, r->index, orderedBombers_, orderedCovers_)) continue;
      if (price > funds) strikeSaving_ = true;  // the other sites wait until the strike has it
      else if (bestRow < 0) bestRow = row;
      continue;
    }
    // Transports score 300000 less their price and so beat every wish scored further down. A
    // lander is rated by price per place: 8000 for 4 places gives 298000. The division needs a
    // cargoCapacity above zero in each type Lands accepts.
    int score = FightValue(w);
    if (wantLander && Lands(w) && w.domain == DOMAIN_SEA && price * 2 <= funds) {
      score = 300000 - static_cast<int>(price / w.cargoCapacity);  // the most room for the money
    } else if (wantCarrier && CarriesCivilians(w) && ShipsCivilians(w) == (producing_ == SITETYPE_PORT) && price * 2 <= funds) {
      score = 300000 - static_cast<int>(price);
    } else if (wantRider && RidesCapturers(w) && price * 3 <= funds) {
      score = 300000 - static_cast<int>(price);
    } else if (FliesCapturers(w) && price <= funds && WantsHelicopter()) {
      score = 300000 - static_cast<int>(price);
    }
    // A transport score skips the filters below, which would drop a carrier that cannot capture.
    if (score >= 300000 - 100000) {
      if (score > bestScore) {
        bestScore = score;
        bestRow = row;
      }
      continue;
    }
    if (w.cargoCapacity > 0 && !Captures(w)) continue;  // other carriers want a plan the person lacks
    if (w.slots[0].kind == SLOTKIND_NONE && w.slots[1].kind == SLOTKIND_NONE) continue;
    // A city builds either capturers or fighters in one pass, not both. Fighters may cost a third
    // of the funds at most; capturers are not held to that limit here.
    if (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) {
      if (w.domain != DOMAIN_GROUND) continue;
      if (wantCapturer != Captures(w)) continue;
      if (!wantCapturer && price * 3 > funds) continue;
    } else if (price * 3 > funds && !(plan_->savesForBombers && wantBomber && Bombs(w) && price <= funds)) {
      continue;
    }
    if (wantCapturer) score = 100000 - static_cast<int>(price);  // the cheapest that captures
    // The fixed scores set the order of wishes: bomber 200000, then trucks, then artillery, with
    // capturers below 100000. A later line overwrites an earlier one for the same row, so a truck
    // wanted on both counts ends at 160000.
    if (wantBomber && Bombs(w) && price <= bomberFunds) score = 200000;
    if (!wantCapturer && WantTruck() && w.category == CATEGORY_SUPPLY_TRUCK && price * 3 <= funds) score = 180000;
    if (!wantCapturer && wantArtillery && ArtilleryValue(w) > 0 && price * 3 <= funds) score = 150000 + ArtilleryValue(w);
    if (!wantCapturer && wantTruck && w.category == CATEGORY_SUPPLY_TRUCK && w.domain == DOMAIN_GROUND) score = 160000;
    if (score > bestScore) {
      bestScore = score;
      bestRow = row;
    }
  }
  return bestRow;
}

void Campaign::Produce(HWND dialog) {
  orderedCapturers_ = orderedBombers_ = orderedCarriers_ = orderedCovers_ = orderedTrucks_ = orderedHelicopters_ = 0;
  // A tenth of the phase's funds stays unspent: of 50000, 5000 are kept.
  const long reserve = static_cast<long>(phaseFunds_) / 10;
  if (SavesForBomber(dialog, FundsShown(dialog) - reserve)) {
    strikeSaving_ = true;  // the other sites wait too
    PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
    return;
  }
  // Ships and aircraft only when the funds are plenty.
  const bool plenty = producing_ == SITETYPE_CAPITAL || producing_ == SITETYPE_LARGE_CITY ||
                      FundsShown(dialog) > static_cast<long>(phaseFunds_) / 2 ||
                      (producing_ == SITETYPE_PORT && (Crossing() || (GetNationRecord(person_)->victory & VICTORY_TRANSPORT))) ||
                      IsStrikeAirport(strike_, producingAt_.x, producingAt_.y) || WantsHelicopter();
  // Funds are read again for each order, and stopping at the reserve keeps the amount given to
  // ChooseRow above zero. When funds are not plenty the loop is skipped, yet OK is still pressed
  // to close the dialog.
  for (int ordered = 0; plenty && ordered < PRODUCTION_SLOT_COUNT && !HasFailure(); ++ordered) {
    const long funds = FundsShown(dialog);
    if (funds <= reserve) break;
    const int row = ChooseRow(dialog, funds - reserve, ordered);
    if (row < 0) break;
    // Taken before the order, so the counters below do not depend on the list afterwards.
    const u16 weapon = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row)->index;
    if (!OrderRow(dialog, row)) break;  // no room left
    ++ledger_.bought;
    // One weapon may raise several counters, and the next ChooseRow sees them all.
    if (Captures(GetWeaponTable()[weapon])) ++orderedCapturers_;
    if (Bombs(GetWeaponTable()[weapon])) ++orderedBombers_;
    if (IsStrikeAirport(strike_, producingAt_.x, producingAt_.y) && !Bombs(GetWeaponTable()[weapon])) ++orderedCovers_;
    if (GetWeaponTable()[weapon].category == CATEGORY_SUPPLY_TRUCK) ++orderedTrucks_;
    if (FliesCapturers(GetWeaponTable()[weapon])) ++orderedHelicopters_;
    if (GetWeaponTable()[weapon].cargoCapacity > 0 && !Captures(GetWeaponTable()[weapon])) ++orderedCarriers_;
  }
  PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
}

// The weapon list is looked for first, as a production dialog also has an OK button. The forecast
// branch needs a pending attack in host_ and both buttons; everything else goes to
// AnswerGameDialog.
void Campaign::AnswerDialog(HWND dialog) {
  ++dialogs_;
  if (GetDlgItem(dialog, ID_PRODUCTION_WEAPONS)) {
    Produce(dialog);
  } else if (host_.pending && GetDlgItem(dialog, ID_DIALOG_OK) && GetDlgItem(dialog, ID_DIALOG_CANCEL)) {
    const bool go = Favourable(host_.shown);
    if (!go) ++ledger_.declined;
    PressButton(GetDlgItem(dialog, go ? ID_DIALOG_OK : ID_DIALOG_CANCEL));
  } else {
    AnswerGameDialog(dialog);
  }
}

}  // namespace campaign

// A nation's economy at the start of its turn: the market rate follows last turn's production,
// the cities pay income, the statistics of the turn are opened, and the weapon parties that
// missile bases field for one turn are removed and fielded again. Also where a nation's capital
// lies.
#pragma once

#include "model/records.h"

// The current nation's market rate from the turn after turn 3 on: last turn's production cost
// x 17 / 10, divided by the income when there is one, blended 1 : 3 into the old rate (in
// percent), kept to 70..200.
void UpdateNationRating();
// The income of the nation's sites that still stand: 500 a capital, 400 a large city, 300 a
// medium and 200 a small city (the site-type rows); other sites pay nothing.
u32 SiteIncome(u16 nation);
// Phase 1 only: from turn 2 on the current nation's funds grow by its income (at most
// 99,999,999); from turn 1 on the income, sites and parties of the turn are recorded.
void TurnStartIncome();

// The statistics of the nation's turn: sites owned, party count and value, and income 0
// (statistics) or the nation's income (income).
void SnapshotNationStatistics(u16 nation);
void SnapshotNationIncome(u16 nation);

// The first capital site of the nation, in index order, and its cell; without one 65535 and the
// nation's stored capital position.
u16 FindCapital(u16 nation, u16& x, u16& y);

// Every party of the table fielded by a site for one turn is cleared (and taken off its cell).
void RemoveSiteWeaponParties();
// Every missile base of the current nation fields its weapon party, where it can.
void RunSiteWeaponProduction();

/*
 * Decides the game by running its tests in a fixed order: the pending defeat flag, the user's own
 * victory conditions, the protected parties, the sites to be kept, and last who still has parties.
 * The first test that settles the matter stores its outcome and the later ones are not reached, so
 * their order matters when two could apply at once. The test for kept sites pairs
 * CollectVictoryConditions with IsVictoryTargetSite, as MarkDefeatIfKeptSite does when it raises
 * the flag. The nation counts and the end-of-war test stand apart and store no outcome.
 */
#include "model/victory.h"

#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"

namespace {

constexpr u16 VICTORY_ALL = VICTORY_CAPITALS | VICTORY_SITES | VICTORY_PARTIES | VICTORY_TRANSPORT;
constexpr u16 DEFEAT_PROTECTED = 0x1;
constexpr u16 LAST_JUDGING_NATION = 8;

u32 g_defeatFlag = 0;

int Decide(u8 outcome) {
  SetGameOutcome(outcome);
  RequestGameOver();
  return 1;
}

template <class Pred>
int CountSites(Pred pred) {
  int n = 0;
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    if (sites[i].type != NO_INDEX && pred(sites[i])) ++n;
  }
  return n;
}

// Parties with a unit type that satisfy pred(record, nation).
template <class Pred>
int CountParties(Pred pred) {
  int n = 0;
  const PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < PARTY_COUNT; ++i) {
    // The party's index alone tells its nation, so it is passed on with the record.
    if (parties[i].weapon < WEAPON_COUNT && pred(parties[i], GetPartyNation(static_cast<u16>(i)))) ++n;
  }
  return n;
}

}  // namespace

void SetDefeatFlag() { g_defeatFlag = 1; }
u32 GetDefeatFlag() { return g_defeatFlag; }
void ClearDefeatFlag() { g_defeatFlag = 0; }

void MarkDefeatIfKeptSite(u16 site) {
  u16 bits = 0;
  if (CollectVictoryConditions(bits) && IsVictoryTargetSite(site, bits)) SetDefeatFlag();
}

int EvaluateVictory() {
  const u16 user = GetUserNation();
  const NationRecord* u = GetNationRecord(user);
  if (!u) return 0;
  // A kept site lost earlier outranks conditions fulfilled since. The flag is cleared first so
  // that it decides one evaluation only.
  if (g_defeatFlag) {
    g_defeatFlag = 0;
    return Decide(GAME_OUTCOME_DEFEAT);
  }
  auto userSide = [user](unsigned nation) { return IsAlliedByRelations(nation, user) != 0; };
  // A site with durability 0 or off the map no longer stands in the way, so destroying an enemy
  // capital serves as well as taking it.
  auto enemySite = [&](const SiteRecord& s) { return !userSide(s.owner) && s.durability > 0 && IsOnMap(s.x, s.y); };

  if (const u16 bits = u->victory & VICTORY_ALL) {
    // The conditions are joined by AND: each one set can only turn this to false. With no bit set
    // the block is skipped, so a user without conditions does not win here by default.
    bool fulfilled = true;
    if (bits & VICTORY_CAPITALS) {
      fulfilled &= CountSites([&](const SiteRecord& s) { return s.type == SITETYPE_CAPITAL && enemySite(s); }) == 0;
    }
    if (bits & VICTORY_SITES) {
      fulfilled &= CountSites([&](const SiteRecord& s) {
                     return s.type != SITETYPE_BRIDGE && s.victoryMark != 0 && enemySite(s);
                   }) == 0;
    }
    if (bits & VICTORY_PARTIES) {
      // A party fielded by a site keeps its site in the mark's word: it is no marked party.
      fulfilled &= CountParties([&](const PartyRecord& p, u16 n) {
                     return !userSide(n) && p.victoryMark != 0 && !(p.status & PARTYST_FIELDED);
                   }) == 0;
    }
    if (bits & VICTORY_TRANSPORT) {
      const int waiting = CountParties([&](const PartyRecord& p, u16 n) {
        return userSide(n) && p.transportMark != 0 && !(p.flags & PARTYFL_AUTO);
      });
      // Waiting parties are those that can still be delivered. With 5 needed and 2 delivered, 3
      // waiting keep the goal open, but 2 waiting reach only 4 and the game is lost at once.
      const int delivered = u->transportDelivered, needed = u->transportNeeded;
      if (delivered < needed) {
        if (delivered + waiting < needed) return Decide(GAME_OUTCOME_DEFEAT);
        fulfilled = false;
      }
    }
    if (fulfilled) return Decide(GAME_OUTCOME_VICTORY);
  }

  // One protected party left is enough: of three marked, the loss of two does not decide the game.
  if ((u->defeat & DEFEAT_PROTECTED) &&
      CountParties([&](const PartyRecord& p, u16 n) { return userSide(n) && p.protectMark != 0; }) == 0) {
    return Decide(GAME_OUTCOME_DEFEAT);
  }

  u16 enemyBits = 0;
  if (CollectVictoryConditions(enemyBits)) {
    bool held = false;
    for (u16 s = 0; s < SITE_COUNT && !held; ++s) held = IsVictoryTargetSite(s, enemyBits);
    if (!held) return Decide(GAME_OUTCOME_DEFEAT);
  }

  // Enemies are counted first, so if neither side has a party left the user wins. The next test
  // counts the user's own nation alone; parties of its allies do not avert defeat.
  if (CountParties([&](const PartyRecord&, u16 n) { return !userSide(n); }) == 0) return Decide(GAME_OUTCOME_VICTORY);
  if (CountParties([&](const PartyRecord&, u16 n) { return n == user; }) == 0) return Decide(GAME_OUTCOME_DEFEAT);
  return 0;
}

// bits also gathers the party and transport conditions, so it can be non-zero when the result is
// 0. Callers test the result before they use bits.
int CollectVictoryConditions(u16& bits) {
  const u16 user = GetUserNation();
  bits = 0;
  int any = 0;
  for (u16 n = 1; n <= LAST_JUDGING_NATION; ++n) {
    if (IsAlliedByRelations(user, n)) continue;
    const u16 victory = GetNationRecord(n)->victory;
    bits |= victory;
    if (victory & (VICTORY_CAPITALS | VICTORY_SITES)) any = 1;
  }
  return any;
}

int IsVictoryTargetSite(u16 site, u16 bits) {
  if (site >= SITE_COUNT) return 0;
  const SiteRecord& s = GetSiteTable()[site];
  if (s.type == NO_INDEX || !IsAlliedByRelations(s.owner, GetUserNation())) return 0;
  const bool kept = (bits != 0 && s.type == SITETYPE_CAPITAL) || s.victoryMark != 0;
  return kept && IsOnMap(s.x, s.y);
}

int HasEnemyNation(u16 nation) {
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (n != nation && IsNationInPlay(n) && !IsAllied(nation, n)) return 1;
  }
  return 0;
}

int CountPlayableNations() {
  int count = 0;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (IsOfflineGame()) {
      count += IsNationInPlay(n) && GetNationRecord(n)->controller != NATION_CTRL_COMPUTER;
    } else if (IsLocalHumanNation(n)) {
      return 1;
    }
  }
  return count;
}

int IsWarOver() {
  if (IsOfflineGame()) {
    if (!HasEnemyNation(GetGameState()->nation)) return 1;
  } else {
    bool enemies = false;
    // An enemy pair among the nations in play keeps a network war going, whoever the current
    // nation is.
    for (u16 n = 1; n <= NATION_COUNT; ++n) enemies |= IsNationInPlay(n) && HasEnemyNation(n);
    if (!enemies) return 1;
  }
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    const NationRecord& r = *GetNationRecord(n);
    const bool person = r.controller == NATION_CTRL_HUMAN || r.controller == NATION_CTRL_SECOND_HUMAN ||
                        r.controller >= NATION_CTRL_NETWORK;
    // A fallTurn of 0 means the nation has not fallen, so a single such person keeps the war open.
    if (person && r.fallTurn == 0) return 0;
  }
  return 1;
}

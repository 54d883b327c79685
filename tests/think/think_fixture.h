// A small world for the computer player's tests: an empty plain map, nations 1 (thinking, at
// (10, 10) unless moved) and 2 at war, the reference mover 67 (infantry), a script written into
// the think script image, and an order recorder in place of the order executor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/fog.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/random100.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/think.h"

// Unit types of the fixtures.
inline constexpr u16 TANK = 1, GUN = 2, FIGHTER = 3, TRUCK = 4, CARRIER = 5, SHIP = 6, ENGINEER = 7, LANDER = 8,
                     PLANE = 9, TRANSPORT = 10;

class ThinkTest : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    SetOfflineGame(1);
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    Capital(1, 10, 10);
    Capital(2, 40, 10);
    WeaponRecord& infantry = DefineType(REFERENCE_MOVER, DOMAIN_GROUND, MOVETYPE_INFANTRY);
    infantry.modes[0].movement = 6;
    infantry.modes[0].maxFuel = 50;
    std::fill(GetThinkScript(), GetThinkScript() + THINK_SCRIPT_SIZE, u8{0});
    orders.clear();
    recorder = this;
    SetThinkOrderExecutor([](OrderRecord& o) {
      recorder->orders.push_back(o);
      if (recorder->onOrder) recorder->onOrder(o);
    });
    SetOfflineRandomSource([this] {
      ++draws;
      if (randomValues.empty()) return 0;
      const int v = randomValues.front();
      randomValues.pop_front();
      return v;
    });
  }
  void TearDown() override {
    SetOfflineRandomSource(nullptr);
    SetThinkOrderExecutor(nullptr);
    recorder = nullptr;
    GameTablesTest::TearDown();
  }

  // The nation's capital cell (no site): 255, 255 for none.
  static void Capital(unsigned nation, u16 x, u16 y) {
    GetNationTable()[nation - 1].capitalX = x;
    GetNationTable()[nation - 1].capitalY = y;
  }
  static void Script(std::initializer_list<ThinkCommand> commands) {
    u8* at = GetThinkScript() + THINK_COMMANDS_AT;
    for (const ThinkCommand& c : commands) {
      std::memcpy(at, &c, sizeof c);
      at += sizeof c;
    }
  }
  // A type that moves on the ground, with fuel and movement.
  static WeaponRecord& Mover(u16 type, u16 domain, u16 moveType, u16 movement, u16 thinkClass) {
    WeaponRecord& w = DefineType(type, domain, moveType);
    w.modes[0].movement = movement;
    w.modes[0].maxFuel = 60;
    w.thinkClass = thinkClass;
    return w;
  }
  // A party with full fuel and ammunition its type's mode allows.
  static PartyRecord& Unit(u16 party, u16 type, u16 x, u16 y) {
    PartyRecord& p = PlaceParty(party, type, x, y);
    p.fuel = GetWeaponTable()[type].modes[0].maxFuel;
    return p;
  }
  // The context of the current nation; with fog off every nation sees everything.
  void Start() {
    if (!GetGameState()->fog) RecalcVisibility();
    SetThinkContext(GetMoveGrid(), GetWorkArea() + 2048);
  }
  const OrderRecord& Last() const { return orders.back(); }
  // Runs a tactic for a party with the command's parameters; the orders it gave.
  std::vector<OrderRecord> RunLetter(void (*letter)(), u16 party, u8 p1 = 0, u8 p2 = 0, u8 p3 = 0) {
    Start();
    GetThinkContext().command = ThinkCommand{'A', 1, p1, p2, p3, 0};
    SetThinkCursor(party);
    orders.clear();
    letter();
    return orders;
  }
  // A fresh map with nations 1 and 2 at war and their capitals (no sites) far apart.
  static void FreshWorld() {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    Capital(1, 10, 50);
    Capital(2, 50, 50);
  }

  std::vector<OrderRecord> orders;
  std::function<void(OrderRecord&)> onOrder;
  std::deque<int> randomValues;
  int draws = 0;
  static inline ThinkTest* recorder = nullptr;
};

// The campaign person's plan for QTV2002_4-1, four nations round an inland sea: its army goes
// for one enemy capital on the north shore, then the long way round the sea's eastern shore to
// the other, where a party standing on the capital has to be broken before capturing parties can
// step on. What the person does there beyond what it does in every scenario.
#pragma once

#include <string>

struct InlandSeaPlan {
  // Far goals by land are walked the cheapest way round the sea, not the straight line into its
  // shore, where an army on the crow's line stalls.
  bool walksTheWay = false;
  // Far from the objective the army marches: its fighting parties walk first and fight what is
  // on their way after the move, and chase no enemy more than two cells off.
  bool marches = false;
  // While an enemy party holds the objective, capturing parties wait two cells off it.
  bool capturersWait = false;
  // Artillery the army takes along from the start: a party on a capital stands a strike of
  // armour at a tenth of its strength, and only many strikes in one turn break it.
  int artillery = 0;
  // Supply trucks that drive with the army and refill its fighting parties at the front.
  int supplyTrucks = 0;
};

inline InlandSeaPlan InlandSeaPlanFor(const std::string& scenario) {
  InlandSeaPlan plan;
  if (scenario != "QTV2002_4-1") return plan;
  plan.walksTheWay = plan.marches = plan.capturersWait = true;
  plan.artillery = 12;
  plan.supplyTrucks = 4;
  return plan;
}

/*
 * Keeps one unowned link pointer and falls back to a function-local static null object.
 */
#include "model/turn_network.h"

namespace {
TurnNetwork* g_network = nullptr;
}

TurnNetwork& GetTurnNetwork() {
  static NullTurnNetwork none;
  return g_network ? *g_network : none;
}

void SetTurnNetwork(TurnNetwork* network) { g_network = network; }

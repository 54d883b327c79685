// The network's share of the turn driver: the phase reports to the peers and the peer-busy test.
// Off-line nothing is sent; the null link, installed until the network installs its own, sends
// nothing and never finds a peer busy.
#pragma once

#include "model/records.h"

class TurnNetwork {
 public:
  virtual ~TurnNetwork() = default;

  // The machine that advanced the phase tells the others its nation, phase and turn.
  virtual int SendPhaseChange(u16 nation, u16 phase, u16 turn) = 0;
  // A client that ended its phase tells the host its nation and phase.
  virtual int SendTurnState(u16 nation, u16 phase) = 0;
  virtual int IsAnyPeerBusy() = 0;
};

class NullTurnNetwork : public TurnNetwork {
 public:
  int SendPhaseChange(u16, u16, u16) override { return 1; }
  int SendTurnState(u16, u16) override { return 1; }
  int IsAnyPeerBusy() override { return 0; }
};

// The installed link; the null link until one is installed (null goes back to it). The link must
// outlive its installation.
TurnNetwork& GetTurnNetwork();
void SetTurnNetwork(TurnNetwork* network);

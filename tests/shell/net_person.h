// The person at one machine of a network game, playing its nation through the program's windows
// (person_hands.h): in the production phase it orders capturing infantry and the strongest ground
// units a third of its funds allow at its capital and large cities; in the action phase every
// party attacks an enemy the attack command marks, else walks toward the nearest site it does not
// hold (a capturing party) or the enemy's capital and captures what it reaches. It counts what it
// did, so that each machine can say how many attacks, purchases and captures its person made.
#pragma once

#include <string>

#include "person_hands.h"

struct PersonTally {
  int attacks = 0, purchases = 0, captures = 0, moves = 0;
};

class NetPerson : public PersonHands {
 public:
  explicit NetPerson(u16 nation) { person_ = nation; }
  // Starts the answers to the game's dialogs and pick menus.
  void Start();
  void PlayActionPhase();
  void PlayProductionPhase();
  void AnswerDialog(HWND dialog) override;
  const PersonTally& Tally() const { return tally_; }
  // The first broken invariant the person saw; empty when none.
  const std::string& Failure() const { return failure_; }

 private:
  void Act(u16 party);
  void Walk(u16 party);
  void Produce(HWND dialog);
  bool Friendly(u16 nation) const;

  PersonTally tally_;
};

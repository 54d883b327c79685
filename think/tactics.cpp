/*
 * Finds a tactic's handler by its letter, with 'C' giving entry 2; unused letters and other bytes
 * get a handler that does nothing, so callers receive no null.
 */
#include "think/tactics.h"

namespace {

void NoTactic() {}

// Position is the key: each entry must stay at its letter's place in the alphabet.
constexpr ThinkHandler kThinkLetterHandlers[26] = {
    ThinkCmdA, ThinkCmdB, ThinkCmdC, ThinkCmdD, ThinkCmdE, ThinkCmdF, ThinkCmdG, ThinkCmdH, ThinkCmdI,
    NoTactic,  ThinkCmdK, ThinkCmdL, ThinkCmdM, ThinkCmdN, ThinkCmdO, NoTactic,  ThinkCmdQ, ThinkCmdR,
    ThinkCmdS, NoTactic,  NoTactic,  ThinkCmdV, ThinkCmdW, ThinkCmdX, NoTactic,  NoTactic,
};

}  // namespace

ThinkHandler GetThinkLetterHandler(u8 letter) {
  return letter >= 'A' && letter <= 'Z' ? kThinkLetterHandlers[letter - 'A'] : NoTactic;
}

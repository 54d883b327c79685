// The scenario check: every scenario of the data set loads with its briefing, every nation in
// play can reach an enemy, and whole games with every nation played by the computer show a war
// worth playing. The table of the games goes to standard output.
#pragma once

// tvsim --check [--game FOLDER] [--seeds N] [--turns N] [--side N] [SCENARIO ...]: 0 when every
// scenario passes, 1 when one fails (its faults on standard output), 2 on bad arguments.
int RunCheck(int argc, char** argv);

// The battle forecast before a person's attack and the plain battle result after it, when the
// animated battle display is switched off: both sides with their icons, machines, names and values.
#pragma once

#include "model/attack.h"
#include "win/user.h"

inline constexpr UINT_PTR TIMER_BATTLE_RESULT = 8501;
inline constexpr UINT_PTR TIMER_TEMP_BATTLE = 8502;
inline constexpr UINT TEMP_BATTLE_AUTO_MS = 500;

// The forecast of an attack (the defender 65535 for a target that is no party): 0 cancels the
// attack, 1 goes on (OK, or the half second of auto-play). 1 at once, without a dialog, when the
// program or its window is not the active one. The party details stay closed meanwhile.
int OpenTempBattleDialog(HWND parent, u16 attacker, u16 defender, const AttackResult& attackerResult,
                         const AttackResult& defenderResult);
// The result of a battle, the machines lost marked one after another; it closes by itself 2.1 s
// after it opened, at once on OK. 0 when the program's window is not the active one, 1 without a
// dialog when the program is not active.
int OpenBattleResultDialog(HWND parent, const BattleForecastRecord* record);

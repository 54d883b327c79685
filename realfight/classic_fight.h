// The dialog battle display: a simpler battle scene that runs inside one modal dialog. Each side
// has an information panel and a picture of its formation over its terrain; after a pause the
// sides fire, then the machines lost explode and their losses are marked. A click ends it.
#pragma once

#include "model/records.h"
#include "win/dialog.h"
#include "win/gdi.h"

// What a side does in the scene.
struct RealFightValues {
  int arm;             // the arm slot it fires, -1 none
  int strengthBefore;  // 0..10
  int strengthAfter;
};

// One side: a copy of its party (the scene reads nothing else of the tables' parties), the nation
// that owns it and its values.
struct RealFightFighter {
  PartyRecord party;
  u16 nation;
  RealFightValues values;
};

// Runs the scene of the two table parties in the dialog "RealFightDialogBox" owned by the window;
// the dialog's result (0). A party without a unit type ends it at once.
int OpenRealFight(HWND window, u16 attackerParty, const RealFightValues& attacker, u16 defenderParty,
                  const RealFightValues& defender);
// The same for two parties of the caller's (scratch records, never the tables').
int OpenRealFight(HWND window, const RealFightFighter& attacker, const RealFightFighter& defender);
INT_PTR RealFightDialogBox(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The background picture of a side ("back%02d%1d%s.bmp"): by the unit type's domain, aircraft
// over their sky (42 high, 43 low, the defender's letter), what is under water 44, else the
// terrain of the party's cell (ground units in one of three variants by the cell); f the
// attacker's, b the defender's. out holds at least 16 bytes.
void GetBattleBackName(const PartyRecord& party, int side, char* out);
// The path of a picture of data folder 2 (the program folder while the settings leave it unset);
// a variant picture that does not exist is replaced by its variant 0.
std::string MakeBackPicturePath(const char* name);
// The ten machine positions of a side in its 320 x 176 picture: the unit type's formation (the
// unit type's word at +336), shifted right by half the formation's offset, the defender's units
// other than ships 12 pixels up.
void GetBattleFormation(u16 weapon, int side, POINT out[10]);
// flags[i] = 1 for the machines i >= firstLost of count, else 0.
void MarkLostMachines(int count, int firstLost, u8* flags);

// The fields of a side's information panel, relative to its top-left corner: 0 the unit icon,
// 1 the party name, 2 the unit type name, 3 the category name, 4 the rank progress bar, 5 and 6
// the strengths before and after, 7 the rank, 8 the terrain of the party's cell.
inline constexpr int BATTLE_SIDE_FIELDS = 9;
RECT GetBattleSideField(int field);
// One side's panel at (x, y).
void DrawBattleSide(HDC dc, int x, int y, const RealFightFighter& side);
// The terrain tile of the party's cell (its owner's site when the cell holds one).
void DrawBattleCellIcon(HDC dc, int x, int y, const PartyRecord& party);

// Bitmap resources of the scene.
inline constexpr WORD IDB_FIGHT_SCENE = 8803;    // the 520 x 376 picture behind everything
inline constexpr WORD IDB_FIGHT_LOSS = 8804;     // a lost machine's 16 x 16 mark
inline constexpr WORD IDB_FIGHT_OURS = 145;      // the panels when a person here attacks
inline constexpr WORD IDB_FIGHT_THEIRS = 146;    // and when someone else does
inline constexpr WORD IDB_FIGHT_EXPLOSION = 142;  // seven 48 x 48 frames side by side

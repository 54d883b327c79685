// The battle display's inner steps: its windows and pictures, the reset between scenes, the scene
// start from the request, the drawing thread and its own random numbers.
#pragma once

#include "model/attack.h"
#include "realfight/records.h"
#include "win/user.h"

// The texts a request points to, owned by the caller for as long as the scene runs.
struct RealFightTexts {
  struct Side {
    char weaponName[33];
    char armName[17];
    char partyName[33];
    char categoryName[17];
  } sides[2];
};
// The request of the battle's two parties: false, and nothing to show, unless both are parties of
// the table. Names are cut at 32 bytes and the category and arm names at 16, never inside a
// double-byte character.
bool FillRealFightRequest(const BattleForecastRecord& battle, RealFightRequest& request, RealFightTexts& texts);
// A scene is shown only when a side fired an arm that can hit the other side's domain.
bool IsRealFightWorthShowing(const RealFightRequest& request, const BattleForecastRecord& battle);
// The class of the invisible window that owns the wait of a scene.
bool RegisterFightWaitClass(HINSTANCE instance);
void UnregisterFightWaitClass(HINSTANCE instance);

// The scene windows' classes and procedures.
inline constexpr const char* FIGHT_ATTACKER_CLASS = "攻撃側";
inline constexpr const char* FIGHT_DEFENDER_CLASS = "防御側";
bool CreateFightWindows(HINSTANCE instance, HWND frame);
bool CreateFightDIBs();
LRESULT FightWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int side);
LRESULT AttackerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Ends the current scene and frees what it loaded (takes the critical section).
void ResetRealFight();

// The two side records of a request: what each side shows, its fire pattern, its machines' targets
// and kill flags and their random numbers (from the display's generator); no picture is loaded.
void FillFightSides(const RealFightRequest& request);
// Turns the request into the two side records, loads the scene's pictures (and its sounds when
// asked), places and shows both windows and releases the drawing thread. True.
bool StartRealFight(const RealFightRequest* request, bool loadSounds);
// The two windows' positions from the desktop's size.
void PlaceFightWindows();
// The background a side shows: its terrain's, or the special one of its category and unit kind.
int FightBackgroundOf(int terrain, int category, int unitKind);

// The drawing thread.
DWORD DrawThread(LPVOID);
// A side's frame picture, its four texts and its category icon into its off-screen picture.
void DrawRealFightFrame(int side);
// The part of the scene (0 fire, 1 impact) a frame belongs to; frames past the end play the last.
int FightPhaseOf(int frame);

// The display's own generator: 0..32767.
void SeedFightRandom(u32 seed);
int FightRandom();

// The battle display's one state, made when the frame is created (InitRealFight) and freed when it
// is destroyed (TermRealFight). One critical section guards the side records, the picture slots,
// the off-screen pictures and the drawing clock; the interface thread takes it to start and end a
// scene and to paint, the drawing thread for each of its turns.
#pragma once

#include <atomic>
#include <string>

#include "realfight/pictures.h"
#include "realfight/records.h"
#include "realfight/sprites.h"
#include "win/kernel.h"
#include "win/user.h"

inline constexpr int FIGHT_BACKGROUND_SLOTS = 3;

struct FightBackgroundSlot {
  FightPicture picture;
  int number = -1;
};

struct RealFightState {
  // Made by the set-up and kept for the whole run.
  HINSTANCE instance = nullptr;
  HWND frame = nullptr;
  std::string folder;  // the rf folder, a game path ending in '\'
  UnitDataRecord unitData[FIGHT_UNIT_DATA_COUNT] = {};
  bool sectionMade = false;
  CRITICAL_SECTION section = {};
  HFONT font = nullptr;
  HWND windows[2] = {};  // the attacker's and the defender's scene window
  bool classes[2] = {};  // their classes are registered
  HWND waiting = nullptr;  // the invisible window that owns the modal wait of a scene
  bool waitingClass = false;
  FightPicture offscreen[2];
  HANDLE startEvent = nullptr;
  HANDLE thread = nullptr;
  std::atomic<bool> running{false};
  bool ready = false;  // every step of the set-up succeeded

  // The scene.
  RealFightRequest request = {};
  RealFightSide sides[2] = {};
  FightPicture framePictures[2];
  FightBackgroundSlot backgrounds[FIGHT_BACKGROUND_SLOTS];
  FightSpriteCache sprites;
  FightPicture category;
  int windowX[2] = {};
  int windowY[2] = {};
  bool inScene[2] = {};  // the window shows a scene that has not ended for it
  u32 sceneSerial = 0;   // counts the scenes; an end posted for another scene is ignored

  // The drawing clock.
  int currentFrame = -1;  // -1: no scene
  int lastDrawnFrame = -1;
  u32 startTime = ~0u;    // all ones: not started
  int totalFrames = FIGHT_TOTAL_FRAMES;

  // The display's own random numbers (never the rules').
  u32 randomState = 1;
};

RealFightState& FightState();

// The unit data record of a side's index, null when the index has none.
const UnitDataRecord* FightUnitData(int unitDataIndex);

// The scene's pictures (called with the section held).
bool LoadFramePicture(int side, int number);
// The background slot holding background n, loading it into a free slot; -1 when n is out of
// range, its file does not load or the three slots are taken.
int LoadFightBackground(int number);
// The weapon and fire-effect pictures and the second background of a side's fire pattern.
bool LoadSideSprites(RealFightSide& side, const RealFightSide& other);
// Loads every picture of both sides; false when anything was missing (the scene plays without it).
bool LoadFightPictures();
// Of those the sprites only (and the second backgrounds of the patterns that show one).
bool LoadFightSprites();
// Frees what the scene loaded and empties its slots.
void FreeFightPictures();

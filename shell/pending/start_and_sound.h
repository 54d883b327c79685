// Game start, saving, the settings dialog, the about box, the opening's set-up and the sound glue,
// as the frame and the host call them. Their bodies in start_and_sound.cpp stand in until they
// are built.
#pragma once

#include "win/user.h"

// 1 when a game was started (id 2001 new, 2002 saved; lParam a path or 0).
int NewOrOpenGameCommand(HWND frame, int id, LPARAM path);
// 1 when the caller may go on (saved, nothing to save, or not saving chosen), 0 cancelled or failed.
int SaveGameCommand(HWND frame, int id);
// The current game file (empty when there is none).
const char* GetLoadPath();
int StartNetworkScenarioGame(HWND frame);
int OpenSettingsDialog(HWND frame);
int OpenAboutDialog(HWND frame);
// The opening's set-up at the frame's creation: sound started (UM_INIT_SOUND) and the palettes.
int RunOpeningSetup(HWND frame);

int InitSound(HWND frame);
void ShutdownSound();
void InitMusic(HWND frame);
void ShutdownMusic();
void PlayTitleMusic();
void StopMusic();
int SelectNationMusic();
void ResumeMusic();
void OnMusicNotify();
// The effects the map windows play: the tool window's button, the map's two explosions.
void PlayButtonSound();
void PlayExplosion1();
void PlayExplosion2();
void SetAppActive(int on);
int IsAppActive();

// Stand-ins of game start, saving, the settings dialog, the about box, the opening's set-up and
// the sound glue, and the host calls that reach them.
#include "shell/pending/start_and_sound.h"

#include "graphics/palette.h"
#include "shell/shell_host.h"

namespace {
int g_active = 1;
}

int NewOrOpenGameCommand(HWND, int, LPARAM) { return 0; }
int SaveGameCommand(HWND, int) { return 1; }
const char* GetLoadPath() { return ""; }
int StartNetworkScenarioGame(HWND) { return 0; }
int OpenSettingsDialog(HWND) { return 0; }
int OpenAboutDialog(HWND) { return 1; }
int RunOpeningSetup(HWND frame) { InitPalettes(frame); return 1; }

int InitSound(HWND) { return 1; }
void ShutdownSound() {}
void InitMusic(HWND) {}
void ShutdownMusic() {}
void PlayTitleMusic() {}
void StopMusic() {}
int SelectNationMusic() { return 1; }
void ResumeMusic() {}
void OnMusicNotify() {}
void PlayButtonSound() {}
void PlayExplosion1() {}
void PlayExplosion2() {}
void SetAppActive(int on) { g_active = on ? 1 : 0; }
int IsAppActive() { return g_active; }

void ShellGameHost::StopMusic() { ::StopMusic(); }
void ShellGameHost::PlayNationMusic() {}
int ShellGameHost::PlayChime(u32&) { return 0; }
void ShellGameHost::PlayJingle(int) {}
void ShellGameHost::StartMoveSound(u16) {}
void ShellGameHost::StopMoveSound() {}
void ShellGameHost::PlayExplosionSound() {}
int ShellGameHost::IsAppActive() { return ::IsAppActive(); }

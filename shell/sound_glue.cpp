/*
 * Plays the game's WAVE files through an effect channel and a music channel, both kept in g_sound.
 * Most effects go through PlayGated, which tests the gates, has SoundPath build the file name and
 * hands it to PlayEffect; the chime and the movement sound make their own tests and call
 * PlayEffect directly. InitSound has to succeed first, since PlayEffect does nothing without an
 * effect channel. Activation changes stop and resume the music from here, and the last functions
 * tie the host's calls to these.
 */
#include "shell/sound_glue.h"

#include <cstdio>
#include <cstring>

#include "model/driver_flags.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/ui_messages.h"
#include "support/sound.h"
#include "win/dialog.h"

namespace {

constexpr char kNoSoundDevice[] = "DirectSoundの初期化に失敗しました。";
constexpr std::size_t SOUND_PATH_SIZE = 2 * SETTINGS_PATH_SIZE;

struct SoundGlue {
  SoundObject* effect = nullptr;
  SoundObject* music = nullptr;
  bool failed = false;  // no device: nothing plays for the rest of the run
  int active = 1;
  int resultsOpen = 0;
  u16 movingWeapon = NO_INDEX;
  int moveOn = 0;
  char path[SOUND_PATH_SIZE] = {};
};
SoundGlue g_sound;

bool EffectsOn() { return g_sound.active && GetOptionSwitches()[OPT_SOUND_EFFECT] == 1; }

// folder + name into the path buffer; a name that does not fit plays nothing.
const char* SoundPath(int folder, const char* name) {
  // With a negative folder or no settings dir stays empty, and the name is joined to an empty
  // folder.
  char dir[SETTINGS_PATH_SIZE] = {};
  if (folder >= 0 && GetSettings()) GetDataFolder(folder, dir);
  if (!JoinPath(g_sound.path, sizeof g_sound.path, dir, name)) return nullptr;
  return g_sound.path;
}

// Loads the file into the effect channel and plays it once; a file that does not load is skipped.
bool PlayEffect(const char* path, bool wait) {
  SoundObject* effect = g_sound.effect;
  if (!effect || !path || !*path) return false;
  if (!effect->LoadSoundObject(path)) return false;
  effect->PlaySoundObject(0);
  if (wait) effect->WaitSoundObjectEnd();
  return true;
}

void PlayGated(int folder, const char* name, bool wait) {
  if (!EffectsOn()) return;
  PlayEffect(SoundPath(folder, name), wait);
}

}  // namespace

int InitSound(HWND frame) {
  if (g_sound.effect) return 1;
  // A failure is remembered, so later calls return 0 without trying again or repeating the
  // message; ShutdownSound clears it.
  if (g_sound.failed) return 0;
  if (!InitSoundSystem(frame)) {
    g_sound.failed = true;
    MessageBox(frame, kNoSoundDevice, GetTitleString(), MB_OK);
    return 0;
  }
  g_sound.effect = NewSoundObject();
  g_sound.music = NewSoundObject();
  return 1;
}

void ShutdownSound() {
  // The loop takes the addresses of the members so that it can null them, which turns IsSoundReady
  // back to 0. The channels go before the engine that made them.
  for (SoundObject** channel : {&g_sound.effect, &g_sound.music}) {
    if (!*channel) continue;
    (*channel)->StopSoundObject();
    DeleteSoundObject(*channel);
    *channel = nullptr;
  }
  TermSoundSystem();
  g_sound.failed = false;
  g_sound.movingWeapon = NO_INDEX;
  g_sound.moveOn = 0;
  g_sound.path[0] = 0;
}

int IsSoundReady() { return g_sound.effect != nullptr; }

SoundObject* GetMusicChannel() { return g_sound.music; }

void PlayButtonSound() { PlayGated(FOLDER_MUSIC, "button.wav", true); }

void PlayFireSound(int n) {
  if (n < 0 || n >= FIRE_SOUND_COUNT) return;
  char name[16];
  std::snprintf(name, sizeof name, "fire%02d.wav", n);
  PlayGated(FOLDER_UNUSED, name, true);
}

void PlayExplosion0() { PlayGated(FOLDER_MUSIC, "exp0.wav", false); }
void PlayExplosion1() { PlayGated(FOLDER_MUSIC, "exp1.wav", false); }
void PlayExplosion2() { PlayGated(FOLDER_MUSIC, "exp2.wav", false); }
void PlayJingle(int which) { PlayGated(FOLDER_MUSIC, which ? "M12.wav" : "M13.wav", false); }
void PlayBombSound() { PlayGated(FOLDER_MUSIC, "bomb.wav", false); }

// The counter belongs to the caller, who decides when a new series starts: with max 3 and counter
// 0, three calls count up to 3 and the fourth returns 0. An index without a file still uses up one
// count.
int PlayChime(int index, int max, u32& counter) {
  if (max <= 0 || counter >= static_cast<u32>(max)) return 0;
  ++counter;
  if (index < 0 || index >= CHIME_SOUND_COUNT) return 1;
  char name[16];
  std::snprintf(name, sizeof name, "chime%02d.wav", index);
  PlayEffect(SoundPath(FOLDER_CHIME, name), true);
  return 1;
}

void PlayMoveSound(int on, u16 weapon) {
  if (!g_sound.active || weapon == NO_INDEX || weapon >= WEAPON_COUNT) return;
  g_sound.movingWeapon = weapon;
  // Only the low byte selects the sound: 0x0103 gives 3, hence "tvse03.wav".
  const u8 sound = static_cast<u8>(GetWeaponTable()[weapon].moveSound & 0xFF);
  if (sound == NO_MOVE_SOUND || sound >= MOVE_SOUND_COUNT || GetOptionSwitches()[OPT_SOUND_EFFECT] != 1) return;
  // The computer's turn blocks only the start, so a request with on 0 still gets through. A
  // repeated state is dropped, which keeps a move of several steps from restarting the sound.
  if ((GetThinkingFlag() && on == 1) || on == g_sound.moveOn) return;
  g_sound.moveOn = on;
  if (on == 1) {
    char name[16];
    std::snprintf(name, sizeof name, "tvse%02d.wav", sound);
    PlayEffect(SoundPath(FOLDER_MUSIC, name), false);
  } else {
    g_sound.movingWeapon = NO_INDEX;
  }
}

void StopSound() {
  if (g_sound.effect && GetOptionSwitches()[OPT_SOUND_EFFECT] == 1) g_sound.effect->StopSoundObject();
}

// The state is cleared even when the switch is off and StopSound leaves the channel alone;
// otherwise the next PlayMoveSound with on 1 would count as a repeat.
void StopMoveSound() {
  StopSound();
  g_sound.moveOn = 0;
  g_sound.movingWeapon = NO_INDEX;
}

void SetAppActive(int on) {
  if (g_sound.resultsOpen) return;
  // Reduced to 0 or 1 so that the comparison works: a request of 2 while active is 1 already and
  // does not restart the music.
  on = on ? 1 : 0;
  if (on == g_sound.active) return;
  g_sound.active = on;
  if (!on) {
    StopMusic();
    return;
  }
  SelectNationMusic();
  ResumeMusic();
}

int IsAppActive() { return g_sound.active; }
void SetResultsDialogOpen(int open) { g_sound.resultsOpen = open ? 1 : 0; }

const char* GetLastSoundPath() { return g_sound.path; }
u16 GetMovingWeapon() { return g_sound.movingWeapon; }
int GetMoveSoundState() { return g_sound.moveOn; }

void ShellGameHost::StopMusic() { ::StopMusic(); }

void ShellGameHost::PlayNationMusic() {
  if (!::IsAppActive()) return;
  SelectNationMusic();
  ResumeMusic();
}

int ShellGameHost::PlayChime(u32& counter) {
  const u8* s = GetOptionSwitches();
  if (s[OPT_CHIME] != 1) return 0;
  return ::PlayChime(s[OPT_CHIME_SELECT], s[OPT_CHIME_COUNT], counter);
}

void ShellGameHost::PlayJingle(int victory) { ::PlayJingle(victory); }

void ShellGameHost::StartMoveSound(u16 party) {
  // The range test comes before the table access, so a number beyond the table plays nothing.
  if (party < PARTY_COUNT) PlayMoveSound(1, GetPartyTable()[party].weapon);
}

void ShellGameHost::StopMoveSound() { ::StopMoveSound(); }
void ShellGameHost::PlayExplosionSound() { PlayExplosion0(); }
void ShellGameHost::PlayFireSound(int n) { ::PlayFireSound(n); }
void ShellGameHost::PlayBombSound() { ::PlayBombSound(); }
int ShellGameHost::IsAppActive() { return ::IsAppActive(); }

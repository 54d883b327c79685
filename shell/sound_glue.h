// The game's sound effects over the support library's engine: one effect channel and one music
// channel (music.h), the WAVE files of each request, and the gates every effect passes: the
// program is active and the sound-effect switch is on. The turn chime has its own switch, read by
// its caller, and plays while the program is in the background too, to call the person back.
#pragma once

#include "model/records.h"
#include "win/user.h"

// The movement sounds and chimes there are files for.
inline constexpr int MOVE_SOUND_COUNT = 8;    // "tvse00.wav" .. "tvse07.wav"
inline constexpr int CHIME_SOUND_COUNT = 10;  // "chime00.wav" .. "chime09.wav"
inline constexpr int FIRE_SOUND_COUNT = 17;   // "fire00.wav" .. "fire16.wav"
inline constexpr u8 NO_MOVE_SOUND = 255;

class SoundObject;

// Starts the engine for the frame and makes the two channels (UM_INIT_SOUND; a second call keeps
// them). Without a sound device it says "DirectSoundの初期化に失敗しました。" and the program plays
// nothing for the rest of its run; 0 then.
int InitSound(HWND frame);
// Stops both channels, deletes them and ends the engine.
void ShutdownSound();
// 1 while the channels exist.
int IsSoundReady();
// The music channel (null without sound), which music.cpp plays.
SoundObject* GetMusicChannel();

// Effects, each gated on activity and the sound-effect switch. The button and fire sounds return
// once they have ended (at the latest their length and a second later); the rest return at once.
void PlayButtonSound();
void PlayFireSound(int n);  // 0..16; the program's own WAVE resources
void PlayExplosion0();      // an attack's hit
void PlayExplosion1();      // the map's explosion animations
void PlayExplosion2();
void PlayJingle(int which);  // non-zero: the victory's, else the defeat's
void PlayBombSound();
// Chime index of the chime folder while counter < max, then counter + 1; returns when it ended.
// 1 when it played.
int PlayChime(int index, int max, u32& counter);
// The movement sound of a unit type: on 1 plays it once (a second request with the same on does
// nothing), on 0 forgets it. Nothing while inactive, for weapon 65535, for a type without a sound,
// with the switch off, or (on 1) while the computer player holds the turn.
void PlayMoveSound(int on, u16 weapon);
// Stops the effect channel (when the switch is on); StopMoveSound also forgets the movement
// sound's state.
void StopSound();
void StopMoveSound();

// Frame activation and minimising. Going inactive stops the music; going active selects the
// current nation's track and resumes it. Ignored while the results dialog is open.
void SetAppActive(int on);
int IsAppActive();
void SetResultsDialogOpen(int open);

// The file the last effect request named (folder + name), "" before any.
const char* GetLastSoundPath();
// The unit type whose movement sound plays (65535 none) and the movement sound's on state.
u16 GetMovingWeapon();
int GetMoveSoundState();

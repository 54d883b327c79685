// The battle display's own sound device: 34 static buffers over the layer's sound output, handed
// out in order while a scene loads its sounds ("%02d%c.wav" in the rf folder) and freed when it
// ends. The start, second-stage and impact sounds have one buffer, the fire, impact and hit sounds
// five copies that are played in turn, so up to five of them sound at once. Without a device
// nothing loads or plays and the scene runs silently. Every call but the device's own set-up and
// release is made with the battle display's critical section held.
#pragma once

#include "realfight/records.h"
#include "win/types.h"

inline constexpr int FIGHT_SOUND_BUFFERS = 34;

// Sound slots of a side.
enum : int {
  FIGHT_SOUND_START = 0,
  FIGHT_SOUND_FIRE = 1,
  FIGHT_SOUND_SECOND_STAGE = 2,
  FIGHT_SOUND_IMPACT = 3,
  FIGHT_SOUND_HIT = 4,
};

// Opens the device for the owner window; false (no device) when the output does not open.
bool InitFightSound(HWND owner);
// Releases every buffer and the device.
void ReleaseFightSound();
bool HasFightSoundDevice();

// Loads the sounds of both sides of the scene (the side records' unit kinds, patterns and
// backgrounds choose them) into their sound numbers; stops at the first that does not load, and
// false then (what loaded still plays).
bool LoadFightSounds();
// The first buffer of sound number n of a side, loaded with the copies of its slot; -1 on failure.
int LoadFightWave(int number, int side, int slot);
// Reads a RIFF WAVE file (a game path) of PCM samples by its chunks into copies buffers; the first
// buffer's index, or -1 when there is no device, too few free buffers, or the file is no such
// file. A failed copy releases the sound's buffers again.
int LoadWaveToBuffer(const char* path, int copies);
// Plays a side's sound of a slot: the next of its copies in turn (the copy counters are shared by
// both sides); nothing without a sound.
void PlayFightSound(int side, int slot);
// Restarts buffer i from its beginning, once; false without a device or buffer.
bool PlayFightBuffer(int index);
// Stops and releases every loaded buffer; the counters go back to 0.
void FreeFightSounds();
// FreeFightSounds, and both sides' sound numbers to -1.
void ResetFightSoundIds();
// Buffers in use.
int FightSoundBuffersUsed();

// The support library's sound engine: one process-wide engine with 30 slots, each a static sound
// buffer holding the samples of a PCM WAVE file or of a "WAVE" resource of the program; and the
// sound objects, each owning at most one slot. Every failure answers 65535 or 0 without a word:
// the game goes on without that sound. User-interface thread only.
#pragma once

#include <cstdint>

#include "win/mmsys.h"
#include "win/types.h"

inline constexpr std::uint32_t SOUND_SLOT_COUNT = 30;
inline constexpr std::uint32_t SOUND_SLOT_NONE = 65535;

// 1 when the engine runs (it already did, or a device opened for the window); 0 when no device
// opens: the game then plays without sound.
int InitSoundSystem(HWND window);
// Releases every sound and the device, and ends the engine.
void TermSoundSystem();
// 1/0: opens the device and its primary buffer and clears the slots (InitSoundSystem's step).
int InitDirectSound();
// Stops and releases every loaded sound, then the primary buffer and the device.
void ReleaseAllSounds();

// Loads a WAVE file (a game path), or else the program's "WAVE" resource of that name, into the
// first free slot; 65535 when no slot is free or neither loads (no slot is then used).
std::uint32_t LoadSoundSlot(const char* name);
void FreeSoundSlot(std::uint32_t slot);
// Plays from the first sample, once.
void PlaySoundSlotOnce(std::uint32_t slot);
// Plays on from where the sound stands, looping.
void PlaySoundSlotLooped(std::uint32_t slot);
void StopSoundSlot(std::uint32_t slot);
// 1 while the slot's sound plays; 0 for a slot without a sound.
int IsSoundSlotPlaying(std::uint32_t slot);
// Returns when the slot's sound has stopped, or at the latest after its length and a second
// more on the clock, so that a device that stopped taking sound cannot hang the caller.
void WaitSoundSlotEnd(std::uint32_t slot);

// 0 with the file's format and samples in wave; 1 when it is no readable WAVE file (wave empty).
int LoadWaveFile(const char* name, platform::WaveSound& wave);

class SoundObject {
 public:
  SoundObject() = default;  // NewSoundObject: no slot
  virtual ~SoundObject();   // DeleteSoundObject: frees the slot
  SoundObject(const SoundObject&) = delete;
  SoundObject& operator=(const SoundObject&) = delete;

  // Frees the object's sound, then loads name; false when it does not load.
  bool LoadSoundObject(const char* name);
  void FreeSoundObject();
  // Looping when loop is non-zero, else once from the start; nothing without the engine or a sound.
  void PlaySoundObject(int loop);
  void StopSoundObject();
  bool IsSoundObjectPlaying() const;
  // WaitSoundSlotEnd for the object's sound.
  void WaitSoundObjectEnd() const;

  std::uint32_t slot = SOUND_SLOT_NONE;
};

SoundObject* NewSoundObject();
void DeleteSoundObject(SoundObject* object);

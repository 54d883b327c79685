/*
 * Fills DirectSound buffers with the wave files of a scene and plays them by index. One
 * function-local device record holds the buffers, and loading hands out indices from its running
 * count. The side records in FightState keep the index of a sound's first buffer, and
 * PlayFightSound steps from there to a copy. InitFightSound has to succeed before a load. Between
 * scenes ResetFightSoundIds releases the buffers and clears the stored indices together, since an
 * old index would otherwise reach a buffer loaded later.
 */
#include "realfight/sound.h"

#include <cstring>

#include "realfight/data_files.h"
#include "realfight/state.h"
#include "win/mmsys.h"
#include "win/sound.h"

namespace {

// Indexed by slot. One side needs 1 + 5 + 1 + 5 + 5 = 17 buffers, so two sides fill
// FIGHT_SOUND_BUFFERS exactly; raising a count here needs a larger array.
constexpr int kCopies[FIGHT_SOUND_SLOTS] = {1, 5, 1, 5, 5};

struct FightSoundDevice {
  LPDIRECTSOUND device = nullptr;
  LPDIRECTSOUNDBUFFER primary = nullptr;
  LPDIRECTSOUNDBUFFER buffers[FIGHT_SOUND_BUFFERS] = {};
  int used = 0;
  int copyCounters[FIGHT_SOUND_SLOTS] = {};
};

FightSoundDevice& Device() {
  static FightSoundDevice device;
  return device;
}

// Leaves the used count alone, so callers must lower it themselves.
void ReleaseBuffer(int i) {
  FightSoundDevice& d = Device();
  if (!d.buffers[i]) return;
  d.buffers[i]->Stop();
  d.buffers[i]->Release();
  d.buffers[i] = nullptr;
}

}  // namespace

bool InitFightSound(HWND owner) {
  FightSoundDevice& d = Device();
  if (d.device) return true;
  if (FAILED(DirectSoundCreate(nullptr, &d.device, nullptr))) {
    d.device = nullptr;
    return false;
  }
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  // The cooperative level must be set before a buffer is made. If either step fails the device is
  // given back, so a later call can try again from the start.
  if (FAILED(d.device->SetCooperativeLevel(owner, DSSCL_NORMAL)) ||
      FAILED(d.device->CreateSoundBuffer(&desc, &d.primary, nullptr))) {
    d.primary = nullptr;
    d.device->Release();
    d.device = nullptr;
    return false;
  }
  for (LPDIRECTSOUNDBUFFER& b : d.buffers) b = nullptr;
  d.used = 0;
  return true;
}

void ReleaseFightSound() {
  FightSoundDevice& d = Device();
  FreeFightSounds();
  if (d.primary) d.primary->Release();
  if (d.device) d.device->Release();
  // A fresh record nulls the released pointers, which makes a second release harmless and lets
  // InitFightSound open the device again.
  d = FightSoundDevice();
}

bool HasFightSoundDevice() { return Device().device != nullptr; }

int FightSoundBuffersUsed() { return Device().used; }

int LoadWaveToBuffer(const char* path, int copies) {
  FightSoundDevice& d = Device();
  // Room for every copy is checked before the file is read: with 30 used, 5 copies would need 35
  // and the load is refused.
  if (!d.device || copies < 1 || d.used + copies > FIGHT_SOUND_BUFFERS) return -1;
  platform::WaveSound wave;
  if (!platform::ReadWaveFile(path, wave) || wave.Format().wFormatTag != WAVE_FORMAT_PCM || wave.samples.empty()) {
    return -1;
  }
  WAVEFORMATEX format = wave.Format();
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC;
  desc.dwBufferBytes = static_cast<DWORD>(wave.samples.size());
  desc.lpwfxFormat = &format;
  const int first = d.used;
  LPDIRECTSOUNDBUFFER buffer = nullptr;
  if (FAILED(d.device->CreateSoundBuffer(&desc, &buffer, nullptr))) return -1;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &part1, &bytes1, &part2, &bytes2, 0))) {
    buffer->Release();
    return -1;
  }
  std::memcpy(part1, wave.samples.data(), bytes1);
  // Lock may hand back the range in two pieces; the second continues where the first stopped.
  if (part2) std::memcpy(part2, wave.samples.data() + bytes1, bytes2);
  buffer->Unlock(part1, bytes1, part2, bytes2);
  // Counted before the copies are made, so that the roll-back below releases the original as well.
  d.buffers[d.used++] = buffer;
  for (int i = 1; i < copies; ++i) {
    LPDIRECTSOUNDBUFFER copy = nullptr;
    // A duplicate shares the original's sample memory but has its own play position.
    if (FAILED(d.device->DuplicateSoundBuffer(buffer, &copy))) {
      while (d.used > first) ReleaseBuffer(--d.used);
      return -1;
    }
    d.buffers[d.used++] = copy;
  }
  return first;
}

int LoadFightWave(int number, int side, int slot) {
  if (slot < 0 || slot >= FIGHT_SOUND_SLOTS) return -1;
  const std::string name = FightSoundFile(number, side);
  if (name.empty()) return -1;
  return LoadWaveToBuffer((FightState().folder + name).c_str(), kCopies[slot]);
}

bool LoadFightSounds() {
  RealFightState& st = FightState();
  for (int side = 0; side < 2; ++side) {
    RealFightSide& s = st.sides[side];
    const RealFightSide& o = st.sides[1 - side];
    int numbers[FIGHT_SOUND_SLOTS];
    FightSoundNumbers(s.unitKind, s.firePattern, o.firePattern, o.background, numbers);
    // -1 means silent, and stays for slots without a number and for those after a failed load.
    for (int& n : s.sounds) n = -1;
    for (int slot = 0; slot < FIGHT_SOUND_SLOTS; ++slot) {
      if (numbers[slot] < 0) continue;
      s.sounds[slot] = LoadFightWave(numbers[slot], side, slot);
      if (s.sounds[slot] < 0) return false;
    }
  }
  return true;
}

bool PlayFightBuffer(int index) {
  FightSoundDevice& d = Device();
  if (!d.device || index < 0 || index >= FIGHT_SOUND_BUFFERS || !d.buffers[index]) return false;
  LPDIRECTSOUNDBUFFER b = d.buffers[index];
  // Stop keeps the play position, so the rewind is needed to hear the sound from its start.
  b->Stop();
  b->SetCurrentPosition(0);
  return SUCCEEDED(b->Play(0, 0, 0));
}

void PlayFightSound(int side, int slot) {
  if (side < 0 || side > 1 || slot < 0 || slot >= FIGHT_SOUND_SLOTS) return;
  const int first = FightState().sides[side].sounds[slot];
  if (first < 0) return;
  int index = first;
  if (kCopies[slot] > 1) {
    int& counter = Device().copyCounters[slot];
    // With five copies and the counter at 0, successive plays use offsets 1, 2, 3, 4, 0.
    counter = (counter + 1) % kCopies[slot];
    index += counter;
  }
  PlayFightBuffer(index);
}

void FreeFightSounds() {
  FightSoundDevice& d = Device();
  for (int i = 0; i < FIGHT_SOUND_BUFFERS; ++i) ReleaseBuffer(i);
  d.used = 0;
  for (int& c : d.copyCounters) c = 0;
}

void ResetFightSoundIds() {
  FreeFightSounds();
  for (RealFightSide& s : FightState().sides) {
    for (int& n : s.sounds) n = -1;
  }
}

// The sound engine and the sound objects over the layer's sound device.
#include "support/sound.h"

#include <cstring>
#include <memory>

#include "win/clock.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/sound.h"
#include "win/text.h"

namespace {

constexpr std::size_t kNameLength = 259;
constexpr DWORD kSlotBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr DWORD kWaitPollMs = 5;

// A slot owns its buffer through a plain pointer: assigning a fresh SoundSlot releases nothing, so
// the buffer must be released, or its pointer saved, beforehand.
struct SoundSlot {
  LPDIRECTSOUNDBUFFER buffer = nullptr;
  bool inUse = false;
  char name[kNameLength + 1] = {};
  DWORD frequencyAtLoad = 0;
  // Stored settings: frequency as loaded, volume and pan 0.
  LONG volume = 0;
  DWORD frequency = 0;
  LONG pan = 0;
  // For the bound of a wait.
  DWORD bytes = 0;
  WORD blockAlign = 1;
};

struct SoundEngine {
  HWND window = nullptr;
  LPDIRECTSOUND sound = nullptr;
  LPDIRECTSOUNDBUFFER primary = nullptr;
  SoundSlot slots[SOUND_SLOT_COUNT];
};

std::unique_ptr<SoundEngine> g_engine;

// The gate for the slot playback functions: no engine, a number out of range (SOUND_SLOT_NONE
// included) or an empty slot gives null, and the callers then do nothing.
SoundSlot* LoadedSlot(std::uint32_t slot) {
  if (!g_engine || slot >= SOUND_SLOT_COUNT) return nullptr;
  SoundSlot& s = g_engine->slots[slot];
  return s.inUse && s.buffer ? &s : nullptr;
}

// The program's "WAVE" resource of that name, read as a WAVE file image.
bool LoadWaveResource(const char* name, platform::WaveSound& wave) {
  HRSRC found = FindResource(nullptr, name, "WAVE");
  if (!found) return false;
  const void* image = LockResource(LoadResource(nullptr, found));
  return image && platform::ReadWaveImage(image, SizeofResource(nullptr, found), wave);
}

// A buffer holding the wave's samples, or null.
LPDIRECTSOUNDBUFFER MakeBuffer(platform::WaveSound& wave) {
  DSBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = kSlotBufferFlags;
  // The buffer is exactly as long as the samples, so a looped play repeats the sound without added
  // silence.
  description.dwBufferBytes = static_cast<DWORD>(wave.samples.size());
  description.lpwfxFormat = reinterpret_cast<LPWAVEFORMATEX>(wave.format.data());
  LPDIRECTSOUNDBUFFER buffer = nullptr;
  if (FAILED(g_engine->sound->CreateSoundBuffer(&description, &buffer, nullptr))) return nullptr;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0;
  DWORD bytes2 = 0;
  if (FAILED(buffer->Lock(0, description.dwBufferBytes, &part1, &bytes1, &part2, &bytes2, 0))) {
    buffer->Release();
    return nullptr;
  }
  // Lock may hand out the range in two pieces; the second continues with the samples where the
  // first stopped.
  std::memcpy(part1, wave.samples.data(), bytes1);
  if (part2) std::memcpy(part2, wave.samples.data() + bytes1, bytes2);
  if (FAILED(buffer->Unlock(part1, bytes1, part2, bytes2))) {
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

}  // namespace

int InitSoundSystem(HWND window) {
  if (g_engine) return 1;
  g_engine = std::make_unique<SoundEngine>();
  g_engine->window = window;
  // InitDirectSound works on g_engine and its window, so the engine has to exist first. When it
  // fails half way, the device may already be open; ReleaseAllSounds must run before the reset,
  // because SoundEngine has no destructor that would release its pointers.
  if (InitDirectSound()) return 1;
  ReleaseAllSounds();
  g_engine.reset();
  return 0;
}

void TermSoundSystem() {
  if (!g_engine) return;
  ReleaseAllSounds();
  g_engine.reset();
}

int InitDirectSound() {
  if (!g_engine) return 0;
  if (g_engine->sound) return 1;
  if (FAILED(DirectSoundCreate(nullptr, &g_engine->sound, nullptr))) return 0;
  // The normal level shares the sound device with other programs.
  g_engine->sound->SetCooperativeLevel(g_engine->window, DSSCL_NORMAL);
  DSBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = DSBCAPS_PRIMARYBUFFER;
  if (FAILED(g_engine->sound->CreateSoundBuffer(&description, &g_engine->primary, nullptr))) return 0;
  // Reached only just after the device was opened, so no slot holds a buffer that this would lose.
  for (SoundSlot& slot : g_engine->slots) slot = SoundSlot{};
  return 1;
}

// Goes from the slots' buffers to the primary buffer and last to the device that made them. Every
// pointer is cleared on the way, so a second call finds nothing to release.
void ReleaseAllSounds() {
  if (!g_engine) return;
  for (SoundSlot& slot : g_engine->slots) {
    if (slot.buffer) {
      slot.buffer->Stop();
      slot.buffer->Release();
    }
    slot = SoundSlot{};
  }
  if (g_engine->primary) g_engine->primary->Release();
  g_engine->primary = nullptr;
  if (g_engine->sound) g_engine->sound->Release();
  g_engine->sound = nullptr;
}

int LoadWaveFile(const char* name, platform::WaveSound& wave) { return platform::ReadWaveFile(name, wave) ? 0 : 1; }

std::uint32_t LoadSoundSlot(const char* name) {
  if (!g_engine || !g_engine->sound || !name) return SOUND_SLOT_NONE;
  // The scan ends at SOUND_SLOT_COUNT when every slot is taken.
  std::uint32_t free = 0;
  while (free < SOUND_SLOT_COUNT && g_engine->slots[free].inUse) ++free;
  if (free == SOUND_SLOT_COUNT) return SOUND_SLOT_NONE;

  platform::WaveSound wave;
  // The file wins over a resource of the same name. LoadWaveFile answers 0 for success, the
  // reverse of LoadWaveResource.
  if (LoadWaveFile(name, wave) != 0 && !LoadWaveResource(name, wave)) return SOUND_SLOT_NONE;
  LPDIRECTSOUNDBUFFER buffer = MakeBuffer(wave);
  if (!buffer) return SOUND_SLOT_NONE;

  // The slot is written only once the buffer is complete, so a failure above leaves it free.
  SoundSlot& slot = g_engine->slots[free];
  slot = SoundSlot{};
  slot.buffer = buffer;
  buffer->GetFrequency(&slot.frequencyAtLoad);
  slot.frequency = slot.frequencyAtLoad;
  slot.bytes = static_cast<DWORD>(wave.samples.size());
  slot.blockAlign = wave.Format().nBlockAlign;
  slot.inUse = true;
  std::size_t length = platform::SjisPrefixLength(name, kNameLength);
  std::memcpy(slot.name, name, length);
  slot.name[length] = 0;
  return free;
}

void FreeSoundSlot(std::uint32_t slot) {
  if (!g_engine || slot >= SOUND_SLOT_COUNT || !g_engine->slots[slot].inUse) return;
  SoundSlot& s = g_engine->slots[slot];
  // The pointer is taken out first, since clearing the slot overwrites it.
  LPDIRECTSOUNDBUFFER buffer = s.buffer;
  s = SoundSlot{};
  if (buffer) {
    buffer->Stop();
    buffer->Release();
  }
}

void PlaySoundSlotOnce(std::uint32_t slot) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  // Without the stop, Play on a sound still running would not start it afresh.
  s->buffer->Stop();
  s->buffer->SetCurrentPosition(0);  // a stopped buffer keeps its place
  s->buffer->Play(0, 0, 0);
}

void PlaySoundSlotLooped(std::uint32_t slot) {
  // There is no rewind here: a sound stopped half way goes on from that place, and only later
  // rounds start at the first sample.
  if (SoundSlot* s = LoadedSlot(slot)) s->buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void StopSoundSlot(std::uint32_t slot) {
  if (SoundSlot* s = LoadedSlot(slot)) s->buffer->Stop();
}

int IsSoundSlotPlaying(std::uint32_t slot) {
  SoundSlot* s = LoadedSlot(slot);
  DWORD status = 0;
  // A status that cannot be read counts as not playing, which also ends the loop of
  // WaitSoundSlotEnd.
  if (!s || FAILED(s->buffer->GetStatus(&status))) return 0;
  return (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

void WaitSoundSlotEnd(std::uint32_t slot) {
  SoundSlot* s = LoadedSlot(slot);
  if (!s) return;
  // The stored frequency stands in when the buffer does not report its current one.
  DWORD frequency = s->frequency;
  s->buffer->GetFrequency(&frequency);
  std::uint64_t frames = s->bytes / (s->blockAlign ? s->blockAlign : 1);
  // Milliseconds, rounded up: 1000 frames at 44100 Hz give 23, so the deadline lies 1023 ms ahead.
  // The 64-bit type keeps frames * 1000 from overflowing. The whole length is counted even if part
  // has been played, and a looping sound ends the wait at this deadline too.
  std::uint64_t length = frequency ? (frames * 1000 + frequency - 1) / frequency : 0;
  std::uint64_t deadline = platform::CurrentClock().Milliseconds() + length + 1000;
  while (IsSoundSlotPlaying(slot) && platform::CurrentClock().Milliseconds() < deadline) Sleep(kWaitPollMs);
}

SoundObject::~SoundObject() { FreeSoundObject(); }

bool SoundObject::LoadSoundObject(const char* name) {
  // The old sound goes first, so its slot is free for the new one; if the load fails, the object
  // is left without a sound.
  FreeSoundObject();
  slot = LoadSoundSlot(name);
  return slot != SOUND_SLOT_NONE;
}

void SoundObject::FreeSoundObject() {
  // Once the engine has ended, its buffers are already released and only the object's number needs
  // resetting.
  if (g_engine && slot < SOUND_SLOT_COUNT) FreeSoundSlot(slot);
  slot = SOUND_SLOT_NONE;
}

void SoundObject::PlaySoundObject(int loop) {
  if (!g_engine || slot == SOUND_SLOT_NONE) return;
  if (loop) {
    PlaySoundSlotLooped(slot);
  } else {
    PlaySoundSlotOnce(slot);
  }
}

void SoundObject::StopSoundObject() {
  if (g_engine && slot != SOUND_SLOT_NONE) StopSoundSlot(slot);
}

bool SoundObject::IsSoundObjectPlaying() const {
  return g_engine && slot != SOUND_SLOT_NONE && IsSoundSlotPlaying(slot) != 0;
}

void SoundObject::WaitSoundObjectEnd() const {
  if (g_engine && slot != SOUND_SLOT_NONE) WaitSoundSlotEnd(slot);
}

// The caller owns the object and gives it back through DeleteSoundObject, whose delete also frees
// the slot and accepts null.
SoundObject* NewSoundObject() { return new SoundObject(); }

void DeleteSoundObject(SoundObject* object) { delete object; }

// Sound devices and buffers over the shared output. A buffer's state is guarded by the output's
// lock, which the mixer holds while it reads the voices.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_output.h"
#include "win/sound.h"

namespace platform {
namespace {

// Plays PCM buffers by handing the voice of each secondary buffer to a shared output that mixes
// them. DirectSoundCreate acquires the output and puts it in a DeviceState; the device makes or
// duplicates buffers, and each of them holds that state, so the output outlasts the device while a
// buffer remains. The state points back at the buffers without owning them. Calls that touch
// shared state enter the output's lock first and then look at whether the device is still open.
// Releasing the device stops its buffers, and their later Play, Stop, Lock and settings calls
// fail.
std::atomic<std::uint32_t> g_nextBufferId{1};

class SoundBuffer;

// What a device and its buffers share; the buffers may outlive the device object.
struct DeviceState {
  std::shared_ptr<SoundOutput> output;
  // Under the output's lock:
  bool open = true;
  // Not owned: a buffer takes itself out in its last Release, before it is deleted.
  std::vector<SoundBuffer*> buffers;
  // Null until one is asked for; later requests get the same object with one more reference.
  SoundBuffer* primary = nullptr;
};

// One block may serve a buffer and its duplicates. Their voices keep raw pointers into bytes, so
// it must not be resized once a buffer exists.
struct SampleData {
  std::vector<BYTE> bytes;
};

// A PCM layout the mixer plays.
struct PcmFormat {
  WORD channels;
  WORD bits;
  DWORD rate;
  // Bytes per frame: two channels of 16 bits give 4, one channel of 8 bits gives 1.
  WORD blockAlign() const { return static_cast<WORD>(channels * bits / 8); }
};

constexpr DWORD kSecondaryFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                  DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS |
                                  DSBCAPS_GETCURRENTPOSITION2;
constexpr DWORD kPrimaryFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE | DSBCAPS_STICKYFOCUS |
                                DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
// Asked for, but not offered here (the controls only on the primary buffer).
constexpr DWORD kUnavailableFlags = DSBCAPS_LOCHARDWARE | DSBCAPS_CTRL3D | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLFX |
                                    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

class SoundBuffer final : public IDirectSoundBuffer {
 public:
  // The primary buffer.
  explicit SoundBuffer(std::shared_ptr<DeviceState> device) : device_(std::move(device)), primary_(true), flags_(0) {}
  // A secondary buffer over data, at its format's rate, full volume, centred.
  SoundBuffer(std::shared_ptr<DeviceState> device, DWORD flags, PcmFormat format, std::shared_ptr<SampleData> data)
      : device_(std::move(device)), primary_(false), flags_(flags), format_(format), data_(std::move(data)) {
    voice_.samples = data_->bytes.data();
    // Whole frames only: 1002 bytes of 4-byte frames give 250, and the last 2 bytes are not
    // counted.
    voice_.frames = static_cast<std::uint32_t>(data_->bytes.size() / format_.blockAlign());
    voice_.channels = format_.channels;
    voice_.bits = format_.bits;
    // The counter is atomic because CreateSoundBuffer builds a secondary buffer before it enters
    // the lock.
    voice_.id = g_nextBufferId++;
    SetRate(format_.rate);
  }

  // Settings a duplicate takes over.
  void CopySettingsFrom(const SoundBuffer& other) {
    // The step and the gains are derived from frequency, volume and pan, so both sets are copied
    // to stay in agreement. Position and playing state are left as in a new voice.
    frequency_ = other.frequency_;
    volume_ = other.volume_;
    pan_ = other.pan_;
    voice_.step = other.voice_.step;
    voice_.gainLeft = other.voice_.gainLeft;
    voice_.gainRight = other.voice_.gainRight;
  }
  bool IsPrimary() const { return primary_; }
  DWORD Flags() const { return flags_; }
  PcmFormat Format() const { return format_; }
  const std::shared_ptr<SampleData>& Data() const { return data_; }

  void StopLocked() { output().StopLocked(voice_); }

  ULONG AddRef() override { return ++refs_; }

  ULONG Release() override {
    ULONG left = --refs_;
    if (left > 0) return left;
    {
      // The voice is a member of this object, so it has to leave the output before the delete, or
      // the mixer could read freed memory.
      auto lock = output().Enter();
      output().StopLocked(voice_);
      std::erase(device_->buffers, this);
      if (device_->primary == this) device_->primary = nullptr;
    }
    delete this;  // may close the output: after the lock is gone
    return 0;
  }
  ~SoundBuffer() = default;  // through Release

  // Both cursors report the same place, and either pointer may be null.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    auto lock = output().Enter();
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    DWORD at = PositionBytes();
    if (play) *play = at;
    if (write) *write = at;
    return DS_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    auto lock = output().Enter();
    if (HRESULT hr = Usable(); FAILED(hr)) return hr;
    if (position >= data_->bytes.size()) return DSERR_INVALIDPARAM;
    // The upper 32 bits hold the frame and the lower 32 the fraction, which starts at zero. With
    // 4-byte frames, byte 10 becomes frame 2 and reads back as byte 8.
    voice_.position = static_cast<std::uint64_t>(position / format_.blockAlign()) << 32;
    return DS_OK;
  }

  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    if (primary_) {
      *status = primaryPlaying_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    } else {
      *status = voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0;
    }
    return DS_OK;
  }

  HRESULT GetVolume(LONG* volume) override {
    return Get(DSBCAPS_CTRLVOLUME, volume, [this] { return volume_; });
  }
  HRESULT SetVolume(LONG volume) override {
    // Going through Control makes a missing control win over a bad value: a buffer made without
    // DSBCAPS_CTRLVOLUME answers DSERR_CONTROLUNAVAIL even here.
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return Control(DSBCAPS_CTRLVOLUME, false);
    return Set(DSBCAPS_CTRLVOLUME, [&] {
      volume_ = volume;
      UpdateGains();
    });
  }
  HRESULT GetPan(LONG* pan) override {
    return Get(DSBCAPS_CTRLPAN, pan, [this] { return pan_; });
  }
  HRESULT SetPan(LONG pan) override {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return Control(DSBCAPS_CTRLPAN, false);
    return Set(DSBCAPS_CTRLPAN, [&] {
      pan_ = pan;
      UpdateGains();
    });
  }
  HRESULT GetFrequency(LPDWORD frequency) override {
    return Get(DSBCAPS_CTRLFREQUENCY, frequency, [this] { return frequency_; });
  }
  HRESULT SetFrequency(DWORD frequency) override {
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
      return Control(DSBCAPS_CTRLFREQUENCY, false);
    }
    return Set(DSBCAPS_CTRLFREQUENCY, [&] { SetRate(frequency == DSBFREQUENCY_ORIGINAL ? format_.rate : frequency); });
  }

  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
               DWORD flags) override {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    // The primary buffer has no data_, so it must be turned away before the size is read.
    if (primary_) return DSERR_PRIOLEVELNEEDED;
    if (locked_) return DSERR_INVALIDCALL;
    const DWORD size = static_cast<DWORD>(data_->bytes.size());
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = PositionBytes();
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // A range past the end wraps to the start: in a 1000-byte buffer, offset 900 with 300 bytes
    // gives a first part of 100 and a second of 200. A caller that passes no place for the second
    // part gets the first 100 only.
    DWORD first = std::min(bytes, size - offset);
    DWORD second = part2 && bytes2 ? bytes - first : 0;
    const BYTE* data = data_->bytes.data();
    try {
      // The caller writes into a copy, so the mixer goes on reading the old samples until Unlock
      // copies the new ones in under the lock. The copy starts with the present contents, so bytes
      // the caller leaves alone keep their value.
      staging_.assign(data + offset, data + offset + first);
      staging_.insert(staging_.end(), data, data + second);
    } catch (const std::bad_alloc&) {
      std::vector<BYTE>().swap(staging_);
      return DSERR_OUTOFMEMORY;
    }
    locked_ = true;
    lockOffset_ = offset;
    lockBytes1_ = first;
    lockBytes2_ = second;
    *part1 = staging_.data();
    *bytes1 = first;
    if (part2) *part2 = second ? staging_.data() + first : nullptr;
    if (bytes2) *bytes2 = second;
    return DS_OK;
  }

  HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override {
    auto lock = output().Enter();
    if (!locked_) return DSERR_INVALIDCALL;
    // Only the pointers Lock gave out are accepted, with lengths up to those locked; a shorter
    // length writes back just that much. After a refusal the buffer stays locked and the call can
    // be repeated.
    if (part1 != staging_.data() || bytes1 > lockBytes1_ ||
        (bytes2 > 0 && (part2 != staging_.data() + lockBytes1_ || bytes2 > lockBytes2_))) {
      return DSERR_INVALIDPARAM;
    }
    BYTE* data = data_->bytes.data();
    std::memcpy(data + lockOffset_, staging_.data(), bytes1);
    if (bytes2 > 0) std::memcpy(data, staging_.data() + lockBytes1_, bytes2);
    locked_ = false;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<BYTE>().swap(staging_);
    return DS_OK;
  }

  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override {
    if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0) return DSERR_INVALIDPARAM;
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    if (primary_) {
      if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;  // the primary buffer only loops
      // Only remembered for GetStatus; the output is not told.
      primaryPlaying_ = true;
      return DS_OK;
    }
    // Set anew by each Play, so a call on a voice already playing can turn looping on or off.
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return output().StartLocked(voice_) ? DS_OK : DSERR_OUTOFMEMORY;
  }

  HRESULT Stop() override {
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    primaryPlaying_ = false;
    output().StopLocked(voice_);
    return DS_OK;
  }

 private:
  SoundOutput& output() { return *device_->output; }

  // With the lock: whether a secondary-buffer call may go on.
  HRESULT Usable() const {
    if (!device_->open) return DSERR_INVALIDCALL;
    return primary_ ? DSERR_INVALIDCALL : DS_OK;
  }
  HRESULT Control(DWORD control, bool inRange) const {
    if (!(flags_ & control)) return DSERR_CONTROLUNAVAIL;
    return inRange ? DS_OK : DSERR_INVALIDPARAM;
  }
  // The read runs under the lock and after the checks, so a failed call leaves the caller's value
  // untouched.
  template <typename T, typename Read>
  HRESULT Get(DWORD control, T* value, Read read) {
    if (!value) return DSERR_INVALIDPARAM;
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    if (HRESULT hr = Control(control, true); FAILED(hr)) return hr;
    *value = read();
    return DS_OK;
  }
  template <typename Write>
  HRESULT Set(DWORD control, Write write) {
    auto lock = output().Enter();
    if (!device_->open) return DSERR_INVALIDCALL;
    if (HRESULT hr = Control(control, true); FAILED(hr)) return hr;
    write();
    return DS_OK;
  }

  DWORD PositionBytes() const { return static_cast<DWORD>(voice_.position >> 32) * format_.blockAlign(); }
  void SetRate(DWORD rate) {
    frequency_ = rate;
    voice_.step = Voice::StepFor(rate);
  }
  // Volume and pan are attenuations in hundredths of a decibel; pan takes off one side.
  void UpdateGains() {
    // Pan only ever lowers a side. With volume -600 and pan 1000, left gets -1600 and right stays
    // at -600; with pan -1000 it is the other way round.
    voice_.gainLeft = GainOf(volume_ - std::max<LONG>(pan_, 0));
    voice_.gainRight = GainOf(volume_ + std::min<LONG>(pan_, 0));
  }

  std::atomic<ULONG> refs_{1};
  std::shared_ptr<DeviceState> device_;
  const bool primary_;
  const DWORD flags_;
  const PcmFormat format_{2, 16, kOutputRate};
  // Null for the primary buffer, so calls that read it must rule that one out first.
  const std::shared_ptr<SampleData> data_;
  // Under the output's lock:
  Voice voice_;
  bool primaryPlaying_ = false;
  DWORD frequency_ = 0;
  LONG volume_ = 0;
  LONG pan_ = 0;
  bool locked_ = false;
  DWORD lockOffset_ = 0;
  DWORD lockBytes1_ = 0;
  DWORD lockBytes2_ = 0;
  std::vector<BYTE> staging_;
};

// The PCM layout of a format, or false for one the mixer cannot play.
bool PlayableFormat(LPCWAVEFORMATEX format, PcmFormat& pcm) {
  // A PCM description may end before cbSize: read the 16 bytes before it only.
  WAVEFORMATEX f{};
  std::memcpy(&f, format, offsetof(WAVEFORMATEX, cbSize));
  pcm = {f.nChannels, f.wBitsPerSample, f.nSamplesPerSec};
  // Channels and bits are limited before blockAlign() is compared, so its product is at most 2 *
  // 16 and fits. The caller's pcm is filled in even when the answer is false.
  return f.wFormatTag == WAVE_FORMAT_PCM && (pcm.channels == 1 || pcm.channels == 2) &&
         (pcm.bits == 8 || pcm.bits == 16) && f.nBlockAlign == pcm.blockAlign() && pcm.rate >= DSBFREQUENCY_MIN &&
         pcm.rate <= DSBFREQUENCY_MAX;
}

class SoundDevice final : public IDirectSound {
 public:
  explicit SoundDevice(std::shared_ptr<DeviceState> state) : state_(std::move(state)) {}

  ULONG AddRef() override { return ++refs_; }

  ULONG Release() override {
    ULONG left = --refs_;
    if (left > 0) return left;
    {
      // The buffers are stopped but not released: their owners still hold references. Clearing
      // open under the lock is what makes their later calls fail.
      auto lock = state_->output->Enter();
      state_->open = false;
      for (SoundBuffer* buffer : state_->buffers) buffer->StopLocked();
    }
    delete this;
    return 0;
  }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC description, LPDIRECTSOUNDBUFFER* buffer, void* outer) override {
    if (!description || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    // Two sizes are accepted: the full structure and the shorter one that ends before
    // guid3DAlgorithm.
    if (description->dwSize != sizeof(DSBUFFERDESC) && description->dwSize != offsetof(DSBUFFERDESC, guid3DAlgorithm)) {
      return DSERR_INVALIDPARAM;
    }
    const DWORD flags = description->dwFlags;
    try {
      if (flags & DSBCAPS_PRIMARYBUFFER) {
        // A volume control asked of the primary buffer gives DSERR_CONTROLUNAVAIL; a flag in
        // neither list gives DSERR_INVALIDPARAM.
        if (flags & ~kPrimaryFlags) return (flags & kUnavailableFlags) ? DSERR_CONTROLUNAVAIL : DSERR_INVALIDPARAM;
        if (description->dwBufferBytes != 0 || description->lpwfxFormat) return DSERR_INVALIDPARAM;
        auto lock = state_->output->Enter();
        if (state_->primary) {
          state_->primary->AddRef();
          *buffer = state_->primary;
          return DS_OK;
        }
        state_->primary = RegisterLocked(std::make_unique<SoundBuffer>(state_), buffer);
        return DS_OK;
      }
      if (flags & ~kSecondaryFlags) return (flags & kUnavailableFlags) ? DSERR_CONTROLUNAVAIL : DSERR_INVALIDPARAM;
      if (!description->lpwfxFormat) return DSERR_INVALIDPARAM;
      PcmFormat format;
      if (!PlayableFormat(description->lpwfxFormat, format)) return DSERR_BADFORMAT;
      const DWORD bytes = description->dwBufferBytes;
      if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
      auto data = std::make_shared<SampleData>();
      // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed around zero.
      data->bytes.assign(bytes, format.bits == 8 ? 0x80 : 0);  // silence
      auto made = std::make_unique<SoundBuffer>(state_, flags, format, std::move(data));
      auto lock = state_->output->Enter();
      RegisterLocked(std::move(made), buffer);
      return DS_OK;
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
  }

  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override {
    if (!original || !duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    try {
      auto lock = state_->output->Enter();
      // Only addresses are compared, so a pointer from elsewhere is refused without being
      // followed.
      auto it = std::find(state_->buffers.begin(), state_->buffers.end(), original);
      if (it == state_->buffers.end()) return DSERR_INVALIDPARAM;  // not one of this device's
      const SoundBuffer& from = **it;
      if (from.IsPrimary()) return DSERR_INVALIDCALL;
      // The copy shares the samples: what is written through one buffer is heard from the other
      // too.
      auto copy = std::make_unique<SoundBuffer>(state_, from.Flags(), from.Format(), from.Data());
      copy->CopySettingsFrom(from);
      RegisterLocked(std::move(copy), duplicate);
      return DS_OK;
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    // The level is checked but not stored, and nothing else here depends on it.
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    return DS_OK;
  }

 private:
  ~SoundDevice() = default;

  // With the lock: the device's list takes the buffer, which its reference then owns.
  SoundBuffer* RegisterLocked(std::unique_ptr<SoundBuffer> buffer, LPDIRECTSOUNDBUFFER* out) {
    // The list may throw while growing; the unique_ptr still owns the buffer then and frees it.
    // Ownership is given up only after the caller's pointer is set.
    state_->buffers.push_back(buffer.get());
    *out = buffer.get();
    return buffer.release();
  }

  std::atomic<ULONG> refs_{1};
  std::shared_ptr<DeviceState> state_;
};

}  // namespace
}  // namespace platform

HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, void* outer) {
  if (!sound) return DSERR_INVALIDPARAM;
  *sound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (device) return DSERR_NODRIVER;  // only the default output exists
  try {
    // If a later step throws or no output is found, this pointer frees the state and the caller's
    // pointer stays null.
    auto state = std::make_shared<platform::DeviceState>();
    state->output = platform::SoundOutput::Acquire();
    if (!state->output) return DSERR_NODRIVER;
    *sound = new platform::SoundDevice(std::move(state));
    return DS_OK;
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
}

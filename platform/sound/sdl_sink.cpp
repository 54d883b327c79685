// The SDL sink: SDL's audio thread pulls the mix in blocks of 1024 frames.
#include <SDL.h>

#include "sound/audio_sink.h"
#include "sound/mixer.h"
#include "win/clock.h"

namespace platform {
namespace {

// Opens an SDL device and feeds it 16-bit stereo frames from one AudioSource. Open keeps a bare
// pointer to that source, so the source must outlive the device. From then on SDL's thread calls
// Pull, which takes the source's lock before rendering. The device sets the pace, so catching up
// does nothing.
class SdlSink : public AudioSink {
 public:
  bool Open(AudioSource& source) override {
    source_ = &source;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlSink::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Must not be called with the source's lock held: closing waits for Pull, and Pull may be
  // waiting for that lock.
  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void CatchUpLocked() override {}
  std::uint64_t TimeOfFrameLocked(std::uint64_t) override { return CurrentClock().Milliseconds(); }

 private:
  static void SDLCALL Pull(void* self, Uint8* stream, int length) {
    AudioSource& source = *static_cast<SdlSink*>(self)->source_;
    std::lock_guard lock(source.Lock());
    // SDL gives the length in bytes and a frame takes four, so 4096 bytes ask for 1024 frames.
    source.RenderLocked(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
  }

  AudioSource* source_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioSink> MakeSdlAudioSink() { return std::make_unique<SdlSink>(); }

}  // namespace platform

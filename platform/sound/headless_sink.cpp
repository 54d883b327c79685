// The headless sink: whenever the output is used it mixes the frames that the clock says are due
// since it opened, so a test that moves the clock hears exactly that much.
#include <array>
#include <cstdlib>
#include <cstring>

#include "sound/audio_sink.h"
#include "sound/mixer.h"
#include "win/clock.h"

namespace platform {
namespace {

constexpr std::size_t kRenderFrames = 4096;

class HeadlessSink : public AudioSink {
 public:
  bool Open(AudioSource& source) override {
    source_ = &source;
    baseMs_ = CurrentClock().Milliseconds();
    return true;
  }
  void Close() override {}

  void CatchUpLocked() override {
    std::uint64_t now = CurrentClock().Milliseconds();
    if (now < baseMs_) {  // another clock was put in: count from here
      baseMs_ = now;
      baseFrame_ = rendered_;
    }
    std::uint64_t due = baseFrame_ + (now - baseMs_) * kOutputRate / 1000;
    while (rendered_ < due) {
      std::size_t n = due - rendered_ < kRenderFrames ? static_cast<std::size_t>(due - rendered_) : kRenderFrames;
      source_->RenderLocked(chunk_.data(), n);
      rendered_ += n;
    }
  }

  std::uint64_t TimeOfFrameLocked(std::uint64_t frame) override {
    if (frame < baseFrame_) return baseMs_;
    return baseMs_ + ((frame - baseFrame_) * 1000 + kOutputRate - 1) / kOutputRate;
  }

 private:
  AudioSource* source_ = nullptr;
  std::array<std::int16_t, 2 * kRenderFrames> chunk_;
  std::uint64_t baseMs_ = 0;     // the clock's time of baseFrame_
  std::uint64_t baseFrame_ = 0;
  std::uint64_t rendered_ = 0;
};

}  // namespace

std::unique_ptr<AudioSink> MakeHeadlessAudioSink() { return std::make_unique<HeadlessSink>(); }

std::unique_ptr<AudioSink> MakeAudioSink() {
  const char* backend = std::getenv("TVWIN_BACKEND");
  if (backend && std::strcmp(backend, "headless") == 0) return MakeHeadlessAudioSink();
  return MakeSdlAudioSink();
}

}  // namespace platform

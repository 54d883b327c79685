// The process's one sound output: the voices that play, the mixer, the sink, and the record of
// what played. Every device of the process shares it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/audio_sink.h"
#include "sound/mixer.h"

namespace platform {

class SoundOutput : public AudioSource {
 public:
  // The output, opened by the first user and closed after the last one lets it go; null when no
  // output opens. Never let the last reference go while holding the lock.
  static std::shared_ptr<SoundOutput> Acquire();
  // The open output, if any.
  static std::shared_ptr<SoundOutput> Current();

  explicit SoundOutput(std::unique_ptr<AudioSink> sink) : sink_(std::move(sink)) {}
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Takes the lock, once the sink has caught up with the clock.
  std::unique_lock<std::mutex> Enter();

  // With the lock held: starts or stops a voice (playing, in the mix, on the record). Starting
  // fails only for want of memory.
  bool StartLocked(Voice& voice);
  void StopLocked(Voice& voice);

  std::mutex& Lock() override { return mutex_; }
  void RenderLocked(std::int16_t* out, std::size_t frames) override;

 private:
  std::mutex mutex_;
  std::unique_ptr<AudioSink> sink_;
  bool open_ = false;
  Mixer mixer_;
  std::vector<Voice*> playing_;
  std::uint64_t rendered_ = 0;  // output frames so far
};

}  // namespace platform

// Where the mixed sound goes: the small interface between the sound output and a backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

// What a sink plays: 16-bit stereo frames at kOutputRate, rendered under the source's lock.
class AudioSource {
 public:
  virtual std::mutex& Lock() = 0;
  // Fills frames frames; the caller holds Lock().
  virtual void RenderLocked(std::int16_t* out, std::size_t frames) = 0;

 protected:
  ~AudioSource() = default;
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Starts taking the source's output; false when no output opens.
  virtual bool Open(AudioSource& source) = 0;
  // Stops taking it. Called without the source's lock, which a device thread may be waiting for.
  virtual void Close() = 0;
  // With the lock held: renders what is due by the clock (a sink that mixes on the clock); a
  // device that pulls the sound itself does nothing.
  virtual void CatchUpLocked() = 0;
  // With the lock held: the clock's time at which an output frame is heard.
  virtual std::uint64_t TimeOfFrameLocked(std::uint64_t frame) = 0;
};

// Mixes on the layer's clock (win/clock.h) whenever the output is used, into nothing.
std::unique_ptr<AudioSink> MakeHeadlessAudioSink();
// Plays through SDL2's audio subsystem (only that subsystem is started).
std::unique_ptr<AudioSink> MakeSdlAudioSink();
// The one TVWIN_BACKEND names: headless for "headless", else SDL.
std::unique_ptr<AudioSink> MakeAudioSink();

}  // namespace platform

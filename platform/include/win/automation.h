// Controls of the layer for tests: what would leave the process is recorded instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// While on, ShellExecute records the argument vector it would start instead of starting it.
void RecordShellOpens(bool on);
// The recorded argument vectors, oldest first; the record is emptied.
std::vector<std::vector<std::string>> TakeShellOpens();

// Sound: while on, the output keeps what it mixed and when each buffer started and stopped.
struct SoundEvent {
  enum Kind { kPlay, kLoop, kStop, kEnd };  // played once, looped, stopped, ran out
  Kind kind;
  std::uint32_t buffer;          // the buffer, numbered in the order buffers were made
  std::uint64_t frame;           // the output frame it happened at
  std::uint64_t milliseconds;    // the clock's time of that frame
};
struct SoundRecord {
  std::vector<SoundEvent> events;
  std::vector<std::int16_t> samples;  // the mixed output: left, right, at 44100 frames a second
};
void RecordSounds(bool on);
// What was recorded up to the clock's present (the headless output mixes what is due first); the
// record is emptied.
SoundRecord TakeSoundRecord();

}  // namespace platform

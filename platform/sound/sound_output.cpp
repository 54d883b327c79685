// The shared sound output and the sound record of the tests.
#include "sound/sound_output.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "win/automation.h"

namespace platform {
namespace {

// Keeps one output open for as long as somebody holds it, and logs what it plays while recording
// is on. Voices enter playing_ through StartLocked and leave through StopLocked, or in
// RenderLocked once the mixer has run them out. All three expect the output's lock to be held and
// stamp their events from rendered_. The recorder's mutex is taken inside that lock, never the
// other way round.
struct Recorder {
  std::mutex mutex;
  std::atomic<bool> on{false};
  SoundRecord record;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

struct OutputSlot {
  std::mutex mutex;
  // Weak, so that the slot itself does not keep the output open.
  std::weak_ptr<SoundOutput> output;
};

OutputSlot& TheOutput() {
  static OutputSlot slot;
  return slot;
}

// The record is the tests': what does not fit in memory is left out of it.
void Record(SoundEvent::Kind kind, std::uint32_t buffer, std::uint64_t frame, std::uint64_t ms) {
  Recorder& r = TheRecorder();
  if (!r.on) return;
  std::lock_guard lock(r.mutex);
  try {
    r.record.events.push_back({kind, buffer, frame, ms});
  } catch (const std::bad_alloc&) {
  }
}

void RecordSamples(const std::int16_t* samples, std::size_t count) {
  Recorder& r = TheRecorder();
  if (!r.on) return;
  std::lock_guard lock(r.mutex);
  try {
    r.record.samples.insert(r.record.samples.end(), samples, samples + count);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

std::shared_ptr<SoundOutput> SoundOutput::Acquire() {
  OutputSlot& slot = TheOutput();
  std::lock_guard lock(slot.mutex);
  if (std::shared_ptr<SoundOutput> open = slot.output.lock()) return open;
  std::shared_ptr<SoundOutput> output;
  try {
    output = std::make_shared<SoundOutput>(MakeAudioSink());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // On failure open_ is still false, so the destructor does not close a sink that never opened.
  if (!output->sink_->Open(*output)) return nullptr;
  output->open_ = true;
  slot.output = output;
  return output;
}

std::shared_ptr<SoundOutput> SoundOutput::Current() {
  OutputSlot& slot = TheOutput();
  std::lock_guard lock(slot.mutex);
  return slot.output.lock();
}

SoundOutput::~SoundOutput() {
  if (open_) sink_->Close();
}

std::unique_lock<std::mutex> SoundOutput::Enter() {
  std::unique_lock lock(mutex_);
  // Catching up comes before the caller changes a voice, so frames already due are mixed with the
  // voices as they were.
  sink_->CatchUpLocked();
  return lock;
}

bool SoundOutput::StartLocked(Voice& voice) {
  // Keeps a voice from entering playing_ twice, which would mix it twice.
  if (voice.playing) return true;
  try {
    playing_.push_back(&voice);
  } catch (const std::bad_alloc&) {
    return false;
  }
  voice.playing = true;
  Record(voice.looping ? SoundEvent::kLoop : SoundEvent::kPlay, voice.id, rendered_, sink_->TimeOfFrameLocked(rendered_));
  return true;
}

// playing_ holds bare pointers, so a voice that still plays has to be stopped before its memory
// goes.
void SoundOutput::StopLocked(Voice& voice) {
  if (!voice.playing) return;
  voice.playing = false;
  std::erase(playing_, &voice);
  Record(SoundEvent::kStop, voice.id, rendered_, sink_->TimeOfFrameLocked(rendered_));
}

void SoundOutput::RenderLocked(std::int16_t* out, std::size_t frames) {
  if (playing_.empty()) {
    std::memset(out, 0, frames * 2 * sizeof *out);
  } else {
    mixer_.Mix(playing_, out, frames);
    std::erase_if(playing_, [this](Voice* v) {
      if (v->playing) return false;
      // endedAt counts from the start of this call and rendered_ has not moved yet: with 4096
      // rendered and endedAt 100, the end is frame 4196.
      std::uint64_t frame = rendered_ + v->endedAt;
      Record(SoundEvent::kEnd, v->id, frame, sink_->TimeOfFrameLocked(frame));
      return true;
    });
  }
  RecordSamples(out, 2 * frames);
  rendered_ += frames;
}

void RecordSounds(bool on) {
  Recorder& r = TheRecorder();
  std::lock_guard lock(r.mutex);
  r.on = on;
}

SoundRecord TakeSoundRecord() {
  // Entering renders what is due, so the record includes it; the lock is dropped again within this
  // statement.
  if (std::shared_ptr<SoundOutput> output = SoundOutput::Current()) output->Enter();
  Recorder& r = TheRecorder();
  std::lock_guard lock(r.mutex);
  SoundRecord taken = std::move(r.record);
  r.record = {};
  return taken;
}

}  // namespace platform

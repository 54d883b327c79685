/*
 * Drives one MCI device through a single shared record, which an open fills in and a close resets,
 * playing mark included.
 */
#include "shell/midi_player.h"

namespace {

constexpr char kSequencer[] = "sequencer";
MidiState g_midi;

void PlayFrom(HWND window, DWORD flags) {
  MCI_DGV_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<std::uintptr_t>(window);
  mciSendCommand(g_midi.device, MCI_PLAY, MCI_NOTIFY | flags, reinterpret_cast<std::uintptr_t>(&play));
}

}  // namespace

const MidiState& GetMidiState() { return g_midi; }

void CloseAllMidi() {
  if (g_midi.open) mciSendCommand(g_midi.device, MCI_CLOSE, MCI_WAIT, 0);
  g_midi = MidiState{};
}

int OpenMidiSequencer(HWND, const char* file) {
  // The old file goes before the new one is tried, so a failed open leaves nothing open.
  if (g_midi.open) CloseMidi();
  MCI_DGV_OPEN_PARMS open{};
  open.lpstrDeviceType = kSequencer;
  open.lpstrElementName = file;
  if (!file || mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT,
                              reinterpret_cast<std::uintptr_t>(&open)) != 0) {
    return 0;
  }
  g_midi.device = open.wDeviceID;
  g_midi.open = 1;
  return 1;
}

void CloseMidi() {
  if (g_midi.open) mciSendCommand(g_midi.device, MCI_CLOSE, 0, 0);
  g_midi = MidiState{};
}

void PlayMidi(HWND window) {
  if (!g_midi.open) return;
  g_midi.playing = 1;
  // The seek waits for its end because PlayFrom gets no start position here and plays from
  // wherever the device stands.
  mciSendCommand(g_midi.device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, 0);
  PlayFrom(window, 0);
}

void ReplayMidi(HWND window) {
  if (!g_midi.open || !g_midi.playing) return;
  // PlayFrom zeroes its parameters, so MCI_FROM means position 0 and no seek is needed.
  PlayFrom(window, MCI_FROM);
}

int IsMidiPlaying() { return g_midi.playing; }

// A MIDI player on the media control interface's "sequencer" device: one file at a time, played
// from its start with a notice to a window at its end. Nothing in the game plays MIDI; the layer
// has no sequencer device, so every open fails and nothing plays.
#pragma once

#include "win/mmsys.h"
#include "win/user.h"

struct MidiState {
  MCIDEVICEID device = 0;
  int open = 0;
  int playing = 0;
};
const MidiState& GetMidiState();

// Closes the open sequencer, waiting.
void CloseAllMidi();
// Closes an open file first, then opens file on the sequencer, waiting; 1 when it opened.
int OpenMidiSequencer(HWND window, const char* file);
void CloseMidi();
// When open: playing, from the start, with the end told to window (MM_MCINOTIFY).
void PlayMidi(HWND window);
// When open and playing: from position 0 again, with the notice.
void ReplayMidi(HWND window);
int IsMidiPlaying();

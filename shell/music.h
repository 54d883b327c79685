// The music channel's state machine: the title track, a track by the current nation's country
// code, and the opening's pending track. Every play needs the music switch, which the settings
// file never leaves on, so in this program the music stays silent while its choices are made.
#pragma once

#include "win/user.h"

inline constexpr int MUSIC_TRACK_COUNT = 12;  // "M01.wav" .. "M11.wav", "M14.wav"
inline constexpr int TITLE_TRACK = 1;
inline constexpr int NO_TRACK = -1;

struct MusicState {
  HWND owner = nullptr;  // set by InitMusic
  int playing = 0;
  int track = NO_TRACK;
  int loaded = NO_TRACK;  // the track last loaded into the channel; NO_TRACK forces a load
  int next = NO_TRACK;    // the opening's next track
  int pending = 0;        // the opening's track plays
};
const MusicState& GetMusicState();

// The file name of track 0..11, null otherwise.
const char* MusicTrackName(int track);
// The track of a nation's country code (0 when the code has none).
int TrackOfCountry(int country);

void InitMusic(HWND frame);
void ShutdownMusic();
// Only while initialised and silent: the track of the current nation's country code with a game
// open (no track outside nations 1..9), the title track without one. 1.
int SelectNationMusic();
// Plays the chosen track, looping, when initialised, silent, switched on and a track is set.
void ResumeMusic();
// Unless the last track plays: stop, choose the title track and play it when switched on.
void PlayTitleMusic();
void StopMusic();
// The end of a track (MM_MCINOTIFY): plays it again when switched on or pending.
void OnMusicNotify();

// The opening's track: the next one, a pause for the movie (the pending flag, cleared), a stop of
// what plays, and the play-or-stop toggle of the next track.
void SetMusicTrack(int track);
int PauseMusicForMovie();
void StopMusicIfPlaying();
void TogglePendingMusic();
void ClearMusicPending();

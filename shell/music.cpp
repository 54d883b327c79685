/*
 * Keeps the choice of a track apart from its playing. SelectNationMusic only records a track,
 * ResumeMusic starts it, and StopMusic silences the channel but keeps the choice for a later
 * resume. The pending toggle takes its track from a separate next field. All of them share
 * g_music, whose playing mark blocks a new choice or a resume until a stop clears it.
 */
#include "shell/music.h"

#include "model/settings_record.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/sound_glue.h"
#include "support/sound.h"

namespace {

constexpr const char* kTracks[MUSIC_TRACK_COUNT] = {"M01.wav", "M02.wav", "M03.wav", "M04.wav", "M05.wav", "M06.wav",
                                                    "M07.wav", "M08.wav", "M09.wav", "M10.wav", "M11.wav", "M14.wav"};
constexpr int LAST_TRACK = MUSIC_TRACK_COUNT - 1;

// The track of each country code 0..28.
constexpr signed char kTrackOfCountry[] = {2, 7, 7, 2, 4, 8, 7, 5, 5, 3, 9, 6, 6, 5, 6,
                                           8, 6, 6, 6, 3, 3, 4, 4, 6, 3, 5, 3, 8, 10};

MusicState g_music;

bool SwitchedOn() { return GetOptionSwitches()[OPT_MUSIC] == 1; }

// Loads the track when it is not the one the channel holds, and plays it looping.
void PlayTrack(int track) {
  SoundObject* channel = GetMusicChannel();
  const char* name = MusicTrackName(track);
  if (!channel || !name) return;
  // An empty channel slot forces a load even when the track number matches.
  if (track != g_music.loaded || channel->slot == SOUND_SLOT_NONE) {
    char folder[SETTINGS_PATH_SIZE] = {};
    GetDataFolder(FOLDER_MUSIC, folder);
    char path[2 * SETTINGS_PATH_SIZE];
    // Cleared before the attempt, so that after a failed load the next play tries the file again.
    g_music.loaded = NO_TRACK;
    if (!JoinPath(path, sizeof path, folder, name) || !channel->LoadSoundObject(path)) return;
    g_music.loaded = track;
  }
  channel->PlaySoundObject(1);
}

}  // namespace

const MusicState& GetMusicState() { return g_music; }

const char* MusicTrackName(int track) { return track >= 0 && track < MUSIC_TRACK_COUNT ? kTracks[track] : nullptr; }

int TrackOfCountry(int country) {
  // Entries are one byte each, so sizeof gives 29: code 28 yields track 10, "M11.wav", while code
  // 29 falls back to 0.
  constexpr int kCodes = static_cast<int>(sizeof kTrackOfCountry);
  return country >= 0 && country < kCodes ? kTrackOfCountry[country] : 0;
}

void InitMusic(HWND frame) {
  g_music = MusicState{};
  g_music.owner = frame;
}

void ShutdownMusic() {
  StopMusic();
  g_music = MusicState{};
}

int SelectNationMusic() {
  if (!g_music.owner || g_music.playing) return 1;
  const GameStateRecord* game = GetGameState();
  if (!IsGameOpen() || !game) {
    g_music.track = TITLE_TRACK;
    return 1;
  }
  if (game->nation < 1 || game->nation > NATION_COUNT) {
    g_music.playing = 0;
    return 1;
  }
  g_music.track = TrackOfCountry(GetNationRecord(game->nation)->country);
  // Makes the next play read the file again, even for the same track.
  g_music.loaded = NO_TRACK;
  return 1;
}

void ResumeMusic() {
  if (!g_music.owner || g_music.playing || !SwitchedOn() || g_music.track == NO_TRACK) return;
  g_music.playing = 1;
  PlayTrack(g_music.track);
}

void PlayTitleMusic() {
  // Track 11 is not in the country table; it gets here only through SetMusicTrack and the toggle.
  if (g_music.playing && g_music.track == LAST_TRACK) return;
  // Needed before ResumeMusic, which does nothing while the playing mark is set.
  StopMusic();
  g_music.track = TITLE_TRACK;
  if (SwitchedOn()) ResumeMusic();
}

void StopMusic() {
  if (SoundObject* channel = GetMusicChannel()) channel->StopSoundObject();
  g_music.playing = 0;
}

void OnMusicNotify() {
  if (!SwitchedOn() && !g_music.pending) return;
  if (g_music.track != NO_TRACK && SwitchedOn()) PlayTrack(g_music.track);
}

void SetMusicTrack(int track) { g_music.next = track; }

int PauseMusicForMovie() {
  // Read before it is cleared, so the caller learns whether the opening's track was pending.
  const int pending = g_music.pending;
  g_music.pending = 0;
  StopMusic();
  return pending;
}

void StopMusicIfPlaying() {
  if (g_music.playing) StopMusic();
}

void TogglePendingMusic() {
  g_music.pending = g_music.pending ? 0 : 1;
  if (!g_music.pending) {
    StopMusic();
    return;
  }
  if (!SwitchedOn() || !MusicTrackName(g_music.next)) return;
  // The next field is kept, so a later toggle can start the same track again.
  g_music.track = g_music.next;
  g_music.playing = 1;
  PlayTrack(g_music.track);
}

void ClearMusicPending() { g_music.pending = 0; }

// The movie player: one AVI movie at a time in a child window of its parent, over the media
// control interface's "avivideo" device (used by the opening sequence).
#pragma once

#include "win/mmsys.h"
#include "win/user.h"

// Told when a movie has played to its end.
class MovieOwner {
 public:
  virtual ~MovieOwner() = default;
  virtual void OnMovieEnd() {}
};

struct MoviePlayerState {
  HWND movieWindow;
  MCIDEVICEID device;
  int playing;
  int open;
  RECT rect;  // where the movie shows, at its own size
  MovieOwner* owner;
  int notify;  // tell the owner at the end
};
const MoviePlayerState& GetMoviePlayerState();

// 1 when the "avivideo" device can be opened.
int OpenMovieDevice();
// Closes a movie already open, then opens the file in a hidden child window of parent. A file that
// cannot be opened is said in an exclamation box ("Unable to open Movie = " and the path); 0 then.
int OpenMovieFile(HWND parent, const char* path);
// Moves the movie window to (x, y) at the movie's size and shows it.
void PlaceMovieWindow(int x, int y);
// Flips the playing flag: plays (mode 2: backwards), telling window at the end, or pauses (mode
// 0, or when the flag became 0).
void PlayMovie(HWND window, int mode);
void SetMovieSound(int on);
// Pauses a playing movie, then steps one frame: forward for direction 5, else backward.
void StepMovie(HWND window, int direction);
void CloseMovie(HWND parent);
// The owner told at the end (when notify is non-zero); the player does not own it until
// DeleteMovieOwner.
void SetMovieOwner(MovieOwner* owner, int notify);
// MM_MCINOTIFY's wParam: a successful end tells the owner.
void OnMovieNotify(WPARAM code, LPARAM device);
void DeleteMovieOwner();

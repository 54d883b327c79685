// The movie player.
#include "support/movie_player.h"

#include <cstdio>

#include "win/dialog.h"

namespace {

// The one movie slot that these functions share. The open flag guards the device id and the movie
// window.
MoviePlayerState g_movie{};

}  // namespace

const MoviePlayerState& GetMoviePlayerState() { return g_movie; }

// A probe: it opens the device type without a file and closes it at once, leaving g_movie alone.
int OpenMovieDevice() {
  MCI_DGV_OPEN_PARMS open{};
  open.lpstrDeviceType = "avivideo";
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<std::uintptr_t>(&open)) != 0) return 0;
  mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
  return 1;
}

int OpenMovieFile(HWND parent, const char* path) {
  // The slot holds one device id, so the earlier movie must be closed before its id is
  // overwritten.
  if (g_movie.open) CloseMovie(parent);
  MCI_DGV_OPEN_PARMS open{};
  open.lpstrDeviceType = "avivideo";
  open.lpstrElementName = path;
  open.dwStyle = WS_CHILD;
  open.hWndParent = parent;
  MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS,
                                  reinterpret_cast<std::uintptr_t>(&open));
  if (error) {
    char text[300];
    std::snprintf(text, sizeof text, "Unable to open Movie = %s", path ? path : "");
    MessageBox(parent, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
    return 0;
  }
  g_movie.device = open.wDeviceID;
  g_movie.open = 1;
  g_movie.playing = 0;
  // The window stays hidden until PlaceMovieWindow has put it in position, so it doesn't show at
  // the wrong place.
  MCI_DGV_WINDOW_PARMS window{};
  window.nCmdShow = SW_HIDE;
  mciSendCommand(g_movie.device, MCI_WINDOW, MCI_DGV_WINDOW_STATE, reinterpret_cast<std::uintptr_t>(&window));
  MCI_DGV_STATUS_PARMS status{};
  // The device makes the movie window itself, so its handle has to be asked for. PlaceMovieWindow
  // moves and shows it.
  status.dwItem = MCI_DGV_STATUS_HWND;
  mciSendCommand(g_movie.device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<std::uintptr_t>(&status));
  g_movie.movieWindow = reinterpret_cast<HWND>(status.dwReturn);
  return g_movie.open;
}

void PlaceMovieWindow(int x, int y) {
  if (!g_movie.open) return;
  MCI_DGV_RECT_PARMS where{};
  mciSendCommand(g_movie.device, MCI_WHERE, MCI_DGV_WHERE_SOURCE, reinterpret_cast<std::uintptr_t>(&where));
  int width = static_cast<int>(where.rc[2] - where.rc[0]), height = static_cast<int>(where.rc[3] - where.rc[1]);
  // A 320 by 240 movie placed at (10, 20) gets the rectangle 10, 20, 330, 260.
  g_movie.rect = RECT{x, y, x + width, y + height};
  MoveWindow(g_movie.movieWindow, x, y, width, height, TRUE);
  ShowWindow(g_movie.movieWindow, SW_SHOW);
}

void PlayMovie(HWND window, int mode) {
  if (!g_movie.open) return;
  // The flag is flipped before it is tested, so calling twice with mode 1 first plays and then
  // pauses.
  g_movie.playing = !g_movie.playing;
  if (mode == 0 || !g_movie.playing) {
    mciSendCommand(g_movie.device, MCI_PAUSE, 0, 0);
    return;
  }
  MCI_DGV_PLAY_PARMS play{};
  // Play returns at once. This window later gets MM_MCINOTIFY, whose wParam belongs in
  // OnMovieNotify.
  play.dwCallback = reinterpret_cast<std::uintptr_t>(window);
  mciSendCommand(g_movie.device, MCI_PLAY, MCI_NOTIFY | (mode == 2 ? MCI_DGV_PLAY_REVERSE : 0),
                 reinterpret_cast<std::uintptr_t>(&play));
}

void SetMovieSound(int on) {
  if (!g_movie.open) return;
  MCI_SET_PARMS set{};
  set.dwAudio = MCI_SET_AUDIO_ALL;
  mciSendCommand(g_movie.device, MCI_SET, MCI_SET_AUDIO | (on == 1 ? MCI_SET_ON : MCI_SET_OFF),
                 reinterpret_cast<std::uintptr_t>(&set));
}

void StepMovie(HWND, int direction) {
  if (!g_movie.open) return;
  if (g_movie.playing) {
    // The flag is cleared along with the pause, so the next PlayMovie with a non-zero mode starts
    // playing again.
    g_movie.playing = 0;
    mciSendCommand(g_movie.device, MCI_PAUSE, 0, 0);
  }
  MCI_DGV_STEP_PARMS step{};
  step.dwFrames = 1;
  mciSendCommand(g_movie.device, MCI_STEP, MCI_DGV_STEP_FRAMES | (direction == 5 ? 0 : MCI_DGV_STEP_REVERSE),
                 reinterpret_cast<std::uintptr_t>(&step));
}

// Works with no movie open too. The owner and notify fields are kept, so an owner set before
// OpenMovieFile survives its closing of an earlier movie.
void CloseMovie(HWND parent) {
  if (g_movie.open) mciSendCommand(g_movie.device, MCI_CLOSE, 0, 0);
  g_movie.device = 0;
  g_movie.open = 0;
  g_movie.playing = 0;
  g_movie.movieWindow = nullptr;
  if (parent) InvalidateRect(parent, nullptr, TRUE);
}

// Only replaces the pointer. A previous owner is not deleted, so its holder must still release it.
void SetMovieOwner(MovieOwner* owner, int notify) {
  g_movie.owner = owner;
  g_movie.notify = notify;
}

void OnMovieNotify(WPARAM code, LPARAM) {
  // Aborted, superseded and failed plays also send a notification. They are ignored here and don't
  // count as an end.
  if (code != MCI_NOTIFY_SUCCESSFUL) return;
  g_movie.playing = 0;
  // Called last, with playing already cleared, so the owner sees a stopped movie and can start
  // another from inside the call.
  if (g_movie.notify && g_movie.owner) g_movie.owner->OnMovieEnd();
}

void DeleteMovieOwner() {
  delete g_movie.owner;
  g_movie.owner = nullptr;
  g_movie.notify = 0;
}

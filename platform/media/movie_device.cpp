// The media control interface's "avivideo" device: AVI movies shown frame by frame in a window.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "win/avi.h"
#include "win/mmsys.h"
#include "win/text.h"
#include "win/user.h"

namespace platform {
namespace {

constexpr char kMovieClass[] = "AVIWnd32";
constexpr UINT_PTR kFrameTimer = 1;

// Once registered, a device is reached only through the map and under g_mutex. frame is a
// zero-based index into movie.frames; to is -1 when a play has no explicit end.
struct Device {
  MCIDEVICEID id = 0;
  bool fileOpen = false;
  AviMovie movie;
  HWND window = nullptr;
  int frame = 0;
  bool playing = false;
  bool reverse = false;
  int to = -1;  // the frame a play ends on
  HWND notify = nullptr;
  bool audio = true;
};

std::mutex g_mutex;
// The map is allocated once and not destroyed at exit, so a late window message can still look
// into it.
std::map<MCIDEVICEID, std::unique_ptr<Device>>& Devices() {
  static auto* devices = new std::map<MCIDEVICEID, std::unique_ptr<Device>>;
  return *devices;
}
// Guarded by g_mutex. Counting starts at 1, leaving 0 for a device not yet registered.
MCIDEVICEID g_next = 1;

// Needs g_mutex held, and the pointer is good only while it stays held, since MCI_CLOSE on another
// thread may erase the device.
Device* Find(MCIDEVICEID id) {
  auto it = Devices().find(id);
  return it == Devices().end() ? nullptr : it->second.get();
}
Device* OfWindow(HWND window) {
  for (auto& [id, d] : Devices()) {
    if (d->window == window) return d.get();
  }
  return nullptr;
}

void Notify(HWND window, WPARAM code, MCIDEVICEID id) {
  // Posting does not run the receiver's window procedure, so this can be called with g_mutex held.
  if (window && IsWindow(window)) PostMessage(window, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

// Ends a play: the waiting notification goes with the code.
void EndPlay(Device& d, WPARAM code) {
  if (d.window) KillTimer(d.window, kFrameTimer);
  bool was = d.playing;
  d.playing = false;
  // notify is cleared before posting, so one play gives at most one notification. With nothing
  // playing, none is sent.
  HWND notify = d.notify;
  d.notify = nullptr;
  if (was && notify) Notify(notify, code, d.id);
}

void Show(Device& d) {
  // This only marks the window for painting; the WM_PAINT that follows takes the lock itself.
  if (d.window) InvalidateRect(d.window, nullptr, FALSE);
}

LRESULT MovieProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      if (wParam != kFrameTimer) return 0;
      std::unique_lock lock(g_mutex);
      Device* d = OfWindow(window);
      // A timer message already queued when the play stopped, or the device closed, ends here.
      if (!d || !d->playing) return 0;
      int last = static_cast<int>(d->movie.frames.size()) - 1;
      int end = d->to >= 0 ? d->to : (d->reverse ? 0 : last);
      // The end is tested before the step, so the final frame stays up for a full period. With
      // three frames from 0, two ticks show frames 1 and 2, and the third ends the play.
      if (d->frame == end) {
        EndPlay(*d, MCI_NOTIFY_SUCCESSFUL);
        return 0;
      }
      d->frame = std::clamp(d->frame + (d->reverse ? -1 : 1), 0, last);
      Show(*d);
      return 0;
    }
    // Claiming the background as erased avoids a flash between frames, as the picture covers it
    // anyway.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint may send WM_ERASEBKGND back to this procedure, so it runs before the lock is
      // taken. It needs its EndPaint even when no device is found.
      HDC dc = BeginPaint(window, &ps);
      std::unique_lock lock(g_mutex);
      if (Device* d = OfWindow(window); d && !d->movie.frames.empty()) {
        // The frame and its colour table as one packed picture.
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        std::memcpy(info.data(), &d->movie.format, sizeof(BITMAPINFOHEADER));
        if (!d->movie.colours.empty()) {
          std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), d->movie.colours.data(),
                      d->movie.colours.size() * sizeof(RGBQUAD));
        }
        const auto& frame = d->movie.frames[static_cast<std::size_t>(d->frame)];
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(d->movie.Width()), static_cast<DWORD>(d->movie.Height()), 0, 0, 0,
                          static_cast<UINT>(d->movie.Height()), frame.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                          DIB_RGB_COLORS);
      }
      lock.unlock();
      EndPaint(window, &ps);
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void EnsureClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = MovieProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMovieClass;
    RegisterClass(&wc);
  });
}

// Registers the device last, so each failure return simply drops d and leaves the map unchanged.
// Without MCI_OPEN_ELEMENT the device has no movie or window, and mciSendCommand then accepts just
// MCI_CLOSE and MCI_SET for it.
MCIERROR Open(std::uintptr_t flags, MCI_DGV_OPEN_PARMS* p) {
  if (!p) return MCIERR_MISSING_PARAMETER;
  if (!(flags & MCI_OPEN_TYPE) || !p->lpstrDeviceType || !SjisEqualNoCase(p->lpstrDeviceType, "avivideo")) {
    return MCIERR_INVALID_DEVICE_NAME;
  }
  auto d = std::make_unique<Device>();
  if (flags & MCI_OPEN_ELEMENT) {
    if (!p->lpstrElementName || !ReadAviFile(p->lpstrElementName, d->movie)) {
      // The file attributes tell a missing file from one that exists but cannot be used as a
      // movie.
      return GetFileAttributes(p->lpstrElementName ? p->lpstrElementName : "") == INVALID_FILE_ATTRIBUTES
                 ? MCIERR_FILE_NOT_FOUND
                 : MCIERR_INVALID_FILE;
    }
    d->fileOpen = true;
    EnsureClass();
    HWND parent = (flags & MCI_DGV_OPEN_PARENT) ? p->hWndParent : nullptr;
    DWORD style = (flags & MCI_DGV_OPEN_WS) ? p->dwStyle : (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW);
    // The window starts hidden, even if the caller's style asks otherwise, until it is shown, for
    // instance through MCI_WINDOW.
    style &= ~WS_VISIBLE;
    // Creating a window sends it messages at once, so g_mutex is not held yet.
    d->window = CreateWindowEx(0, kMovieClass, p->lpstrElementName, style, 0, 0, d->movie.Width(), d->movie.Height(),
                               parent, nullptr, nullptr, nullptr);
    if (!d->window) return MCIERR_INVALID_FILE;
  }
  std::lock_guard lock(g_mutex);
  d->id = g_next++;
  p->wDeviceID = d->id;
  // std::move is only a cast, so d->id can still be read for the key; ownership passes in the
  // assignment.
  Devices()[d->id] = std::move(d);
  return 0;
}

}  // namespace
}  // namespace platform

MCIERROR mciSendCommand(MCIDEVICEID id, UINT message, std::uintptr_t flags, std::uintptr_t parameters) {
  using namespace platform;
  // Open takes g_mutex itself, and the mutex is not recursive, so this must come before the lock.
  if (message == MCI_OPEN) return Open(flags, reinterpret_cast<MCI_DGV_OPEN_PARMS*>(parameters));
  std::unique_lock lock(g_mutex);
  Device* d = Find(id);
  if (!d) return MCIERR_INVALID_DEVICE_ID;
  auto* generic = reinterpret_cast<MCI_GENERIC_PARMS*>(parameters);
  // MCI parameter blocks begin with dwCallback, so the window can be read before the message's own
  // type is known.
  HWND callback = (flags & MCI_NOTIFY) && generic ? reinterpret_cast<HWND>(generic->dwCallback) : nullptr;
  bool needsFile = message != MCI_CLOSE && message != MCI_SET;
  if (needsFile && !d->fileOpen) return MCIERR_UNRECOGNIZED_COMMAND;
  // This is -1 for a device without a movie, but the messages allowed for one do not use it.
  int last = static_cast<int>(d->movie.frames.size()) - 1;
  switch (message) {
    case MCI_CLOSE: {
      EndPlay(*d, MCI_NOTIFY_ABORTED);
      // The handle is copied out because erase frees the device. DestroyWindow sends messages, so
      // it waits for the unlock. The window may already be gone, for instance along with its
      // parent.
      HWND window = d->window;
      Devices().erase(id);
      lock.unlock();
      if (window && IsWindow(window)) DestroyWindow(window);
      if (callback) Notify(callback, MCI_NOTIFY_SUCCESSFUL, id);
      return 0;
    }
    case MCI_PLAY: {
      auto* p = reinterpret_cast<MCI_DGV_PLAY_PARMS*>(parameters);
      EndPlay(*d, MCI_NOTIFY_SUPERSEDED);
      if (p && (flags & MCI_FROM)) d->frame = std::clamp(static_cast<int>(p->dwFrom), 0, last);
      // Both positions are clamped to existing frames: with 10 frames, a request for 50 becomes 9.
      d->to = p && (flags & MCI_TO) ? std::clamp(static_cast<int>(p->dwTo), 0, last) : -1;
      d->reverse = (flags & MCI_DGV_PLAY_REVERSE) != 0;
      // A play from the end starts again at the start.
      if (d->to < 0 && d->frame == (d->reverse ? 0 : last)) d->frame = d->reverse ? last : 0;
      d->playing = true;
      d->notify = callback;
      // Microseconds become whole milliseconds, so 66667 gives 66. Very short or zero periods are
      // raised to the timer minimum.
      UINT period = std::max<UINT>(USER_TIMER_MINIMUM, d->movie.microSecondsPerFrame / 1000);
      HWND window = d->window;
      // The play state is complete before the timer starts, so the first tick finds it. After the
      // unlock d may be freed, and only the copied handle is used.
      lock.unlock();
      SetTimer(window, kFrameTimer, period, nullptr);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case MCI_PAUSE:
    case MCI_STOP:
      // Pause and stop act alike: the current frame is kept, and a waiting play is told that it
      // was aborted.
      EndPlay(*d, MCI_NOTIFY_ABORTED);
      if (callback) Notify(callback, MCI_NOTIFY_SUCCESSFUL, id);
      return 0;
    case MCI_SEEK: {
      EndPlay(*d, MCI_NOTIFY_ABORTED);
      auto* p = reinterpret_cast<MCI_DGV_PLAY_PARMS*>(parameters);
      if (flags & MCI_SEEK_TO_START) d->frame = 0;
      else if (p && (flags & MCI_TO)) d->frame = std::clamp(static_cast<int>(p->dwTo), 0, last);
      Show(*d);
      return 0;
    }
    case MCI_STEP: {
      EndPlay(*d, MCI_NOTIFY_ABORTED);
      auto* p = reinterpret_cast<MCI_DGV_STEP_PARMS*>(parameters);
      int frames = p && (flags & MCI_DGV_STEP_FRAMES) ? static_cast<int>(p->dwFrames) : 1;
      // A step past either end stops there: from frame 3 of 10, a step of 20 lands on 9.
      d->frame = std::clamp(d->frame + ((flags & MCI_DGV_STEP_REVERSE) ? -frames : frames), 0, last);
      Show(*d);
      if (callback) Notify(callback, MCI_NOTIFY_SUCCESSFUL, id);
      return 0;
    }
    case MCI_STATUS: {
      auto* p = reinterpret_cast<MCI_DGV_STATUS_PARMS*>(parameters);
      if (!p || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
      switch (p->dwItem) {
        case MCI_DGV_STATUS_HWND: p->dwReturn = reinterpret_cast<std::uintptr_t>(d->window); break;
        // No paused state is stored. An idle device reports stop on frame 0 and pause on any other
        // frame.
        case MCI_STATUS_MODE: p->dwReturn = d->playing ? MCI_MODE_PLAY : d->frame ? MCI_MODE_PAUSE : MCI_MODE_STOP; break;
        case MCI_STATUS_POSITION: p->dwReturn = static_cast<std::uintptr_t>(d->frame); break;
        case MCI_STATUS_LENGTH: p->dwReturn = d->movie.frames.size(); break;
        default: return MCIERR_UNRECOGNIZED_COMMAND;
      }
      return 0;
    }
    case MCI_WHERE: {
      auto* p = reinterpret_cast<MCI_DGV_RECT_PARMS*>(parameters);
      if (!p) return MCIERR_MISSING_PARAMETER;
      p->rc[0] = p->rc[1] = 0;
      // The last two values are the width and height, not the right and bottom edges.
      p->rc[2] = d->movie.Width();
      p->rc[3] = d->movie.Height();
      return 0;
    }
    case MCI_WINDOW: {
      auto* p = reinterpret_cast<MCI_DGV_WINDOW_PARMS*>(parameters);
      HWND window = d->window;
      // ShowWindow sends messages to the window, and a paint among them would need g_mutex.
      lock.unlock();
      if (p && (flags & MCI_DGV_WINDOW_STATE)) ShowWindow(window, static_cast<int>(p->nCmdShow));
      return 0;
    }
    case MCI_SET: {
      auto* p = reinterpret_cast<MCI_SET_PARMS*>(parameters);
      if ((flags & MCI_SET_AUDIO) && p) {
        if (flags & MCI_SET_ON) d->audio = true;
        if (flags & MCI_SET_OFF) d->audio = false;
      }
      return 0;
    }
    default: return MCIERR_UNRECOGNIZED_COMMAND;
  }
}

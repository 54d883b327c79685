// Multimedia services of the Win32-shaped layer: the millisecond clock, the wave format and the
// reading of RIFF WAVE files, and the media control interface's digital video device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/types.h"

// Milliseconds since the system started, on the layer's clock (wraps after 49.7 days).
DWORD timeGetTime();

inline constexpr WORD WAVE_FORMAT_PCM = 1;

// The format of a wave ("fmt " chunk), byte-packed as in the files. cbSize counts the format
// bytes that follow it (none for PCM).
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18 && offsetof(WAVEFORMATEX, nSamplesPerSec) == 4 &&
              offsetof(WAVEFORMATEX, nAvgBytesPerSec) == 8 && offsetof(WAVEFORMATEX, nBlockAlign) == 12 &&
              offsetof(WAVEFORMATEX, wBitsPerSample) == 14 && offsetof(WAVEFORMATEX, cbSize) == 16);
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

namespace platform {

// A wave read from a RIFF WAVE file: its format and its samples.
struct WaveSound {
  // A WAVEFORMATEX: 18 bytes with cbSize 0 for PCM; for any other format its cbSize extra bytes
  // follow, as the file holds them.
  std::vector<BYTE> format;
  std::vector<BYTE> samples;  // the "data" chunk

  WAVEFORMATEX Format() const;  // the first 18 bytes of format
};

// Reads a RIFF WAVE image by walking its chunks (the first "fmt " and the first "data" chunk
// count; others are skipped). Every size is checked against the image: the RIFF chunk must lie
// inside it and be filled by its chunks exactly (a missing pad byte of the last one aside), each
// chunk must lie inside the RIFF chunk, the "fmt " chunk must hold 16 bytes (18 and its extra
// bytes for a format other than PCM). False, and out emptied, for anything else.
bool ReadWaveImage(const void* image, std::size_t size, WaveSound& out);
// The same for a file (a game path), reading only the chunk headers, the format and the samples.
bool ReadWaveFile(const char* path, WaveSound& out);

}  // namespace platform

// The media control interface, for digital video: the "avivideo" device plays an AVI file of
// uncompressed pictures (win/avi.h) in a window of its own, a child of the given parent, frame by
// frame on the window's timer. The movies are silent: the audio switch is kept and nothing plays.
// With MCI_NOTIFY, the end of a play posts MM_MCINOTIFY (wParam MCI_NOTIFY_SUCCESSFUL, lParam the
// device) to the callback window; a play interrupted by pause, stop, step, close or another play
// posts MCI_NOTIFY_ABORTED (SUPERSEDED for another play) instead.
using MCIDEVICEID = UINT;
using MCIERROR = DWORD;

inline constexpr UINT MM_MCINOTIFY = 0x03B9;
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_SEEK = 0x0807;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_PAUSE = 0x0809;
inline constexpr UINT MCI_SET = 0x080D;
inline constexpr UINT MCI_STEP = 0x080E;
inline constexpr UINT MCI_STATUS = 0x0814;
inline constexpr UINT MCI_WINDOW = 0x0841;
inline constexpr UINT MCI_WHERE = 0x0843;

inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
inline constexpr DWORD MCI_DGV_OPEN_WS = 0x00010000;
inline constexpr DWORD MCI_DGV_OPEN_PARENT = 0x00020000;
inline constexpr DWORD MCI_DGV_PLAY_REVERSE = 0x00020000;
inline constexpr DWORD MCI_DGV_STEP_REVERSE = 0x00010000;
inline constexpr DWORD MCI_DGV_STEP_FRAMES = 0x00020000;
inline constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
inline constexpr DWORD MCI_DGV_STATUS_HWND = 0x00004001;
inline constexpr DWORD MCI_STATUS_MODE = 0x00000004;
inline constexpr DWORD MCI_STATUS_POSITION = 0x00000002;
inline constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
inline constexpr DWORD MCI_MODE_STOP = 525;
inline constexpr DWORD MCI_MODE_PLAY = 526;
inline constexpr DWORD MCI_MODE_PAUSE = 529;
inline constexpr DWORD MCI_DGV_WHERE_SOURCE = 0x00020000;
inline constexpr DWORD MCI_DGV_WINDOW_HWND = 0x00010000;
inline constexpr DWORD MCI_DGV_WINDOW_STATE = 0x00040000;
inline constexpr DWORD MCI_SET_AUDIO = 0x00000800;
inline constexpr DWORD MCI_SET_ON = 0x00002000;
inline constexpr DWORD MCI_SET_OFF = 0x00004000;
inline constexpr DWORD MCI_SET_AUDIO_ALL = 0x00000000;
inline constexpr DWORD MCI_SEEK_TO_START = 0x00000100;

inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MCIERROR MCIERR_INVALID_FILE = 296;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;

struct MCI_GENERIC_PARMS {
  std::uintptr_t dwCallback;  // the window for MCI_NOTIFY
};
struct MCI_DGV_OPEN_PARMS {
  std::uintptr_t dwCallback;
  MCIDEVICEID wDeviceID;      // out
  const char* lpstrDeviceType;
  const char* lpstrElementName;  // the file (a game path)
  const char* lpstrAlias;
  DWORD dwStyle;
  HWND hWndParent;
};
struct MCI_DGV_PLAY_PARMS {
  std::uintptr_t dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
};
struct MCI_DGV_STEP_PARMS {
  std::uintptr_t dwCallback;
  DWORD dwFrames;
};
struct MCI_DGV_STATUS_PARMS {
  std::uintptr_t dwCallback;
  std::uintptr_t dwReturn;
  DWORD dwItem;
  DWORD dwTrack;
};
struct MCI_DGV_RECT_PARMS {
  std::uintptr_t dwCallback;
  long rc[4];  // left, top, right, bottom: the source is (0, 0, width, height)
};
struct MCI_DGV_WINDOW_PARMS {
  std::uintptr_t dwCallback;
  HWND hWnd;
  UINT nCmdShow;
  const char* lpstrText;
};
struct MCI_SET_PARMS {
  std::uintptr_t dwCallback;
  DWORD dwTimeFormat;
  DWORD dwAudio;
};

// 0 on success, else an MCIERR_ code. MCI_OPEN with only MCI_OPEN_TYPE opens the device alone.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, std::uintptr_t flags, std::uintptr_t parameters);

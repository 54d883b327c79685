// Sound devices and buffers of the Win32-shaped layer, shaped like the classic DirectSound
// interfaces the game calls. Every device of the process plays through one software mixer into
// one output (44100 Hz, 16-bit stereo), chosen like the window backend: TVWIN_BACKEND=headless
// mixes on the layer's clock into memory (win/automation.h reads what played), anything else
// plays through SDL2 audio.
//
// Secondary buffers hold PCM samples of 8 or 16 bits, mono or stereo, at 100 to 100000 Hz. A
// playing buffer is resampled to the output rate, scaled by its volume and pan and mixed with the
// others, the sum clipped to 16 bits. A buffer played once stops when its last sample has been
// mixed and its position goes back to 0; a looping one wraps until stopped. Stop keeps the
// position. The methods may be called from any thread.
#pragma once

#include <cstddef>

#include "win/mmsys.h"
#include "win/types.h"

// Results.
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

// Cooperative levels.
inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer description flags. Hardware, 3-D, effects and position notification are not offered.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_CTRLFX = 0x00000200;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// Play, status and lock flags.
inline constexpr DWORD DSBPLAY_LOOPING = 0x1;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x1;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x4;
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

// Volume in hundredths of a decibel of attenuation (-10000 is silence); pan in hundredths of a
// decibel taken off the right channel (negative) or the left one (positive); frequency in Hz,
// 0 for the rate of the buffer's format.
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 100000;

struct DSBUFFERDESC {
  DWORD dwSize;  // sizeof(DSBUFFERDESC), or the older size that ends before guid3DAlgorithm
  DWORD dwFlags;
  DWORD dwBufferBytes;  // 0 for the primary buffer
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;  // null for the primary buffer
  GUID guid3DAlgorithm;
};
using LPCDSBUFFERDESC = const DSBUFFERDESC*;

class IDirectSoundBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // The play position and the write position (the same: the mixer has taken everything before
  // it), in bytes. Either pointer may be null.
  virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
  // Moves the play position (rounded down to a whole sample frame); it must lie inside the buffer.
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT GetPan(LONG* pan) = 0;
  virtual HRESULT SetPan(LONG pan) = 0;
  virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
  virtual HRESULT SetFrequency(DWORD frequency) = 0;
  // Locks bytes from offset, wrapping round the end into a second region (null, 0 when none, or
  // when part2 is null: the first region then ends at the end of the buffer). What is written
  // there becomes the buffer's (and its duplicates') at Unlock, for the byte counts given there.
  // One lock at a time.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
  // Starts playing from the current position; on a playing buffer only the looping flag changes.
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;

 protected:
  ~IDirectSoundBuffer() = default;
};
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

class IDirectSound {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // The primary buffer (one per device; asking again hands out the same one) or a secondary
  // buffer, silent until written.
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC description, LPDIRECTSOUNDBUFFER* buffer, void* outer) = 0;
  // A secondary buffer that shares the samples of original, with its settings, stopped at 0.
  virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
  // Any level is accepted for a window; the buffers of every level mix alike.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

 protected:
  ~IDirectSound() = default;
};
using LPDIRECTSOUND = IDirectSound*;

// A device on the default output (device must be null); DSERR_NODRIVER when no output opens. The
// buffers of a released device stop and refuse every call but Release.
HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, void* outer);

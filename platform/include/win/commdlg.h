// The open and save file dialogs: the layer's own dialog with the folder's subfolders, its files
// that match the chosen filter, the name, the filter and the checks the flags ask for. Paths are
// the game's (Shift-JIS, '\' between folders; win/kernel.h).
#pragma once

#include "win/dialog.h"

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and pattern ("*.wfg", or "*.a;*.b"), ending with two zeros
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1 for the first pair; the chosen one on return
  LPSTR lpstrFile;     // in: the initial name (may be empty); out: the chosen path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out: the name and extension of the chosen file (may be null)
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // of the name within lpstrFile
  WORD nFileExtension;  // of the extension (after the dot), or the end when there is none
  LPCSTR lpstrDefExt;   // added to a name typed without an extension
  LPARAM lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME*;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;

// CommDlgExtendedError codes.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE with the chosen path in lpstrFile; FALSE when cancelled (CommDlgExtendedError 0) or when
// the path does not fit lpstrFile (FNERR_BUFFERTOOSMALL, the size needed in its first two bytes).
BOOL GetOpenFileName(LPOPENFILENAME info);
// As GetOpenFileName; a file that exists is offered for overwriting with OFN_OVERWRITEPROMPT.
BOOL GetSaveFileName(LPOPENFILENAME info);
// The error of this thread's last file dialog, 0 for none.
DWORD CommDlgExtendedError();

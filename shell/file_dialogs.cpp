/*
 * Runs the common open and save dialogs and acts on the chosen name. A .wfm or .wfg name only
 * becomes the current file here, while any other name is loaded or saved at once as a temporary
 * map. IsTempMapChosen lets the caller tell the two apart afterwards.
 */
#include "shell/file_dialogs.h"

#include <strings.h>

#include <cstring>

#include "model/host.h"
#include "model/map_block.h"
#include "model/settings_record.h"
#include "shell/game_start.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/ui_messages.h"
#include "win/commdlg.h"

namespace {

constexpr char kAllFiles[] = "すべてのファイル";
constexpr char kGameFiles[] = "マップファイル";
constexpr char kGamePattern[] = "*.wfg";

int g_tempMapChosen = 0;

bool IsGameFileExtension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && (strcasecmp(dot, ".wfm") == 0 || strcasecmp(dot, ".wfg") == 0);
}

// The folder of the chosen file, remembered as the map (mode 0) or game folder.
void RememberFolder(int mode) {
  SetDataFolder(mode == FILEDIALOG_OPEN_MAP ? FOLDER_MAP_FILE : FOLDER_GAME_FILE, CurrentFileFolderPart());
}

}  // namespace

std::string MakeFileFilter(const char* description, const char* pattern) {
  const std::string what = description && *description ? description : kAllFiles;
  const std::string match = pattern && *pattern ? pattern : "*.*";
  std::string filter = what + "(" + match + ")";
  // The zeros are appended one by one, because a string literal joined with + would end at its
  // first zero. Windows expects pairs of description and pattern, each ended by a zero, with one
  // more zero after the last pair.
  filter += '\0';
  filter += match;
  filter += '\0';
  filter += '\0';
  return filter;
}

int RunFileDialog(HWND owner, const char* description, const char* pattern, const char* folder, int mode) {
  // Has to live until the dialog returns, since info only points into it.
  const std::string filter = MakeFileFilter(description, pattern);
  char file[GAME_PATH_SIZE] = {};
  OPENFILENAME info{};
  info.lStructSize = sizeof info;
  info.hwndOwner = owner;
  info.lpstrFilter = filter.c_str();
  info.nFilterIndex = 1;
  info.lpstrFile = file;
  info.nMaxFile = sizeof file;
  info.lpstrInitialDir = folder;
  info.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
               OFN_OVERWRITEPROMPT;
  // A name typed without an extension is a game file, not a temporary map.
  if (pattern && std::strcmp(pattern, kGamePattern) == 0) info.lpstrDefExt = "wfg";
  HideToolsForModal(0, 1);
  const bool open = mode == FILEDIALOG_OPEN_MAP || mode == FILEDIALOG_OPEN_GAME;
  const BOOL chosen = open ? GetOpenFileName(&info) : GetSaveFileName(&info);
  HideToolsForModal(1, 1);
  if (!chosen) {
    // A plain cancel reports no error and ends quietly; only a name too long for the buffer brings
    // a message.
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) ShowMessageBox(file, MSG_BAD_FILE_NAME);
    return 0;
  }
  if (!SetCurrentFile(file)) return 0;
  int result = 1;
  if (IsGameFileExtension(file)) {
    // In map mode a name with a game extension leaves the temporary map flag as it was.
    if (mode != FILEDIALOG_OPEN_MAP) {
      RememberFolder(mode);
      g_tempMapChosen = 0;
    }
  } else {
    result = open ? LoadTempMapFile(file) : SaveTempMapFile(file);
    g_tempMapChosen = 1;
  }
  // RememberFolder takes the folder from the current file, so the name is set again right before
  // it.
  SetCurrentFile(file);
  RememberFolder(mode);
  return result;
}

int OpenGameDialog(HWND owner) {
  char folder[SETTINGS_PATH_SIZE];
  GetDataFolder(FOLDER_GAME_FILE, folder);
  return RunFileDialog(owner, kGameFiles, kGamePattern, folder, FILEDIALOG_OPEN_GAME);
}

int SaveGameDialog(HWND owner) {
  char folder[SETTINGS_PATH_SIZE];
  GetDataFolder(FOLDER_GAME_FILE, folder);
  return RunFileDialog(owner, kGameFiles, kGamePattern, folder, FILEDIALOG_SAVE_GAME);
}

int IsTempMapChosen() { return g_tempMapChosen; }

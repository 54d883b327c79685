/*
 * Saves the running game and asks what to do with it before it is left. SaveGameCommand takes the
 * menu ids, and the answer to the closing question can lead back into it as a plain save. Two
 * paths matter: the load path, which Save writes to, and the current file, which SaveAs reads
 * after its dialog and sets back to the load path when nothing was saved.
 */
#include "shell/save_game.h"

#include <cstring>

#include "model/driver_flags.h"
#include "model/files.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/file_dialogs.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/ui_messages.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "win/text.h"

namespace {

constexpr int SAVE_NAME_CONTROL = 21055;
constexpr int BUTTON_SAVE = 20001, BUTTON_CANCEL = 20002, BUTTON_CLOSE = 20004;
constexpr char kCloseWithoutSaving[] = "保存せずにゲームを終了しますか？";

int SaveTo(const char* path) { return SaveGame(path, static_cast<u16>(GetGameMode())); }

int SaveCurrent() {
  char path[SAVE_PATH_SIZE];
  std::strncpy(path, GetLoadPath(), sizeof path - 1);
  // strncpy writes no zero when the source fills the buffer, so the last byte is set by hand.
  path[sizeof path - 1] = 0;
  return SaveTo(path);
}

// The file chosen becomes the one the game saves to only once it was written.
int SaveAs(HWND frame) {
  if (!SaveGameDialog(frame)) {
    SetCurrentFile(GetLoadPath());
    return 0;
  }
  char path[SAVE_PATH_SIZE];
  std::strncpy(path, GetCurrentFile(), sizeof path - 1);
  path[sizeof path - 1] = 0;
  // The order matters: the load path changes only after the write succeeded, so a failed save
  // leaves the game tied to its old file.
  if (SaveTo(path) && SetLoadPath(path)) return 1;
  SetCurrentFile(GetLoadPath());
  return 0;
}

int RunQuestion(HWND frame, const char* dialog) {
  HideToolsForModal(0, 1);
  const INT_PTR result = DialogBox(GetInstance(), dialog, frame, SaveConfDialogProc);
  HideToolsForModal(1, 1);
  // DialogBox gives -1 when the dialog cannot be made. That and every other unexpected result
  // count as cancel, so the game is not closed without an answer.
  return result == CONFIRM_SAVE || result == CONFIRM_CLOSE ? static_cast<int>(result) : CONFIRM_CANCEL;
}

}  // namespace

int SaveGameCommand(HWND frame, int id) {
  if (!IsGameOpen()) return 1;
  switch (id) {
    case 2003: return IsUntitledGame() ? SaveAs(frame) : SaveCurrent();
    case 2004: return SaveAs(frame);
    case 2007:
      switch (ConfirmExit(frame)) {
        // Going through 2003 sends an untitled game to Save As, and cancelling there returns 0,
        // which stops the closing too.
        case CONFIRM_SAVE: return SaveGameCommand(frame, 2003);
        case CONFIRM_CLOSE: return 1;
        default: return 0;
      }
    default: return 0;
  }
}

int ConfirmExit(HWND frame) {
  if (!IsOfflineGame()) return RunQuestion(frame, "ENDCONFDIALOGBOX");
  const u16 nation = GetGameState()->nation;
  if (IsLocalHumanNation(nation) && !GetThinkingFlag()) return RunQuestion(frame, "SaveConfDialogBox");
  HideToolsForModal(0, 1);
  const int answer = MessageBox(frame, kCloseWithoutSaving, GetTitleString(), MB_YESNO);
  HideToolsForModal(1, 1);
  return answer == IDYES ? CONFIRM_CLOSE : CONFIRM_CANCEL;
}

char* GetSaveNameText(char* out, std::size_t size) {
  if (!out || size == 0) return out;
  if (IsUntitledGame()) return LoadStringTo(IDS_NEW_GAME, out, static_cast<int>(size));
  const std::string name = CurrentFileNamePart();
  const std::size_t n = platform::SjisPrefixLength(name, size - 1);
  std::memcpy(out, name.data(), n);
  out[n] = 0;
  return out;
}

INT_PTR SaveConfDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowText(dialog, GetTitleString());
      char name[GAME_PATH_SIZE];
      // Both question dialogs share this procedure, and the check allows for a template without
      // the name control.
      if (GetDlgItem(dialog, SAVE_NAME_CONTROL)) SetDlgItemText(dialog, SAVE_NAME_CONTROL, GetSaveNameText(name, sizeof name));
      CenterWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case BUTTON_SAVE: EndDialog(dialog, CONFIRM_SAVE); return TRUE;
        case BUTTON_CLOSE: EndDialog(dialog, CONFIRM_CLOSE); return TRUE;
        case BUTTON_CANCEL:
        // Windows sends IDCANCEL for the Esc key, so it is answered like the cancel button.
        case IDCANCEL: EndDialog(dialog, CONFIRM_CANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

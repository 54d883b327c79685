/*
 * Connects the network layer to the program's windows through one object, g_ui, which InstallNetUi
 * registers and RemoveNetUi takes away again. Most notifications are passed straight on to the
 * set-up dialog, the chat window or the game's end handling. A received map or game takes a longer
 * way: it is saved to a temporary file and then loaded and drawn like a file on disk.
 */
#include "shell/net_ui.h"

#include <string>

#include "graphics/map_render.h"
#include "model/files.h"
#include "net/net_images.h"
#include "net/net_ui_link.h"
#include "shell/chat_window.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/net_setup_dialog.h"
#include "support/program_folder.h"
#include "win/kernel.h"

namespace {

constexpr char kReceivedFile[] = "temp.wfm";

class ShellNetUi : public NetUiLink {
 public:
  // Answers nonzero only when both the save and the load succeed; a failed save skips the load.
  int LoadReceivedImage(u16 kind) override {
    const std::string path = std::string(GetProgramFolder()) + kReceivedFile;
    if (!SetCurrentFile(path.c_str())) return 0;
    int saved;
    if (kind == NETDATA_GAME) {
      // The image is written over the start of a file that must be there.
      HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      // Opened with share mode 0, so the handle must be closed before SaveGameImage can open the
      // file.
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
      saved = SaveGameImage(path.c_str());
    } else {
      saved = SaveMapFile(path.c_str());
    }
    return saved && LoadMapAndRender(GetMainFrame(), path.c_str(), 1);
  }
  int RenderSentImage(const char* path) override { return LoadMapAndRender(GetMainFrame(), path, 1); }
  void OnWelcome() override { SetupOnWelcome(); }
  void ShowSetupPlayerRows(const TvcSlotDataMessage&) override { SetupShowPlayerRows(); }
  void CancelNetSetup() override { CloseNetSetupDialog(); }
  void OnHostSelectingMap() override { SetupOnHostSelectingMap(); }
  void StartSetupTimer() override { SetupStartTimer(); }
  void OnCountrySetting(u16 current) override { SetupOnCountrySetting(current); }
  void OnSettingsUpdate(u16 current) override { SetupOnCountrySetting(current); }
  void CloseSetupDialog() override { CloseNetSetupDialog(); }
  // Without the leading :: this member would call itself without end.
  int AddChatLine(const TvcChatMessage& message) override { return ::AddChatLine(message); }
  int CloseIfGameOver() override { return ::CloseIfGameOver(); }
  void MarkGameOver() override { ::MarkGameOver(); }
};

ShellNetUi g_ui;

}  // namespace

void InstallNetUi() { SetNetUi(&g_ui); }
void RemoveNetUi() { SetNetUi(nullptr); }

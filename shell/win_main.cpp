#include "shell/win_main.h"

#include <malloc.h>

#include "graphics/draw_host.h"
#include "graphics/sheets.h"
#include "model/computer_player.h"
#include "model/host.h"
#include "model/message_pump.h"
#include "model/messages.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "net/net_notify.h"
#include "net/net_session_manager.h"
#include "shell/child_classes.h"
#include "shell/main_frame.h"
#include "shell/net_setup_dialog.h"
#include "shell/net_ui.h"
#include "net/net_sync.h"
#include "shell/main_loop.h"
#include "shell/pending/map_windows.h"
#include "shell/map_host.h"

#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/status_bar.h"
#include "shell/ui_messages.h"
#include "support/app_module.h"
#include "support/program_folder.h"
#include "think/player.h"
#include "think/region.h"
#include "win/dialog.h"
#include "win/resource.h"

namespace {

constexpr char kNoProductData[] = "製品データが見つかりませんでした。ゲームを起動できません。";
constexpr char kNoSession[] = "セッションに参加できませんでした。";
constexpr int DISPLAY_TEXT_SIZE = 97;

HINSTANCE g_instance = nullptr;
AppObject* g_app = nullptr;

// What a start that ends early must undo, in reverse order of making.
struct Made {
  HANDLE mutex = nullptr;
  bool tables = false;
  bool frame = false;
  bool objects = false;
  NetSessionManager* session = nullptr;
  HACCEL accelerators = nullptr;
};

void Release(Made& made) {
  if (made.frame) DestroyFrameWithoutSaving();
  if (made.objects) {
    DeleteAppObject(g_app);
    g_app = nullptr;
    DestroyAppModule();
    delete made.session;  // joins its receive thread
    made.session = nullptr;
  }
  if (made.accelerators) DestroyAcceleratorTable(made.accelerators);
  SetFrameAccelerators(nullptr);
  SetMessageTranslator(nullptr);
  SetComputerPlayer(nullptr);
  if (made.tables) {
    FreeMapGraphics();
    FreeRegionSummary();
    FreeGameMemory();
  }
  // A WM_QUIT that the frame's end posted belongs to no loop now.
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  SetGameHost(nullptr);
  RemoveNetUi();
  SetDrawHost(nullptr);
  if (made.mutex) CloseHandle(made.mutex);
}

int GiveUp(Made& made) {
  Release(made);
  return 0;
}

}  // namespace

HINSTANCE GetInstance() { return g_instance; }
void SetInstance(HINSTANCE instance) { g_instance = instance; }

HANDLE CheckSingleInstance() {
  // One step takes the name or finds it taken, so two copies started at once never both run.
  HANDLE mutex = CreateMutex(nullptr, FALSE, kMainClassName);
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return mutex;
}

int IsScreenTooSmall() {
  return GetSystemMetrics(SM_CXSCREEN) < 640 && GetSystemMetrics(SM_CYSCREEN) < 480;
}

int CheckDisplaySize() {
  char texts[5][DISPLAY_TEXT_SIZE];
  for (UINT i = 0; i < 5; ++i) LoadStringTo(IDS_SCREEN_TOO_SMALL + i, texts[i], DISPLAY_TEXT_SIZE);
  if (!IsScreenTooSmall()) return 1;
  return MessageBox(nullptr, texts[0], LoadStringShared(IDS_SCREEN_CAPTION), MB_YESNO) == IDNO ? 0 : 1;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The value read here only tests the installation; the settings read it again.
  char install[INSTALL_PATH_SIZE];
  if (!GetInstallPath(install)) {
    MessageBox(nullptr, kNoProductData, GetTitleString(), MB_OK);
    return 0;
  }
  g_instance = instance;
  Made made;
  made.mutex = CheckSingleInstance();
  if (!made.mutex) return 0;
  SetGameHost(&GetShellHost());
  SetDrawHost(&GetShellDrawHost());
  if (!RegisterMainClass(instance) || !CheckDisplaySize()) return GiveUp(made);
  InitProgramFolder(instance);

  made.tables = true;
  if (!AllocGameMemory() || !AllocRegionSummary()) return GiveUp(made);
  HWND frame = CreateMainWindow(instance);
  if (!frame) return GiveUp(made);
  made.frame = true;
  if (!RegisterStatusBarClass(instance) || !RegisterChildClasses(instance)) return GiveUp(made);
  if (!LoadWeaponParams()) return GiveUp(made);
  if (!LoadMapGraphics()) {
    // A missing sheet says nothing of its own: the person learns why the game did not start.
    ShowMessage("LoadMapGraphics", MSG_CANNOT_LOAD_BITMAP);
    return GiveUp(made);
  }

  delete GetSession();  // none in practice
  made.session = NewNetSessionManager();
  // The version the session announces is read through the application module.
  CreateAppModule(instance, frame);
  g_app = NewAppObject();
  made.objects = true;
  SetNetNoticeTitle(GetTitleString());
  made.session->SetSessionNotify(frame, UM_NET_NOTIFY);
  InstallNetUi();
  InstallNetSync();
  if (!made.session->StartFromLobby()) {
    MessageBox(nullptr, kNoSession, GetTitleString(), MB_OK | MB_SYSTEMMODAL);
    return GiveUp(made);
  }
  if (made.session->IsLobbyLaunched()) OpenNetSetupDialog(frame);

  ClearShiftFlag();
  made.accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(300));
  SetFrameAccelerators(made.accelerators);
  SetMessageTranslator(TranslateFrameMessage);
  InstallThinkPlayer();
  // The loads above read whole files and fold sheets: their freed blocks go back to the system.
  malloc_trim(0);
  const int exitCode = RunMainLoop();
  // The frame took itself down before WM_QUIT; one left by a quit without saving goes now.
  made.frame = GetMainFrame() != nullptr;
  Release(made);
  return exitCode;
}

/*
 * Owns the main window: its creation, its messages, the state of the open game and the shut-down.
 * WM_CREATE loads the settings before anything that reads them and marks the frame created only at
 * its end; TearDownFrame relies on that mark and runs once at most. Commands go on to
 * OnFrameCommand, while the UM_ messages let the rules, the network and the sound act through the
 * window. The flags in g_frame say whether a game is open, of what kind, and whether it is over;
 * CloseGame returns them to the state without a game.
 */
#include "shell/main_frame.h"

#include <cstring>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/icons.h"
#include "graphics/map_render.h"
#include "graphics/palette.h"
#include "model/driver_flags.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "net/net_session_manager.h"
#include "net/net_standins.h"
#include "realfight/realfight.h"
#include "shell/game_start.h"
#include "shell/map_view.h"
#include "shell/menu_state.h"
#include "shell/music.h"
#include "shell/opening.h"
#include "shell/pending/info_windows.h"
#include "shell/pending/map_drawing.h"
#include "shell/pending/map_windows.h"
#include "shell/save_game.h"
#include "shell/settings.h"
#include "shell/sound_glue.h"
#include "shell/ui_draw.h"
#include "shell/ui_messages.h"
#include "shell/ui_text.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "win/comctl.h"
#include "win/mdi.h"
#include "win/mmsys.h"
#include "win/resource.h"
#include "win/shell.h"
#include "win/text.h"

namespace {

// What the frame has made, so that its end undoes only that.
struct FrameState {
  HWND frame = nullptr;
  HWND client = nullptr;
  HFONT font = nullptr;
  int gameOpen = 0;
  int sessionReady = 0;
  int gameKind = GAME_KIND_NONE;
  int gameOver = 0;
  bool settingsLoaded = false;
  bool created = false;     // WM_CREATE ran to its end
  bool realFight = false;
  bool tornDown = false;
  char viewTitle[VIEW_TITLE_SIZE] = {};
};
FrameState g_frame;

// The names of the battle display's scene windows' classes.
constexpr const char* kFightWindowClasses[] = {"攻撃側", "防御側"};
constexpr const char* kTempMapFile = "temp.wfm";

// The name is appended directly, so the program folder has to end with its separator.
std::string InProgramFolder(const char* name) { return std::string(GetProgramFolder()) + name; }

void DeleteIfThere(const char* name) {
  const std::string path = InProgramFolder(name);
  if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFile(path.c_str());
}

// A minimised frame keeps the placement stored before. A maximised one stores only that state and
// leaves the last ordinary rectangle, so the screen-filling size does not replace it.
void RecordFramePlacement(HWND frame) {
  if (IsIconic(frame)) return;
  if (IsZoomed(frame)) {
    SetToolWindowState(WIN_MAIN, PLACE_MAXIMISED);
    return;
  }
  SetToolWindowState(WIN_MAIN, PLACE_OPEN);
  SaveWindowRect(WIN_MAIN);
}

// The window side of the shut-down. With save, the frame's placement and the settings are written.
// Both ways stop the battle display and the sound, so that nothing runs on once the tables go, and
// leave a network game (before the game's close marks it off-line).
void TearDownFrame(bool save) {
  FrameState& f = g_frame;
  // Only a frame whose WM_CREATE succeeded has something to undo, and a second call does nothing.
  // This lets UM_QUIT_NO_SAVE and a later WM_DESTROY both end here without the second one saving.
  if (f.tornDown || !f.created) return;
  f.tornDown = true;
  for (const char* name : kFightWindowClasses) {
    // Posted, not sent, so the shut-down does not wait for the scene windows to handle it.
    if (HWND scene = FindWindow(name, nullptr)) PostMessage(scene, RFM_DESTROY, 0, 0);
  }
  if (f.realFight) TermRealFight();
  f.realFight = false;
  if (f.font) DeleteObject(f.font);
  f.font = nullptr;
  if (NetSessionManager* session = GetSession()) session->CloseNetworkSession();
  CloseGame();
  FreeCategoryIcons();
  FreeCategoryIcons2();
  DeleteGamePalette();
  DeleteTempMapFile();
  DeleteTempMapImages();
  CloseToolWindow(WIN_WEAPON);
  CloseToolWindow(WIN_TERRAIN);
  CloseHelp(f.frame);
  // The frame window must still exist here, because its placement is read from it.
  if (save && f.settingsLoaded) {
    RecordFramePlacement(f.frame);
    SaveSettings();
  }
  // Comes after CloseGame, which starts the title music again.
  ShutdownMusic();
  ShutdownSound();
}

// A return of -1 makes the window's creation fail. The created mark is then still false, so the
// WM_DESTROY that follows tears nothing down and posts no quit.
LRESULT OnCreate(HWND frame, const CREATESTRUCT* create) {
  FrameState& f = g_frame;
  // Starts from empty state, so nothing from an earlier frame survives. The handle is stored next
  // because later steps ask for the main frame.
  f = FrameState{};
  f.frame = frame;
  if (!LoadSettings()) return -1;
  f.settingsLoaded = true;
  InitCommonControls();
  if (!CreateMdiClient(frame)) return -1;
  ResetSessionFlags();
  InitMusic(frame);
  // Files dropped on the frame are not taken: the layer has no drops to offer.
  RunOpening(frame);
  CheckHexFrameMenu(frame);
  LoadCategoryIcons();
  LoadCategoryIcons2();
  StartOfflineGame();
  InitRealFight(create ? create->hInstance : GetInstance(), frame);
  f.realFight = true;
  f.font = CreateUiFont(16, 1, 0);
  // Must stay the last step: from here on WM_DESTROY performs the full shut-down.
  f.created = true;
  return 0;
}

void OnGameOver(HWND frame) {
  if (!IsGameOpen()) return;  // a second notice finds the game closed
  RedrawMap();
  ::RefreshAllToolWindows();
  SetActingProgress(-1);
  // A minimised frame is brought back so that the user sees the game end.
  RestoreFrame();
  CloseGame();
  // The non-zero lParam makes the close command skip its question about saving.
  OnFrameCommand(frame, 2007, 65535);
}

}  // namespace

int RegisterMainClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainFrameProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(9000));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class brush given as a system colour has to be the colour's number plus 1, so that it
  // differs from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
  wc.lpszMenuName = MAKEINTRESOURCE(182);
  wc.lpszClassName = kMainClassName;
  return RegisterClass(&wc) ? 1 : 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
  // Set before the window is made, because WM_CREATE runs inside CreateWindowEx and already asks
  // for the instance.
  SetInstance(instance);
  HWND frame = CreateWindowEx(0, kMainClassName, GetTitleString(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                              nullptr);
  if (!frame) return nullptr;
  // A frame without its MDI client is of no use; it is destroyed without writing the settings, and
  // the caller gets null.
  if (!g_frame.client) {
    DestroyFrameWithoutSaving();
    return nullptr;
  }
  SetToolWindow(WIN_MAIN, frame);
  RestoreWindowRect(frame, WIN_MAIN);
  UpdateWindow(frame);
  return frame;
}

HWND CreateMdiClient(HWND frame) {
  // The client numbers its child windows upwards from this id, so the range must not meet the
  // menu's command ids.
  CLIENTCREATESTRUCT ccs{GetMenu(frame), MDI_FIRST_CHILD_ID};
  RECT area;
  GetClientRect(frame, &area);
  g_frame.client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | MDIS_ALLCHILDSTYLES,
                                  0, 0, area.right, area.bottom, frame, nullptr, GetInstance(), &ccs);
  return g_frame.client;
}

LRESULT MainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FrameState& f = g_frame;
  // The battle display sees each message first, and one it takes goes no further.
  if (RealFightFrameMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CREATE: return OnCreate(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
      // False after a failed creation or after DestroyFrameWithoutSaving; the handles are still
      // cleared below.
      if (f.created) {
        TearDownFrame(true);
        PostQuitMessage(0);
      }
      SetToolWindow(WIN_MAIN, nullptr);
      f.frame = nullptr;
      f.client = nullptr;
      return 0;
    case WM_SIZE:
      SetAppActive(wParam == SIZE_MINIMIZED ? 0 : 1);
      if (wParam != SIZE_MINIMIZED && GetThinkingFlag()) ShowActingWindow();
      // Has to reach DefFrameProc, which fits the MDI client to the frame's new size.
      break;
    case WM_ACTIVATEAPP: SetAppActive(static_cast<int>(wParam)); return 0;
    case WM_CLOSE:
      // A 0 from the save offer means the close is called off, and the window stays.
      if (IsGameOpen() && !SaveGameCommand(window, 2007)) return 0;
      DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      // Returning 0 refuses the end of the session; otherwise the default handling agrees to it.
      if (IsGameOpen() && !SaveGameCommand(window, 2007)) return 0;
      break;
    case WM_INITMENUPOPUP: UpdateMenuState(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_COMMAND: return OnFrameCommand(window, LOWORD(wParam), lParam);
    case WM_TIMER: FlashWindow(window, TRUE); return 0;
    case MM_MCINOTIFY:
      // Only a piece played to its end counts; notices of aborted or superseded playback are
      // ignored.
      if (wParam == MCI_NOTIFY_SUCCESSFUL) OnMusicNotify();
      return 0;
    case UM_ADVANCE_PHASE:
      // Off-line the phase loop runs inside this message and its result is returned. In a network
      // game only a request is noted here.
      if (IsOfflineGame()) return RunPhaseLoop();
      SetAdvanceRequest();
      return 0;
    case UM_GAME_OVER: OnGameOver(window); return 0;
    case UM_SOUND_SETTINGS:
      if (wParam) {
        StopMusic();
        SelectNationMusic();
        ResumeMusic();
        RedrawMap();
      }
      return 0;
    case UM_NET_NOTIFY:
      // Every code, the manager's own among them; nothing before the manager exists.
      if (NetSessionManager* session = GetSession()) return session->DispatchNetNotify(wParam, lParam);
      return 0;
    case UM_NET_RETARGET:
      if (NetSessionManager* session = GetSession()) session->SetSessionNotify(window, UM_NET_NOTIFY);
      return 0;
    case UM_NET_GAME_STARTED: return 1;
    case UM_START_NET_GAME: StartNetworkScenarioGame(window); return 1;
    case UM_QUIT_NO_SAVE:
      // Leaves without saving. The window itself is not destroyed here; the quit message ends the
      // message loop.
      if (f.created && !f.tornDown) {
        TearDownFrame(false);
        PostQuitMessage(0);
      }
      return 0;
    case UM_CLOSE_GAME: CloseGame(); return 1;
    case UM_INIT_SOUND: InitSound(window); return 0;
    default: break;
  }
  return DefFrameProc(window, f.client, message, wParam, lParam);
}

HWND GetMainFrame() { return g_frame.frame; }
HWND GetMdiClient() { return g_frame.client; }

void GetFrameClientSize(SIZE* out) {
  RECT r{};
  if (g_frame.frame) GetClientRect(g_frame.frame, &r);
  // Without a frame the size is 0 by 0.
  if (out) *out = {r.right, r.bottom};
}

int IsFrameIconic() { return g_frame.frame && IsIconic(g_frame.frame); }

void RestoreFrame() {
  if (IsFrameIconic()) ShowWindow(g_frame.frame, SW_RESTORE);
}

int IsOurWindowActive() {
  if (!g_frame.frame || IsIconic(g_frame.frame)) return 0;
  HWND active = GetActiveWindow();
  // The root owner is compared as well, so a dialog or tool window owned by the frame counts as
  // ours.
  return active && (active == g_frame.frame || GetAncestor(active, GA_ROOTOWNER) == g_frame.frame);
}

void SetFrameFont(HWND window) {
  if (window && g_frame.font) SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(g_frame.font), TRUE);
}

HFONT GetFrameFont() { return g_frame.font; }

// Returns the former value, so a caller can put it back.
int SetGameOpen(int word) {
  const int old = g_frame.gameOpen;
  g_frame.gameOpen = word;
  return old;
}
int IsGameOpen() { return g_frame.gameOpen; }
void SetSessionReady(int ready) { g_frame.sessionReady = ready; }
int IsSessionReady() { return g_frame.sessionReady; }
void SetGameKind(int kind) { g_frame.gameKind = kind; }
int GetGameKind() { return g_frame.gameKind; }
int IsUntitledGame() { return g_frame.gameKind == GAME_KIND_NEW; }

// Leaves the kind and the game-over mark alone; CloseGame clears those itself.
void ResetSessionFlags() {
  g_frame.gameOpen = 0;
  g_frame.sessionReady = 0;
}

// Asks nothing about saving, so callers that may lose a game must offer that first. It also ends
// the network mode and clears the thinking and progress state, and may be called again with no
// game open.
void CloseGame() {
  PlayTitleMusic();
  CloseToolWindow(WIN_VIEW);
  g_frame.gameKind = GAME_KIND_NONE;
  g_frame.gameOpen = 0;
  ResetSessionFlags();
  StartOfflineGame();
  g_frame.gameOver = 0;
  SetThinkingFlag(0);
  SetPhase0Flag(0);
  SetActingProgress(-1);
}

void MarkGameOver() {
  g_frame.gameOver = 1;
  RedrawMap();
}

// Off-line the notice is sent, so an open game is already closed when this returns. In a network
// game the mark stays, the host passes on a redraw, and CloseIfGameOver does the closing later.
void RequestFrameGameOver() {
  g_frame.gameOver = 1;
  if (IsOfflineGame()) {
    if (g_frame.frame) SendMessage(g_frame.frame, UM_GAME_OVER, 0, 0);
    return;
  }
  if (NetSessionManager* session = GetSession(); session && IsOfflineOrHost()) session->SendMapRedraw();
  RedrawMap();
}

// Returns 1 when a marked game was closed, which tells the caller to stop working on it.
int CloseIfGameOver() {
  if (!g_frame.gameOver) return 0;
  RedrawMap();
  if (g_frame.frame) SendMessage(g_frame.frame, UM_GAME_OVER, 0, 0);
  return 1;
}

int IsGameOverMarked() { return g_frame.gameOver; }

char* BuildFrameTitle(int kind, char* out, std::size_t size, int) {
  if (!out || size == 0) return out;
  // Takes exactly 32 bytes from the start of the game state, so a name that fills them needs no
  // ending zero. It is cut at the first zero and trailing blanks go: "ABC" with two spaces gives
  // "ABC - " and the file.
  std::string name(reinterpret_cast<const char*>(GetGameState()), 32);
  name = name.substr(0, name.find('\0'));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  char file[TRIMMED_TEXT_SIZE] = {};
  if (kind == GAME_KIND_NEW) {
    LoadStringTo(IDS_NEW_GAME, file, sizeof file);
  } else {
    GetCurrentFileName(1, file);
  }
  const std::string title = name + " - " + file;
  // Cuts at a whole character, since half of a two-byte Shift-JIS character would show as rubbish.
  // One byte is kept for the ending zero.
  const std::size_t n = platform::SjisPrefixLength(title, size - 1);
  std::memcpy(out, title.data(), n);
  out[n] = 0;
  return out;
}

const char* GetViewTitle() { return g_frame.viewTitle; }

void UpdateViewTitle(int withFile) {
  BuildFrameTitle(g_frame.gameKind, g_frame.viewTitle, sizeof g_frame.viewTitle, withFile);
  // The title is stored even with no view window open, so it can be set before the view is made.
  SetViewTitle(g_frame.viewTitle);
  if (HWND view = GetToolWindow(WIN_VIEW)) SetWindowText(view, g_frame.viewTitle);
}

// Brings the renderer and the menu's check mark in line with the stored switch, both at start and
// after each toggle.
void CheckHexFrameMenu(HWND frame) {
  const int on = GetOptionSwitches()[OPT_HEX_FRAME] != 0;
  SetMapRenderHexFrame(on);
  CheckMenuItem(GetMenu(frame), 40008, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void ToggleHexFrame(HWND frame) {
  u8& hexFrame = GetOptionSwitches()[OPT_HEX_FRAME];
  hexFrame = hexFrame ? 0 : 1;
  CheckHexFrameMenu(frame);
  ShowWaitCursor(1);
  // The map images were drawn with the former setting, so they are removed before the map is
  // rendered again.
  DeleteTempMapImages();
  LoadMapAndRender(frame, GetLoadPath(), IsOfflineGame() ? 0 : 1);
  RebuildMapImage();
  ShowWaitCursor(0);
  RedrawMap();
}

void RunOpening(HWND frame) {
  u8* switches = GetOptionSwitches();
  // The opening runs with music and effects on, whatever the user chose. Both switches are put
  // back before the title music starts, so that it begins under the user's own settings.
  const u8 music = switches[OPT_MUSIC], effects = switches[OPT_SOUND_EFFECT];
  switches[OPT_MUSIC] = 1;
  switches[OPT_SOUND_EFFECT] = 1;
  switches[OPT_SCROLL_WIDTH] = 34;
  RunOpeningSetup(frame);
  switches[OPT_MUSIC] = music;
  switches[OPT_SOUND_EFFECT] = effects;
  PlayTitleMusic();
}

void RequestQuitNoSave() {
  // Posted, so the caller finishes its own work before the frame is torn down.
  if (g_frame.frame) PostMessage(g_frame.frame, UM_QUIT_NO_SAVE, 0, 0);
}

void DeleteTempMapFile() { DeleteIfThere(kTempMapFile); }

void DeleteTempMapImages() {
  for (const char* name : MAP_IMAGE_FILES) DeleteIfThere(name);
}

// Help opens in the desktop's browser, so there is no help viewer to close.
void CloseHelp(HWND) {}

void OpenHelpContents(HWND frame) {
  const std::string page = InProgramFolder("help\\index.htm");
  ShellExecute(frame, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenHomePage(HWND frame) { ShellExecute(frame, "open", kHomePage, nullptr, nullptr, SW_SHOWNORMAL); }

// With the created mark cleared, the WM_DESTROY that follows neither saves the settings nor posts
// a quit message.
void DestroyFrameWithoutSaving() {
  HWND frame = g_frame.frame;
  if (!frame) return;
  TearDownFrame(false);
  g_frame.created = false;  // nothing is left for its WM_DESTROY to do
  DestroyWindow(frame);
}

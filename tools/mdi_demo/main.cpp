// The MDI frame's demonstration: a frame with a Japanese menu bar, its MDI client with a document
// window and a minimised one, on the backend that TVWIN_BACKEND names. Given a path, it opens the
// first menu, saves the desktop there as a BMP file, prints where the parts are ("bar", "titles",
// "caption", "popup", "client" with their rectangles on the desktop) and ends.
#include <cstdio>

#include "win/automation.h"
#include "win/backend.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/menu.h"
#include "win/resource.h"
#include "win/user.h"

namespace {

// The text after a tab is only the shortcut's label: the message loop loads no accelerator table,
// so nothing here turns Ctrl+N into command 2001.
constexpr platform::MenuItemResource kFile[] = {
    {"新規ゲーム(&N)...\tCtrl+N", 2001, 0, nullptr, 0},
    {"ゲーム再開(&O)...\tCtrl+O", 2002, 0, nullptr, 0},
    {"上書きでゲーム保存(&S)\tCtrl+S", 2003, MF_GRAYED, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0},
    {"終了(&X)\tAlt+F4", 2006, 0, nullptr, 0},
};
// FrameProc matches these three command numbers literally, so change them in both places.
constexpr platform::MenuItemResource kWindow[] = {
    {"重ねて表示(&C)\tShift+F5", 2036, 0, nullptr, 0},
    {"並べて表示(&T)\tShift+F4", 2037, 0, nullptr, 0},
    {"アイコンの整列(&A)", 2038, 0, nullptr, 0},
};
// The order counts: main takes the entry at position 1 as the MDI window menu, and the Alt+F it
// presses relies on the (&F) of the first entry.
constexpr platform::MenuItemResource kBar[] = {
    {"ファイル(&F)", 0, 0, kFile, std::size(kFile)},
    {"情報(&I)", 0, 0, kWindow, std::size(kWindow)},
    {"ヘルプ(&H)", 2040, 0, nullptr, 0},
};
// The number has to equal the one in the frame class's lpszMenuName, which is how the frame gets
// its menu bar.
constexpr platform::MenuResource kMenus[] = {{platform::ResourceNumber(182), kBar}};

// Null until main creates the client, so FrameProc passes null to DefFrameProc for the messages
// that arrive while the frame itself is being created.
HWND g_client = nullptr;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == 2036) SendMessage(g_client, WM_MDICASCADE, 0, 0);
      if (LOWORD(wParam) == 2037) SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
      if (LOWORD(wParam) == 2038) SendMessage(g_client, WM_MDIICONARRANGE, 0, 0);
      if (LOWORD(wParam) == 2006) DestroyWindow(window);
      // Handled commands go on to DefFrameProc too, because it acts on the window menu's child
      // entries (2950 and up), which activate a document.
      return DefFrameProc(window, g_client, message, wParam, lParam);
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefFrameProc(window, g_client, message, wParam, lParam);
  }
}

LRESULT ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProc(window, message, wParam, lParam);
}

void Print(const char* name, RECT r) {
  std::printf("%s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right), static_cast<long>(r.bottom));
}

}  // namespace

constexpr platform::ModuleResources kResources = {.menus = kMenus};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)

int main(int argc, char** argv) {
  if (!platform::StartBackend("mdi_demo")) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
  wc.lpszMenuName = MAKEINTRESOURCE(182);
  wc.lpszClassName = "MdiDemoFrameClass";
  if (!RegisterClass(&wc)) return 1;
  // The same structure is registered twice; the menu must be cleared for the second class, since
  // only the frame has one.
  wc.lpfnWndProc = ChildProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "MdiDemoChildClass";
  if (!RegisterClass(&wc)) return 1;
  HWND frame = CreateWindowEx(0, "MdiDemoFrameClass", "トルヴェイン", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
  if (!frame) return 1;
  // Document windows are numbered from 2950 in creation order, here 2950 and 2951, so the range
  // must stay clear of the menu's commands 2001 to 2040.
  CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(frame), 1), 2950};
  RECT area;
  GetClientRect(frame, &area);
  g_client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                            area.right, area.bottom, frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1)), nullptr,
                            &ccs);
  MDICREATESTRUCT map{"MdiDemoChildClass", "マップ - 新規ゲーム", nullptr, 20, 20, 300, 220, 0, 0};
  SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&map));
  MDICREATESTRUCT table{"MdiDemoChildClass", "部隊表", nullptr, 0, 0, 200, 150, WS_MINIMIZE, 0};
  SendMessage(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&table));
  ShowWindow(frame, SW_SHOW);
  UpdateWindow(frame);
  if (argc > 1) {
    RECT wr;
    GetWindowRect(frame, &wr);
    bool saved = false;
    RECT popup{};
    // Registered before the keys are pressed, as the answer runs when the menu opens. It fills
    // popup and saved by reference, and must measure and save before EndMenu takes the menu down.
    platform::AnswerNextMenu([&](HWND menu) {
      platform::RunUntilIdle();
      GetWindowRect(menu, &popup);
      saved = platform::SaveDesktopScreenshot(argv[1]);
      EndMenu();
    });
    // Alt+F opens the first menu.
    SetFocus(frame);
    platform::PressKeys({VK_MENU, 'F'});
    POINT client{0, 0};
    ClientToScreen(g_client, &client);
    RECT clientRect;
    GetClientRect(g_client, &clientRect);
    // GetClientRect starts at 0,0, so the rectangle is moved by the client's origin to give
    // desktop coordinates like the others.
    OffsetRect(&clientRect, client.x, client.y);
    // The frame's parts as the layer lays them out: edge 4, caption 19, menu bar 19.
    Print("caption", RECT{wr.left + 30, wr.top + 6, wr.left + 200, wr.top + 20});
    // 23 is edge plus caption (4 + 19) and 42 adds the menu bar. For a frame at 40,30 to 680,510
    // this prints 44 53 676 72.
    Print("bar", RECT{wr.left + 4, wr.top + 23, wr.right - 4, wr.top + 42});
    Print("popup", popup);
    Print("client", clientRect);
    std::printf(saved ? "saved\n" : "not saved\n");
    std::fflush(stdout);
    DestroyWindow(frame);
    platform::StopBackend();
    return saved ? 0 : 1;
  }
  MSG message;
  // Zero means WM_QUIT, posted by FrameProc on WM_DESTROY, and -1 an error; both end the loop.
  while (GetMessage(&message, nullptr, 0, 0) > 0) {
    // Comes first so that MDI keys such as Ctrl+F6 reach the client as commands instead of being
    // dispatched as plain keystrokes.
    if (TranslateMDISysAccel(g_client, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  platform::StopBackend();
  return 0;
}

// Set-up and teardown of the battle display, its two scene windows and the reset between scenes.
#include <cstdio>
#include <cstring>

#include "model/messages.h"
#include "realfight/data_files.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/sound.h"
#include "realfight/state.h"
#include "support/program_folder.h"
#include "win/gdi.h"
#include "win/mmsys.h"

namespace {

// How long teardown waits for the drawing thread, which turns at least every 5 ms.
constexpr DWORD kThreadEndWait = 1000;
constexpr const char* kStartEventName = "TV7 RealFight Event";
constexpr const char* kFontFace = "ＭＳ ゴシック";

// The rf folder: the program folder's, else the folder of the program file.
std::string RfFolder(HINSTANCE instance) {
  std::string folder = GetProgramFolder();
  if (folder.empty()) {
    char path[1024];
    const DWORD n = GetModuleFileName(instance, path, sizeof path);
    // A length equal to the buffer's means the path was cut short. It is then not used, and the
    // result is the relative folder rf\.
    if (n > 0 && n < sizeof path) {
      folder.assign(path, n);
      const std::size_t cut = folder.find_last_of("\\/");
      folder = cut == std::string::npos ? std::string("\\") : folder.substr(0, cut + 1);
    }
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "rf\\";
}

bool RegisterFightClass(HINSTANCE instance, const char* name, WNDPROC procedure) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // No brush, and WM_ERASEBKGND answers 1: WM_PAINT covers the window from the off-screen picture,
  // and erasing first would only flicker.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

// Slots count from 0, so a record that was merely zeroed would point to the first picture; -1
// means none.
void ClearSlots(RealFightSide& s) {
  s.unitSlot = s.weaponSlot = s.effectA = s.effectB = -1;
  for (i32& f : s.fireEffects) f = -1;
  s.backgroundSlot = s.secondBackgroundSlot = -1;
}

}  // namespace

void SeedFightRandom(u32 seed) { FightState().randomState = seed; }

// A linear congruential step that wraps at 32 bits, giving bits 16 to 30 of the new state. From
// state 1 it reaches 2745024, and the result is 41. The same seed repeats the same sequence.
int FightRandom() {
  u32& state = FightState().randomState;
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

// The defender's window comes first because it owns the attacker's, as the frame owns the
// defender's. On false, whatever was made stays recorded in the state for TermRealFight to remove.
bool CreateFightWindows(HINSTANCE instance, HWND frame) {
  RealFightState& st = FightState();
  st.classes[1] = RegisterFightClass(instance, FIGHT_DEFENDER_CLASS, DefenderWindowProc);
  if (!st.classes[1]) return false;
  st.windows[1] = CreateWindow(FIGHT_DEFENDER_CLASS, "防御側", WS_POPUP, 0, 0, FIGHT_WIDTH, FIGHT_HEIGHT, frame, nullptr,
                               instance, nullptr);
  if (!st.windows[1]) return false;
  st.classes[0] = RegisterFightClass(instance, FIGHT_ATTACKER_CLASS, AttackerWindowProc);
  if (!st.classes[0]) return false;
  st.windows[0] = CreateWindow(FIGHT_ATTACKER_CLASS, "攻撃側", WS_POPUP, 0, 0, FIGHT_WIDTH, FIGHT_HEIGHT, st.windows[1],
                               nullptr, instance, nullptr);
  if (!st.windows[0]) return false;
  PlaceFightWindows();
  return true;
}

// Needs the font to exist: it is selected once into each picture's device context and stays there
// for the texts drawn later.
bool CreateFightDIBs() {
  RealFightState& st = FightState();
  for (FightPicture& p : st.offscreen) {
    if (!MakeFightPicture(FIGHT_WIDTH, FIGHT_HEIGHT, p)) return false;
    SelectObject(p.dc, st.font);
    SetBkMode(p.dc, TRANSPARENT);
    SetTextColor(p.dc, RGB(255, 255, 255));
  }
  return true;
}

// Both windows run through here, told apart by side. RFM_START rewinds the shared frame counters
// and RFM_END closes one side; the work that exists once per scene, freeing it and telling the
// frame window, is tied to the defender's end.
LRESULT FightWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int side) {
  RealFightState& st = FightState();
  switch (message) {
    case RFM_DESTROY:
      DestroyWindow(window);
      return 0;
    case RFM_START:
      // StartRealFight sends this while holding the section; on the same thread a critical section
      // can be entered again without blocking.
      EnterCriticalSection(&st.section);
      st.inScene[side] = true;
      st.currentFrame = 0;
      st.lastDrawnFrame = -1;
      if (side == FIGHT_SIDE_DEFENDER) st.startTime = ~0u;  // the thread starts the clock at its next turn
      LeaveCriticalSection(&st.section);
      return 0;
    case RFM_END:
      // Once per scene: a second end, or one posted for a scene already over, does nothing.
      if (!st.inScene[side] || (wParam != 0 && wParam != st.sceneSerial)) return 0;
      st.inScene[side] = false;
      // Enabled before this window hides, so that activation can return to the frame; a disabled
      // window would be passed over.
      if (st.frame) EnableWindow(st.frame, TRUE);
      ShowWindow(window, SW_HIDE);
      if (side == FIGHT_SIDE_DEFENDER) {
        ResetRealFight();
        if (st.frame) PostMessage(st.frame, UM_FIGHT_DONE, 0, 0);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // The wParam of 0 ends whichever scene is running. The attacker goes first because the
      // defender's end resets the scene and reports it as done.
      if (st.windows[0]) SendMessage(st.windows[0], RFM_END, 0, 0);
      if (st.windows[1]) SendMessage(st.windows[1], RFM_END, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      // Keeps the drawing thread from changing the picture halfway through the copy.
      EnterCriticalSection(&st.section);
      if (st.offscreen[side].dc) BitBlt(dc, 0, 0, FIGHT_WIDTH, FIGHT_HEIGHT, st.offscreen[side].dc, 0, 0, SRCCOPY);
      LeaveCriticalSection(&st.section);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: return 0;
    case WM_DESTROY:
      EnterCriticalSection(&st.section);  // the drawing thread reads the handles under it
      if (st.windows[side] == window) st.windows[side] = nullptr;
      LeaveCriticalSection(&st.section);
      st.inScene[side] = false;
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT AttackerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return FightWindowProc(window, message, wParam, lParam, FIGHT_SIDE_ATTACKER);
}

LRESULT DefenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return FightWindowProc(window, message, wParam, lParam, FIGHT_SIDE_DEFENDER);
}

// Returns at once while there is no section, which lets TermRealFight call it on a state never set
// up. The start event is a manual-reset one, so it stays signalled from StartRealFight until it is
// reset here.
void ResetRealFight() {
  RealFightState& st = FightState();
  if (!st.sectionMade) return;
  EnterCriticalSection(&st.section);
  if (st.startEvent) ResetEvent(st.startEvent);
  st.currentFrame = -1;
  // Done under the section, since the drawing thread holds it while it draws from these pictures.
  FreeFightPictures();
  for (RealFightSide& s : st.sides) {
    std::memset(&s, 0, sizeof s);
    ClearSlots(s);
  }
  ResetFightSoundIds();
  LeaveCriticalSection(&st.section);
}

// The order matters: the section comes before the windows whose procedure enters it, the font
// before the pictures that select it, and the event before the thread. On false, the parts already
// made stay in the state until TermRealFight runs, and ready stays false.
bool InitRealFight(HINSTANCE instance, HWND frame) {
  TermRealFight();  // a second set-up starts from nothing
  RealFightState& st = FightState();
  st.instance = instance;
  st.frame = frame;
  st.folder = RfFolder(instance);
  if (!ReadUnitDataFile((st.folder + FIGHT_UNIT_DATA_FILE).c_str(), st.unitData)) return false;
  InitFightSound(frame);  // without sound the scenes play silently
  InitializeCriticalSection(&st.section);
  st.sectionMade = true;
  st.font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, kFontFace);
  if (!st.font) return false;
  SeedFightRandom(timeGetTime());
  if (!CreateFightWindows(instance, frame) || !CreateFightDIBs()) return false;
  st.waitingClass = RegisterFightWaitClass(instance);
  if (!st.waitingClass) return false;
  st.startEvent = CreateEvent(nullptr, TRUE, FALSE, kStartEventName);
  if (!st.startEvent) return false;
  // Set before the thread exists, as false is the sign for it to end.
  st.running = true;
  st.thread = CreateThread(nullptr, 0, DrawThread, nullptr, 0, nullptr);
  if (!st.thread) {
    st.running = false;
    return false;
  }
  // On a first set-up this also gives the side records their -1 slots.
  ResetRealFight();
  st.currentFrame = st.lastDrawnFrame = -1;
  st.startTime = ~0u;
  st.ready = true;
  return true;
}

// Works on an empty, half-made or complete display, since each step tests for what it removes. The
// thread is stopped first because it uses the windows, pictures and section released below.
void TermRealFight() {
  RealFightState& st = FightState();
  st.ready = false;
  ResetRealFight();
  bool threadEnded = true;
  if (st.thread) {
    st.running = false;
    // ResetRealFight has just cleared the event, so it is set again to wake a waiting thread,
    // which then finds running false.
    if (st.startEvent) SetEvent(st.startEvent);
    threadEnded = WaitForSingleObject(st.thread, kThreadEndWait) == WAIT_OBJECT_0;
    CloseHandle(st.thread);
    st.thread = nullptr;
  }
  if (st.startEvent) CloseHandle(st.startEvent);
  st.startEvent = nullptr;
  // The attacker's window goes first, as destroying its owner would take it along. WM_DESTROY
  // enters the section, so this must come before the section is deleted.
  for (HWND& w : st.windows) {
    if (w && IsWindow(w)) DestroyWindow(w);
    w = nullptr;
  }
  if (st.waiting && IsWindow(st.waiting)) DestroyWindow(st.waiting);
  st.waiting = nullptr;
  // A class can be unregistered only once no window of it is left.
  if (st.classes[0]) UnregisterClass(FIGHT_ATTACKER_CLASS, st.instance);
  if (st.classes[1]) UnregisterClass(FIGHT_DEFENDER_CLASS, st.instance);
  if (st.waitingClass) UnregisterFightWaitClass(st.instance);
  st.classes[0] = st.classes[1] = st.waitingClass = false;
  st.inScene[0] = st.inScene[1] = false;
  if (!threadEnded) {
    // A thread that did not end may still draw: its section, pictures and font are left to it.
    std::fprintf(stderr, "tvwin: the battle display's drawing thread did not end\n");
    st.sectionMade = false;
    st.section = {};
    st.offscreen[0] = st.offscreen[1] = FightPicture();
    st.font = nullptr;
    return;
  }
  ReleaseFightSound();
  if (st.sectionMade) DeleteCriticalSection(&st.section);
  st.sectionMade = false;
  // The pictures go before the font, because a font must not be deleted while it is selected into
  // a device context.
  for (FightPicture& p : st.offscreen) FreeFightPicture(p);
  if (st.font) DeleteObject(st.font);
  st.font = nullptr;
  st.frame = nullptr;
}

bool IsRealFightReady() { return FightState().ready; }

/*
 * Plays a logo movie and then a looping, timer-driven picture show inside one modal dialog.
 * OpeningInit loads the pictures and starts the movie; the movie's MCI notice, or a failure to
 * open it, leads to StartShow, which sets the timer. From then on each tick lets OpeningStep walk
 * kStages, change the canvas and call Present. The window state, the pictures and the memory DC
 * are file-wide, so only one opening window can run at a time, and OnDestroy gives them back.
 */
#include "shell/opening.h"

#include <cstring>

#include "graphics/blit.h"
#include "graphics/palette.h"
#include "model/messages.h"
#include "shell/main_frame.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "support/movie_player.h"
#include "support/program_folder.h"

namespace {

constexpr char kOpeningSubfolder[] = "vq2open\\";
constexpr char kPaletteSource[] = "openpal.bmp";
constexpr char kMovie[] = "qwlogo.avi";
constexpr COLORREF kOpeningBlack = RGB(1, 0, 0);
constexpr int MOVIE_WIDTH = 320, MOVIE_HEIGHT = 240;
constexpr int MOVIE_STEP_FORWARD = 5;
constexpr int BLOCK_COLUMNS = 128, BLOCK_ROWS = 80;
constexpr int BANNER_STAGE = 7, BANNER_FROM_TICK = 31, BANNER_END_STAGE = 9;
constexpr int BANNER_Y = 160, BANNER_SPEED = 10;

// The canvas and the back buffer (made from the first two pictures, then blacked), the ten
// pictures of the show and open_00 once more.
constexpr const char* kPictureFiles[OPENING_SLOT_COUNT] = {
    "open_00.bmp", "open_01.bmp", "open_00.bmp", "open_01.bmp", "open_02.bmp", "open_03.bmp",   "open_04.bmp",
    "open_05.bmp", "open_06.bmp", "open_07.bmp", "opening.bmp", "emergency.bmp", "open_00.bmp"};

// A limit of 21 acts on ticks 0 to 20. The limits add up to 1128 ticks, so at 50 ms a tick one
// round takes about 56 seconds. BANNER_STAGE and BANNER_END_STAGE are indexes into this table and
// must move with it when rows are added or removed.
constexpr OpeningStage kStages[OPENING_STAGE_COUNT] = {
    {21, OPENING_CLEAR, 0},     {21, OPENING_DISSOLVE, 2}, {61, OPENING_HOLD, 0},     {21, OPENING_FADE, 0},
    {21, OPENING_DISSOLVE, 3},  {101, OPENING_HOLD, 0},    {0, OPENING_COPY, 4},      {81, OPENING_HOLD, 0},
    {21, OPENING_DISSOLVE, 5},  {61, OPENING_HOLD, 0},     {21, OPENING_DISSOLVE, 6}, {121, OPENING_HOLD, 0},
    {21, OPENING_DISSOLVE, 7},  {121, OPENING_HOLD, 0},    {21, OPENING_DISSOLVE, 8}, {121, OPENING_HOLD, 0},
    {21, OPENING_DISSOLVE, 9},  {121, OPENING_HOLD, 0},    {0, OPENING_COPY, 10},     {151, OPENING_HOLD, 0},
    {0, OPENING_RESTART, 0},
};

char g_openingFolder[INSTALL_PATH_SIZE] = {};
OpeningState g_state;
DibImage* g_pictures[OPENING_SLOT_COUNT] = {};
HDC g_memory = nullptr;
HGDIOBJ g_memoryOld = nullptr;

void SetOpeningFolder() {
  if (!JoinPath(g_openingFolder, sizeof g_openingFolder, GetProgramFolder(), kOpeningSubfolder)) g_openingFolder[0] = 0;
}

// A picture of the folder; a missing one leaves its slot empty, without a word.
DibImage* LoadPicture(const char* name) {
  char path[INSTALL_PATH_SIZE];
  if (!MakeOpeningPath(name, path, sizeof path) || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
  auto* image = new DibImage();
  image->OpenDIB(path);
  if (!image->GetDIBBits()) {
    delete image;
    return nullptr;
  }
  return image;
}

void Black(HWND window, int slot) {
  if (DibImage* p = g_pictures[slot]) {
    FillRectOnImage(window, p, 0, 0, p->GetDIBWidth() - 1, p->GetDIBHeight() - 1, kOpeningBlack);
  }
}

// The canvas and the back buffer always exist: blank when their pictures are missing.
void MakeSurfaces(HWND window) {
  // Later code relies on both slots being filled: OpeningInit selects the canvas into g_memory
  // without a null test. The blank images take the master palette, so the palettes must be set up
  // before this runs.
  for (int slot : {OPENING_CANVAS, OPENING_BACK}) {
    if (!g_pictures[slot]) {
      g_pictures[slot] = new DibImage();
      g_pictures[slot]->CreateBlankDIB(window, OPENING_WIDTH, OPENING_HEIGHT, GetMasterPalette());
    }
    Black(window, slot);
  }
}

void CopyOver(int to, int from) {
  DibImage* target = g_pictures[to];
  const DibImage* source = g_pictures[from];
  // A stage whose picture failed to load leaves the canvas as it was, and the show keeps its
  // timing.
  if (target && source) DIBitBltOpaque(target, 0, 0, OPENING_WIDTH, OPENING_HEIGHT, source, 0, 0);
}

void Act(HWND window, const OpeningStage& s, int tick) {
  switch (s.action) {
    case OPENING_CLEAR:
      Black(window, OPENING_BACK);
      CopyOver(OPENING_CANVAS, OPENING_BACK);
      break;
    case OPENING_DISSOLVE:
      DissolveStep(g_pictures[OPENING_CANVAS], g_pictures[s.slot], tick, OPENING_WIDTH, OPENING_HEIGHT);
      break;
    case OPENING_FADE:
      // The fade is a dissolve towards a blacked back buffer. The banner uses that buffer too, but
      // the table fades only at stage 3, before the banner's stages 7 to 9.
      Black(window, OPENING_BACK);
      DissolveStep(g_pictures[OPENING_CANVAS], g_pictures[OPENING_BACK], tick, OPENING_WIDTH, OPENING_HEIGHT);
      break;
    case OPENING_COPY: CopyOver(OPENING_CANVAS, s.slot); break;
    default: break;
  }
}

// The back buffer (banner on) or the canvas to the window, in the opening's palette.
void Present(HWND window) {
  MakeIdentityPalette(window);
  const DibImage* shown = g_pictures[g_state.banner ? OPENING_BACK : OPENING_CANVAS];
  HDC dc = GetDC(window);
  if (!dc || !shown) {
    if (dc) ReleaseDC(window, dc);
    return;
  }
  SelectGamePalette(dc);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, shown->GetDIBHandle());
  BitBlt(dc, 0, 0, OPENING_WIDTH, OPENING_HEIGHT, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

// Ends the movie phase, whether the movie played, was clicked away or never opened. Clearing
// moviePlaying lets OpeningTick step the show and sends later MCI notices to OnMovieNotify.
void StartShow(HWND window) {
  CloseMovie(window);
  g_state.moviePlaying = 0;
  if (HWND frame = GetMainFrame()) SendMessage(frame, UM_INIT_SOUND, 0, 0);
  PauseMusicForMovie();
  SetMusicTrack(0);
  TogglePendingMusic();
  SetTimer(window, OPENING_TIMER, OPENING_PERIOD, nullptr);
}

void StartMovie(HWND window) {
  // Set before playing, because OpeningDialogProc takes a notice as the movie's end only while
  // this flag is 1.
  g_state.moviePlaying = 1;
  char path[INSTALL_PATH_SIZE];
  if (!OpenMovieDevice() || !MakeOpeningPath(kMovie, path, sizeof path) || !OpenMovieFile(window, path)) {
    StartShow(window);  // without its movie the show goes on at once
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  SetMovieSound(1);
  PlaceMovieWindow((client.right - MOVIE_WIDTH) / 2, (client.bottom - MOVIE_HEIGHT) / 2);
  PlayMovie(window, 1);
}

void Close(HWND window) { EndDialog(window, 1); }

void OnClick(HWND window) {
  if (g_state.moviePlaying) {
    StepMovie(window, MOVIE_STEP_FORWARD);  // the interrupted play's notice ends the movie
  } else {
    Close(window);
  }
}

void OnDestroy(HWND window) {
  if (g_state.moviePlaying) CloseMovie(window);
  if (g_memory) {
    // The canvas bitmap must leave the memory DC before FreeOpeningPictures deletes it, since a
    // bitmap should not be deleted while a DC holds it.
    SelectObject(g_memory, g_memoryOld);
    DeleteDC(g_memory);
  }
  g_memory = nullptr;
  StopMusic();
  ClearMusicPending();
  ReleaseCapture();
  KillTimer(window, OPENING_TIMER);
  FreeOpeningPictures();
  DeleteMovieOwner();
  g_state = OpeningState{};
}

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // UpdateWindow in OpeningInit can paint before g_memory exists; BeginPaint and EndPaint still
  // validate the window then. Afterwards g_memory holds the canvas, so a repaint has no banner
  // until the next tick.
  if (dc && g_memory) {
    SelectGamePalette(dc);
    BitBlt(dc, 0, 0, OPENING_WIDTH, OPENING_HEIGHT, g_memory, 0, 0, SRCCOPY);
  }
  EndPaint(window, &paint);
}

}  // namespace

const char* GetOpeningFolder() { return g_openingFolder; }

int RunOpeningSetup(HWND window) {
  CenterWindowOnScreen(window, OPENING_WIDTH, OPENING_HEIGHT, SWP_NOZORDER);
  SetOpeningFolder();
  SendMessage(window, UM_INIT_SOUND, 0, 0);
  InitPalettes(window);
  return 1;
}

int ShowOpening(HWND owner) {
  DialogBox(GetInstance(), "OPENINGDIALOG", owner, OpeningDialogProc);
  return 1;
}

INT_PTR OpeningDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OpeningInit(window); return FALSE;
    case MM_MCINOTIFY:
      if (g_state.moviePlaying) {
        StartShow(window);
      } else {
        OnMovieNotify(wParam, lParam);
      }
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: OnClick(window); return TRUE;
    case WM_MOUSEACTIVATE:
      OnClick(window);
      SetWindowLongPtr(window, DWLP_MSGRESULT, MA_ACTIVATE);
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Close(window); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) Close(window);  // Enter and Esc
      return TRUE;
    case WM_TIMER:
      if (wParam == OPENING_TIMER) OpeningTick(window);
      return TRUE;
    case WM_PAINT: OnPaint(window); return TRUE;
    case WM_ERASEBKGND: SetWindowLongPtr(window, DWLP_MSGRESULT, 1); return TRUE;
    case WM_DESTROY: OnDestroy(window); return TRUE;
    default: return FALSE;
  }
}

void OpeningInit(HWND window) {
  g_state = OpeningState{};
  g_state.window = window;
  SetCapture(window);
  CenterWindowOnScreen(window, OPENING_WIDTH, OPENING_HEIGHT, SWP_NOZORDER);
  SetOpeningFolder();
  char path[INSTALL_PATH_SIZE];
  if (MakeOpeningPath(kPaletteSource, path, sizeof path)) InitPalettesFromBitmap(window, path);
  FreeOpeningPictures();
  for (int slot = 0; slot < OPENING_SLOT_COUNT; ++slot) g_pictures[slot] = LoadPicture(kPictureFiles[slot]);
  MakeSurfaces(window);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  HDC dc = GetDC(window);
  SelectGamePalette(dc);
  g_memory = CreateCompatibleDC(dc);
  g_memoryOld = SelectObject(g_memory, g_pictures[OPENING_CANVAS]->GetDIBHandle());
  ReleaseDC(window, dc);
  // Comes last: without a movie it goes straight to StartShow, whose ticks need the pictures.
  StartMovie(window);
}

void OpeningTick(HWND window) {
  if (!g_state.moviePlaying) OpeningStep(window);
}

void OpeningStep(HWND window) {
  // At most the immediate stages and one stage that acts.
  for (int pass = 0; pass < OPENING_STAGE_COUNT; ++pass) {
    const OpeningStage& s = kStages[g_state.stage];
    if (s.limit == 0) {
      Act(window, s, 0);
      g_state.stage = s.action == OPENING_RESTART ? 0 : g_state.stage + 1;
      g_state.tick = 0;
      continue;
    }
    // Finished stages are passed within the same timer tick, so none is lost between stages. When
    // stage 19 ends, the loop goes to 20, restarts at 0 and blacks the canvas in one call.
    if (g_state.tick >= s.limit) {
      if (g_state.stage == BANNER_END_STAGE) g_state.banner = g_state.bannerOffset = 0;
      g_state.stage = (g_state.stage + 1) % OPENING_STAGE_COUNT;
      g_state.tick = 0;
      continue;
    }
    // The banner starts at tick 31 of stage 7 and lasts through stages 8 and 9: 50 + 21 + 61 = 132
    // steps.
    if (g_state.stage == BANNER_STAGE && g_state.tick >= BANNER_FROM_TICK) g_state.banner = 1;
    Act(window, s, g_state.tick);
    ++g_state.tick;
    break;
  }
  if (g_state.banner) {
    // The canvas is copied afresh each time, so the banner leaves no trail and the dissolve of
    // stage 8 goes on underneath.
    CopyOver(OPENING_BACK, OPENING_CANVAS);
    if (const DibImage* banner = g_pictures[OPENING_BANNER]) {
      // Offset 0 puts the banner's left edge at 640, just past the right side; offset 64 puts it
      // at 0 and the last, 131, at -670.
      QmDIBitBlt(g_pictures[OPENING_BACK], OPENING_WIDTH - BANNER_SPEED * g_state.bannerOffset, BANNER_Y,
                 banner->GetDIBWidth(), banner->GetDIBHeight(), banner, 0, 0, 0);
    }
    ++g_state.bannerOffset;
  }
  Present(window);
}

void DissolveStep(DibImage* canvas, const DibImage* target, int t, int w, int h) {
  // At 640 x 400 a block is 5 x 5 pixels, and ticks 1 to 9 copy squares of 1 to 9 pixels, which
  // from 6 on reach into neighbouring blocks. Ticks 0, 10 and 20 give side 0 and copy nothing.
  const int side = t % 10, bw = w / BLOCK_COLUMNS, bh = h / BLOCK_ROWS;
  if (t <= 0 || side == 0 || !canvas || !target || bw <= 0 || bh <= 0) return;
  for (int row = 0; row < BLOCK_ROWS; ++row) {
    for (int column = 0; column < BLOCK_COLUMNS; ++column) {
      // The first pass leaves out 40 x 64 = 2560 of the 10240 blocks, though by tick 9 their
      // neighbours' squares cover all but one pixel of each. Ticks 11 to 19 copy every block,
      // complete from side 5.
      if (t < 11 && row % 2 && column % 2) continue;
      DIBitBltOpaque(canvas, column * bw, row * bh, side, side, target, column * bw, row * bh);
    }
  }
}

char* MakeOpeningPath(const char* name, char* out, int size) {
  if (!out || size <= 0) return nullptr;
  return JoinPath(out, static_cast<std::size_t>(size), g_openingFolder, name ? name : "") ? out : nullptr;
}

void FreeOpeningPictures() {
  // Taken by reference, so each slot becomes null and a second call is harmless; OpeningInit calls
  // this before loading and OnDestroy at the end.
  for (DibImage*& picture : g_pictures) {
    delete picture;
    picture = nullptr;
  }
}

const OpeningStage& GetOpeningStage(int stage) {
  return kStages[stage >= 0 && stage < OPENING_STAGE_COUNT ? stage : 0];
}

const OpeningState& GetOpeningState() { return g_state; }

DibImage* GetOpeningPicture(int slot) {
  return slot >= 0 && slot < OPENING_SLOT_COUNT ? g_pictures[slot] : nullptr;
}

/*
 * Runs a modal briefing of three pages, two of which step through their text in pairs of
 * paragraphs. WM_INITDIALOG builds one state object, reachable both through the dialog's user data
 * and through a global pointer that the page drawing and the two getters read. Next and Back
 * change the page and paragraph, and a redraw composes the page on a working image, copies it to
 * the back buffer and invalidates the window, so painting is only a copy. The blinking marks go
 * straight to the window on a timer and never enter the buffer. WM_DESTROY frees everything.
 */
#include "windows/briefing_dialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/blit.h"
#include "graphics/dib.h"
#include "graphics/hq_summary.h"
#include "graphics/palette.h"
#include "model/briefing_text.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "support/program_folder.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/briefing_marks.h"
#include "windows/wrap_text.h"

namespace {

constexpr COLORREF kText = RGB(0, 0, 0);
constexpr std::size_t kSectionLimit = 512;  // the bytes of a section the pages read
constexpr const char* kPagePictures[3] = {"news.bmp", "mission1.bmp", "mission2.bmp"};
// Black to white and back; each end stands at two neighbouring places of the cycle, so it holds
// for two ticks. Eight ticks of 160 ms make a cycle of 1280 ms.
constexpr COLORREF kBlink[8] = {0x000000, 0x7F7F7F, 0xDFDFDF, 0xFFFFFF, 0xFFFFFF, 0xDFDFDF, 0x7F7F7F, 0x000000};

// Made in OnInitDialog and deleted in WM_DESTROY. The paragraph is the index of the first of the
// two paragraphs shown, so it is 0, 2 or 4.
struct BriefingState {
  HWND dialog = nullptr;
  int mode = BRIEFING_MODE_NEW;
  int page = 0;
  int paragraph = 0;
  int blink = 0;
  BriefingTextRecord text{};
  std::unique_ptr<DibImage> back;
  std::unique_ptr<DibImage> image;
};
// Null whenever no briefing is open; DrawBriefingPage dereferences it, so it may be called only in
// between.
BriefingState* g_briefing = nullptr;

std::string InFolder(const char* name) { return std::string(GetProgramFolder()) + name; }

// At most the first bytes of a section that the page reads, never half a character.
std::string Section(const char* text, std::size_t size) {
  // The search stops at the array's end, so a text that fills its array without a terminator is
  // still read within bounds.
  std::string s(text, std::find(text, text + size, '\0'));
  if (s.size() > kSectionLimit) {
    std::size_t n = 0;
    while (n < kSectionLimit) {
      const auto c = static_cast<unsigned char>(s[n]);
      // These are the lead bytes of two-byte Shift-JIS characters. One that starts at offset 511
      // would end at 513, beyond 512, so the loop stops and the text is cut to 511 bytes.
      const std::size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      if (n + step > kSectionLimit) break;
      n += step;
    }
    s.resize(n);
  }
  return s;
}
template <std::size_t N>
std::string Section(const char (&text)[N]) {
  // N comes from the array itself, so the size cannot differ from the field's.
  return Section(text, N);
}

void Write(HWND dialog, DibImage* image, int x, int y, const char* text, int size) {
  if (*text) DrawTextOnImage(dialog, image, x, y, text, size, 1, kText);
}
// A title line: drawn twice, the second time a pixel to the right.
void Title(HWND dialog, DibImage* image, int x, int y, const char* text, int size) {
  Write(dialog, image, x, y, text, size);
  Write(dialog, image, x + 1, y, text, size);
}

// The lines from first while they hold the wrapped text and below first + count.
void Lines(HWND dialog, DibImage* image, const std::string& text, int width, int first, int count, int x, int y,
           int step, int size) {
  // WrapText returns the index of the last line, not a count, hence k <= last. GetTextLine reads
  // the lines of the latest WrapText call, so they must be drawn before anything else is wrapped.
  const int last = WrapText(text.c_str(), width);
  for (int k = first; k <= last && k < first + count; ++k) Write(dialog, image, x, y + step * (k - first), GetTextLine(k), size);
}

// The band of a picture of bands (one per scenario number), when the picture holds it whole.
void Band(DibImage* image, const char* name, int width, int height, int band, int x, int y) {
  DibImage picture(InFolder(name).c_str());
  // Bands are stacked from the top: band 3 of height 64 takes rows 192 to 255 and needs a picture
  // at least 256 high. A scenario without its band leaves the page picture showing.
  if (band < 0 || (band + 1) * height > picture.GetDIBHeight() || width > picture.GetDIBWidth()) return;
  DIBitBltOpaque(image, x, y, width, height, &picture, 0, band * height);
}

void PutSummary(DibImage* image, int mode, int x, int y) {
  // Without a summary image the place stays as the page picture has it.
  if (DibImage* summary = GetHQSummaryImage(mode)) DIBitBltOpaque(image, x, y, 192, 192, summary, 0, 0);
}

bool Empty(const char* text) { return text[0] == '\0'; }

// Whether the pair after p of the page's paged section holds anything.
bool NextPairExists(const BriefingTextRecord& t, int page, int p) {
  // Pairs start at 0, 2 and 4, so 4 is the last and looking further would leave the array. From p
  // = 2 the entries 4 and 5 are tested, and one filled entry is enough.
  if (p >= 4) return false;
  const auto& section = page == 0 ? t.body : t.operationText;
  return !Empty(section[p + 2]) || !Empty(section[p + 3]);
}

}  // namespace

// Needs an open briefing, whose text it reads through g_briefing. The arguments firstA and firstB
// are the first wrapped lines shown of the upper and lower paragraph, so a caller can start
// further down in a long one.
int DrawBriefingPage(HWND dialog, DibImage* back, DibImage* image, int page, int p, int firstA, int firstB) {
  const BriefingTextRecord& t = g_briefing->text;
  {
    DibImage picture(InFolder(kPagePictures[std::clamp(page, 0, 2)]).c_str());
    // The page picture covers the whole image first, which also wipes the text of the page before.
    DIBitBltOpaque(image, 0, 0, BRIEFING_WIDTH, BRIEFING_HEIGHT, &picture, 0, 0);
  }
  const int scenario = GetGameState()->scenarioNumber;
  switch (page) {
    case 0:
      Band(image, "title.bmp", 608, 64, scenario, 16, 8);
      PutSummary(image, 1, 432, 84);
      WrapText(Section(t.subheading).c_str(), 48);
      Title(dialog, image, 18, 84, GetTextLine(0), 20);
      Lines(dialog, image, Section(t.body[p], sizeof t.body[p]), 50, firstA, 8, 16, 116, 20, 16);
      // The lower paragraph stands beside the photograph; its seven lines of 20 pixels end at 448,
      // just above the buttons at 450.
      Lines(dialog, image, Section(t.body[p + 1], sizeof t.body[p + 1]), 48, firstB, 7, 240, 308, 20, 16);
      Band(image, "photo.bmp", 216, 160, scenario, 16, 300);
      break;
    case 1:
      WrapText(Section(t.operationName).c_str(), 72);
      Title(dialog, image, 18, 114, GetTextLine(0), 20);
      Lines(dialog, image, Section(t.operationText[p], sizeof t.operationText[p]), 74, firstA, 6, 24, 148, 20, 16);
      Lines(dialog, image, Section(t.operationText[p + 1], sizeof t.operationText[p + 1]), 48, firstB, 8, 232, 284, 20,
            16);
      // Blink relies on this place: its offsets 24 and 272 are the summary's corner, and 192
      // pixels give each of 64 cells 3 pixels.
      PutSummary(image, 0, 24, 272);
      break;
    default: {
      const int n = WrapText(Section(t.victoryConditions).c_str(), 56);
      // The participants follow directly below however many lines the conditions take. With n = 2
      // the conditions stand at 112, 136 and 160, the participants' title line at 184 and their
      // next line at 208.
      for (int k = 0; k <= n; ++k) Write(dialog, image, 40, 112 + 24 * k, GetTextLine(k), 20);
      const int last = WrapText(Section(t.participants).c_str(), 56);
      Title(dialog, image, 40, 112 + 24 * (n + 1), GetTextLine(0), 20);
      for (int k = 1; k <= last; ++k) Write(dialog, image, 40, 112 + 24 * (n + 1 + k), GetTextLine(k), 20);
      WrapText(Section(t.difficulty).c_str(), 32);
      Write(dialog, image, 32, 452, GetTextLine(0), 16);
      break;
    }
  }
  // The copy comes last, so the back buffer that WM_PAINT shows never holds a half-drawn page.
  DIBitBltOpaque(back, 0, 0, BRIEFING_WIDTH, BRIEFING_HEIGHT, image, 0, 0);
  return 1;
}

namespace {

void ShowPageControls(HWND dialog, int page) {
  SetDlgItemText(dialog, BRIEFING_NEXT, page == 2 ? "開始" : "次へ");
  // The switch belongs to the last page alone; hiding it elsewhere keeps it off the other pages'
  // text.
  for (int id : {BRIEFING_GROUP, BRIEFING_PRODUCTION_ON, BRIEFING_PRODUCTION_OFF}) {
    ShowWindow(GetDlgItem(dialog, id), page == 2 ? SW_SHOW : SW_HIDE);
  }
}

void Redraw(BriefingState& s) {
  DrawBriefingPage(s.dialog, s.back.get(), s.image.get(), s.page, s.paragraph, 0, 0);
  ShowPageControls(s.dialog, s.page);
  InvalidateRect(s.dialog, nullptr, FALSE);
}

// A negative width or height keeps the control's present size; x and y are client coordinates.
void Place(HWND dialog, int id, int x, int y, int width = -1, int height = -1) {
  HWND control = GetDlgItem(dialog, id);
  RECT r;
  GetWindowRect(control, &r);
  MoveWindow(control, x, y, width < 0 ? r.right - r.left : width, height < 0 ? r.bottom - r.top : height, FALSE);
}

// The buttons at the lower right; the production switch to the left of the Back button, so that
// neither covers the other.
void LayOut(HWND dialog) {
  RECT next;
  GetWindowRect(GetDlgItem(dialog, BRIEFING_NEXT), &next);
  // Everything is measured from the Next button's size. With w = 80, Next spans 544 to 624 and
  // Back 448 to 528; the group then runs from 260 to 436 and holds the radio buttons at 268 and
  // 352, each 76 wide with 8 pixels around it.
  const int w = next.right - next.left, h = next.bottom - next.top;
  Place(dialog, BRIEFING_NEXT, 624 - w, 450);
  Place(dialog, BRIEFING_BACK, 608 - 2 * w, 450, w, h);
  constexpr int kRadio = 76;
  const int groupRight = 608 - 2 * w - 12, groupLeft = groupRight - 2 * kRadio - 24;
  Place(dialog, BRIEFING_GROUP, groupLeft, 436, groupRight - groupLeft, 40);
  Place(dialog, BRIEFING_PRODUCTION_ON, groupLeft + 8, 452, kRadio, 18);
  Place(dialog, BRIEFING_PRODUCTION_OFF, groupLeft + 16 + kRadio, 452, kRadio, 18);
}

BOOL OnInitDialog(HWND dialog, int mode) {
  auto* s = new BriefingState;
  // Must be set before Redraw below, since the page drawing takes its text from here.
  g_briefing = s;
  s->dialog = dialog;
  s->mode = mode;
  SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  ParseBriefingText(&s->text, ScenarioTextName(GetGameState()->scenarioNumber).c_str());
  s->back = std::make_unique<DibImage>(InFolder("news.bmp").c_str());
  s->image = std::make_unique<DibImage>(InFolder("news.bmp").c_str());
  RECT outer{0, 0, BRIEFING_WIDTH, BRIEFING_HEIGHT};
  // The fixed size is that of the client area, so the frame is added to make the pages fit
  // exactly.
  AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), FALSE);
  CenterWindowOnScreen(dialog, outer.right - outer.left, outer.bottom - outer.top, 0);
  LayOut(dialog);
  CheckRadioButton(dialog, BRIEFING_PRODUCTION_ON, BRIEFING_PRODUCTION_OFF,
                   GetGameState()->productionPhase ? BRIEFING_PRODUCTION_ON : BRIEFING_PRODUCTION_OFF);
  for (int id : {BRIEFING_PRODUCTION_ON, BRIEFING_PRODUCTION_OFF}) {
    // Outside a new game the switch only shows the stored setting and cannot be changed.
    EnableWindow(GetDlgItem(dialog, id), mode == BRIEFING_MODE_NEW ? TRUE : FALSE);
  }
  // Has to come before Redraw, which puts the summary on both of the first two pages.
  CreateHQSummaryImage();
  s->page = mode == BRIEFING_MODE_MENU ? 1 : 0;
  s->paragraph = 0;
  Redraw(*s);
  SetTimer(dialog, BRIEFING_TIMER, BRIEFING_TIMER_PERIOD, nullptr);
  s->blink = 0;
  if (!IsGameOpen()) PlayTitleMusic();
  // Collecting appends to the list, so marks of an earlier briefing must go first. The first tick
  // cannot arrive before this handler returns, so Blink never sees a half-filled list.
  ClearMissionMarks();
  CollectMissionMarks();
  return TRUE;
}

void OnNext(BriefingState& s) {
  if (s.page == 2) {
    // The choice is stored only here, so leaving through Back changes nothing. Where the switch is
    // disabled this writes back the setting it was loaded with.
    GetGameState()->productionPhase = IsDlgButtonChecked(s.dialog, BRIEFING_PRODUCTION_ON) ? 1 : 0;
    EndDialog(s.dialog, 1);
    return;
  }
  // With body entries 2 and 3 in use but 4 and 5 empty, Next goes from pair 0 to pair 2 and then
  // to page 1.
  if (NextPairExists(s.text, s.page, s.paragraph)) {
    s.paragraph += 2;
  } else {
    ++s.page;
    s.paragraph = 0;
  }
  Redraw(s);
}

void OnBack(BriefingState& s) {
  if (s.paragraph != 0) {
    s.paragraph = std::max(0, s.paragraph - 2);
  } else if (s.page == 0 || (s.page == 1 && s.mode == BRIEFING_MODE_MENU)) {
    EndDialog(s.dialog, 0);
    return;
  } else {
    --s.page;
    // Going back a page lands on its first pair, even if the reader left it from a later one.
    s.paragraph = 0;
  }
  Redraw(s);
}

// The marks and the operation area on the operation page's map, in the blink's colour.
void Blink(BriefingState& s) {
  HDC dc = GetDC(s.dialog);
  HBRUSH brush = CreateSolidBrush(kBlink[s.blink]);
  const MissionMark* marks = GetMissionMarks();
  for (int i = 0; i < MISSION_MARK_COUNT; ++i) {
    const MissionMark& m = marks[i];
    if (m.x == MISSION_MARK_NONE) continue;
    // A mark covers its cell and the neighbours, clamped to the map. For x = 10 it runs from 51 up
    // to 59; for x = 0, where the int difference -1 becomes 0, from 24 up to 29.
    RECT r{std::max(m.x - 1, 0) * 3 + 24, std::max(m.y - 1, 0) * 3 + 272, std::min(m.x + 1, 63) * 3 + 26,
           std::min(m.y + 1, 63) * 3 + 274};
    if (m.flag == MISSION_MARK_OWN) {
      FillRect(dc, &r, brush);
    } else {
      FrameRect(dc, &r, brush);
    }
  }
  const u16* area = GetGameState()->operationArea;
  // The area is a corner and an extent; it is framed only if both sums stay below MAP_SIZE.
  if (area[0] + area[2] < MAP_SIZE && area[1] + area[3] < MAP_SIZE) {
    RECT r{area[0] * 3 + 24, area[1] * 3 + 272, (area[0] + area[2]) * 3 + 24, (area[1] + area[3]) * 3 + 272};
    FrameRect(dc, &r, brush);
  }
  DeleteObject(brush);
  ReleaseDC(s.dialog, dc);
  s.blink = (s.blink + 1) % 8;
}

INT_PTR BriefingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null before WM_INITDIALOG and after WM_DESTROY, both times when messages can still arrive, so
  // the handlers test it.
  auto* s = reinterpret_cast<BriefingState*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, static_cast<int>(lParam));
    case WM_COMMAND:
      if (!s) return FALSE;
      switch (LOWORD(wParam)) {
        case BRIEFING_NEXT:
        case IDOK: OnNext(*s); return TRUE;
        case BRIEFING_BACK:
        case IDCANCEL: OnBack(*s); return TRUE;
        default: return FALSE;
      }
    case WM_TIMER:
      // Only the operation page shows the map the marks belong to; on the other pages they would
      // be drawn over text.
      if (s && wParam == BRIEFING_TIMER && s->page == 1) Blink(*s);
      return TRUE;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      PaintBitmapWindow(dialog, s && s->back ? s->back->GetDIBHandle() : nullptr, nullptr);
      return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      // A transparent background and the hollow brush let the page picture show through behind the
      // controls' text.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wParam), kText);
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    case WM_DESTROY:
      KillTimer(dialog, BRIEFING_TIMER);
      FreeHQSummaryImage();
      if (s) {
        // Clearing both pointers makes the getters return -1 again and later messages find no
        // freed state.
        if (g_briefing == s) g_briefing = nullptr;
        delete s;
        SetWindowLongPtr(dialog, DWLP_USER, 0);
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenBriefing(HWND parent, int mode) {
  HideToolsForModal(0, 1);
  const INT_PTR result = DialogBoxParam(GetInstance(), MAKEINTRESOURCE(BRIEFING_DIALOG), parent, BriefingDialogProc, mode);
  HideToolsForModal(1, 1);
  // A dialog that cannot be created gives -1, which counts as going back.
  return result == 1 ? 1 : 0;
}

int GetBriefingPage() { return g_briefing ? g_briefing->page : -1; }
int GetBriefingParagraph() { return g_briefing ? g_briefing->paragraph : -1; }

std::string ScenarioTextName(int row) {
  const char* id = GetScenarioIdentifier(row);
  if (!id) return "";
  char path[SETTINGS_PATH_SIZE + 32] = {};
  // A path that cannot be built gives an empty name, the same as a row without a scenario.
  return MakeDataFolderPath(FOLDER_MAP_FILE, path, sizeof path, (std::string(id) + ".txt").c_str()) ? path : "";
}

/*
 * Runs the modal end-of-game report, composing each page into an off-screen image that WM_PAINT
 * copies to the window. ShowResults first stores the final statistics, since the graphs read
 * nothing but the statistics table, and then opens the dialog. The dialog's state lives on the
 * heap from WM_INITDIALOG to WM_DESTROY, reached through DWLP_USER and, for the getters at the
 * end, through g_results. The buttons change the page number and DrawResultPage rebuilds the
 * image. On a graph page that leaves only the axes, and the timer then extends the lines turn by
 * turn.
 */
#include "windows/results_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blit.h"
#include "graphics/dib.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "model/war_stats.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/music.h"
#include "shell/ui_draw.h"
#include "shell/ui_text.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "support/program_folder.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/names.h"

namespace {

constexpr int kImageHeight = 510;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Indexed by nation number, with entry 0 standing for no nation. A COLORREF holds blue in its high
// byte, so 0xFF0000 is blue and 0x0000FF is red.
constexpr COLORREF kLineColours[NATION_COUNT + 1] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                     0xFF0080, 0xFFFF80, 0x0080FF, 0xFF80FF, 0xC0C0C0};
constexpr const char* kDash = "－－";
// The order is tied to the row numbers that DrawResultTable passes to Cell; a title moved here
// needs its cell moved too.
constexpr const char* kRowTitles[] = {"国　　　名", "参　戦　者", "同　　　盟", "補充した＄", "残　高　＄",
                                      "失った部隊", "戦　　　果", "敗北した国", "終了ターン"};
// Indexed by page, so entry 0 is empty for the table page. The order has to match the cases of
// GraphValue, or a graph carries the wrong caption.
constexpr const char* kCaptions[8] = {"", "領土数：数", "収入力：価格", "戦力数：数", "戦力価値：価格",
                                      "撃破数：数", "被害数：数", "被害額：価格"};

// The counter is the turn up to which the next timer tick draws the graph. The image holds the
// current page, while the ending picture is loaded once and kept for the last page.
struct ResultsState {
  HWND dialog = nullptr;
  int page = 0;
  int counter = 0;
  bool jinglePending = false;
  std::unique_ptr<DibImage> image;
  std::unique_ptr<DibImage> ending;
};
ResultsState* g_results = nullptr;
int g_resultsOpen = 0;

std::string InFolder(const char* name) { return std::string(GetProgramFolder()) + name; }

unsigned ResultWord(int code) {
  switch (code) {
    case RESULT_VICTORY: return 22824;
    case RESULT_DEFEAT: return 22823;
    case RESULT_DESTROYED: return 22934;
    case RESULT_SURRENDER: return 22822;
    default: return 0;
  }
}

// The rectangle of a nation's cell in row r (0..8) of its block: nations 1..4 above, 5..8 below.
RECT CellRect(u16 nation, int r) {
  // Nation 6 in row 2 falls in column 1 of the lower block: left 122 + 124 = 246, top 60 + 42 +
  // 216 = 318.
  const int column = (nation - 1) % 4, top = 60 + 21 * r + (nation <= 4 ? 0 : 216);
  return RECT{122 + 124 * column, top, 122 + 124 * (column + 1), top + 21};
}

void Cell(HWND dialog, DibImage* image, u16 nation, int r, const std::string& text) {
  DrawTextOnImage2(dialog, image, CellRect(nation, r), TrimSpaces(text.c_str()), 12, 1, kWhite, DT_CENTER);
}

// Offline, only the computer controller counts as a computer. In a network game every controller
// other than the two human ones does.
std::string ParticipantText(const NationRecord& n) {
  const bool computer = IsOfflineGame() ? n.controller == NATION_CTRL_COMPUTER
                                        : !(n.controller == NATION_CTRL_HUMAN || n.controller == NATION_CTRL_SECOND_HUMAN);
  return computer ? "コンピュータ" : " プレイヤー ";
}

// The allies' marks centred in the cell ("campMark.bmp" holds nation j's 15 x 15 mark at x 15 j),
// "なし" for none.
void AllyMarks(HWND dialog, DibImage* image, const DibImage& marks, u16 nation, u16 mask) {
  std::vector<int> allies;
  for (int j = 1; j <= 8; ++j) {
    // Bit j - 1 of the mask stands for nation j, and the nation's own bit is passed over. Nation 1
    // with mask 0x07 lists 2 and 3, whose marks take 30 pixels and start at 122 + 47 = 169.
    if (j != nation && ((mask >> (j - 1)) & 1)) allies.push_back(j);
  }
  if (allies.empty()) {
    Cell(dialog, image, nation, 2, "なし");
    return;
  }
  const RECT r = CellRect(nation, 2);
  int x = r.left + (124 - 15 * static_cast<int>(allies.size())) / 2;
  for (int j : allies) {
    QmDIBitBlt(image, x, r.top + 3, 15, 15, &marks, 15 * j, 0, 0);
    x += 15;
  }
}

void DrawResultTable(HWND dialog, DibImage* image) {
  SettleGameResults();
  const i16* codes = GetResultCodes();
  const GameStateRecord& g = *GetGameState();
  // The name is read by its field length because it may fill all 32 bytes without a terminator;
  // c_str then ends it at the first zero byte, if there is one.
  DrawTextOnImage(dialog, image, 17, 10, ("マップ名：" + std::string(TrimSpaces(std::string(g.scenarioName, 32).c_str()))).c_str(),
                  14, 1, kWhite);
  DrawTextOnImage(dialog, image, 420, 10, ("終了ターン数：" + std::to_string(g.turn)).c_str(), 14, 1, kWhite);
  {
    DibImage table(InFolder("jinei.bmp").c_str());
    DIBitBltOpaque(image, 16, 36, table.GetDIBWidth(), table.GetDIBHeight(), &table, 0, 0);
  }
  const DibImage marks(InFolder("campMark.bmp").c_str());
  for (int block = 0; block < 2; ++block) {
    for (int r = 0; r < 9; ++r) {
      DrawTextOnImage(dialog, image, 17, 60 + 21 * r + 216 * block + 4, kRowTitles[r], 12, 1, kWhite);
    }
  }
  for (u16 nation = 1; nation <= 8; ++nation) {
    const int code = codes[nation - 1];
    const NationRecord& n = *GetNationRecord(nation);
    // A nation without a result shows "不参加" in the participant row and dashes in the others, and
    // none of its record is read.
    if (code == RESULT_NONE) {
      for (int r = 0; r < 9; ++r) Cell(dialog, image, nation, r, r == 1 ? "不参加" : kDash);
      continue;
    }
    Cell(dialog, image, nation, 0, NationNameText(nation).c_str());
    Cell(dialog, image, nation, 1, ParticipantText(n));
    AllyMarks(dialog, image, marks, nation, n.alliance);
    Cell(dialog, image, nation, 3, std::to_string(SumSpending(nation)));
    Cell(dialog, image, nation, 4, std::to_string(n.funds));
    Cell(dialog, image, nation, 5, std::to_string(SumPartiesDestroyed(nation)));
    Cell(dialog, image, nation, 6, Format("%4s", LoadText(ResultWord(code)).c_str()));
    // The low four bits hold the number of the conqueror, so 0x13 names nation 3. The number is
    // checked against the range of nations before it is used for a name.
    const u16 conqueror = n.fallen & 0x0F;
    const bool beaten = code == RESULT_DESTROYED || code == RESULT_SURRENDER || code == RESULT_DEFEAT;
    const bool named = beaten && conqueror >= 1 && conqueror <= NATION_COUNT;
    Cell(dialog, image, nation, 7, named ? std::string(NationNameText(conqueror).c_str()) : kDash);
    // Only a destroyed or surrendered nation has its own final turn. A plain defeat can name a
    // conqueror but shows the game's current turn, as a victory does.
    const bool fell = code == RESULT_DESTROYED || code == RESULT_SURRENDER;
    Cell(dialog, image, nation, 8, Format("%3d", fell ? n.fallTurn : g.turn));
  }
}

// ---- Graphs ----

int PixelsPerTurn() { return ResultsLastTurn() <= 50 ? 10 : 5; }

// The maximum runs over all nations and all turns shown, not just those drawn so far. The scale
// therefore stays fixed while the lines grow, and every nation is measured by the same one.
long LargestValue(int page) {
  long m = 100;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    for (int t = 0; t <= ResultsLastTurn(); ++t) {
      if (const WarStatsRecord* r = GetWarStatsRecord(n, static_cast<unsigned>(t))) m = std::max(m, GraphValue(page, *r));
    }
  }
  return m;
}

void DrawResultGraph(HWND dialog, DibImage* image, int page) {
  DrawTextOnImage2(dialog, image, RECT{100, 32, 220, 46}, kCaptions[page], 14, 1, kWhite, DT_LEFT);
  DrawLineOnImage(dialog, image, 70, 80, 70, 380, PS_SOLID, 1, kWhite);
  DrawLineOnImage(dialog, image, 70, 380, 570, 380, PS_SOLID, 1, kWhite);
  // Up to turn 50 the axis has 50 turns of 10 pixels, beyond that 100 turns of 5, so it is 500
  // pixels long either way. The short axis gets a tick for each turn, the long one for every
  // tenth.
  const int axis = ResultsLastTurn() <= 50 ? 50 : 100, step = axis == 50 ? 1 : 10;
  for (int t = 0; t <= axis; t += step) {
    const int x = 70 + PixelsPerTurn() * t;
    const bool labelled = t % 10 == 0;
    DrawLineOnImage(dialog, image, x, 380, x, 380 + (labelled ? 4 : 2), PS_SOLID, 1, kWhite);
    if (labelled) DrawTextOnImage(dialog, image, x - 6, 386, Format("%2d", t).c_str(), 12, 1, kWhite);
  }
  const long scale = GraphValueScale(LargestValue(page));
  DrawTextOnImage(dialog, image, 24, 74, Format("%7ld", scale).c_str(), 12, 1, kWhite);
  // Each tenth of the scale takes 30 pixels of the 300 pixel axis. With a scale of 500 the labels
  // run from 0 to 450 in steps of 50, and the full value stands above them at 74.
  for (int n = 0; n < 10; ++n) {
    DrawTextOnImage(dialog, image, 24, 374 - 30 * n, Format("%7ld", scale / 10 * n).c_str(), 12, 1, kWhite);
  }
}

void DrawGraphLines(HWND dialog, DibImage* image, int page, int first, int last, u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  if (!n || n->controller == NATION_CTRL_NONE || n->controller == NATION_CTRL_NOT_AT_WAR) return;
  // The axis is divided into 50 units of 6 pixels. With a scale of 500 a unit is 10, so a value of
  // 237 gives 23 whole units and y = 380 - 138 = 242. The division drops the remainder, so heights
  // move in steps of 6 pixels.
  const long unit = std::max(1L, GraphValueScale(LargestValue(page)) / 50);
  auto y = [&](int t) {
    const WarStatsRecord* r = GetWarStatsRecord(nation, static_cast<unsigned>(t));
    // A turn without a record is drawn as zero, on the axis.
    return static_cast<int>(380 - (r ? GraphValue(page, *r) : 0) / unit * 6);
  };
  last = std::min(last, ResultsLastTurn());
  // Each step joins a turn to the one before it, so a range whose first and last turn are equal
  // draws nothing.
  for (int t = first + 1; t <= last; ++t) {
    DrawLineOnImage(dialog, image, 70 + PixelsPerTurn() * (t - 1), y(t - 1), 70 + PixelsPerTurn() * t, y(t), PS_SOLID,
                    1, kLineColours[nation]);
  }
}

// The local player's nation is drawn a second time after the others, so its line lies on top where
// lines cross. The search stops at the first local human nation.
void DrawPlayerGraphLines(HWND dialog, DibImage* image, int page, int first, int last) {
  for (u16 n = 1; n <= 8; ++n) DrawGraphLines(dialog, image, page, first, last, n);
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (IsLocalHumanNation(n)) {
      DrawGraphLines(dialog, image, page, first, last, n);
      break;
    }
  }
}

// ---- The dialog ----

void NewPageImage(ResultsState& s) {
  // The page takes the palette of the table picture. The picture is closed once its entries are
  // copied, and the blank image is then cleared to palette index 0.
  RGBQUAD colours[256] = {};
  {
    DibImage table(InFolder("jinei.bmp").c_str());
    table.GetDIBPaletteEntries(0, 256, colours);
  }
  s.image = std::make_unique<DibImage>();
  s.image->CreateBlankDIB(s.dialog, RESULTS_WIDTH, kImageHeight, colours);
  s.image->FillDIB(0);
}

void DrawResultPage(ResultsState& s) {
  HWND dialog = s.dialog;
  if (s.page == 0) {
    NewPageImage(s);
    DrawResultTable(dialog, s.image.get());
    SetDlgItemText(dialog, RESULTS_NEXT, "次へ");
  } else if (s.page < RESULTS_PAGE_COUNT - 1) {
    // The graph pages reuse the image already there, so the fill is needed to wipe the previous
    // page's drawing.
    if (!s.image) NewPageImage(s);
    s.image->FillDIB(0);
    DrawResultGraph(dialog, s.image.get(), s.page);
    SetDlgItemText(dialog, RESULTS_NEXT, "次へ");
  } else {
    NewPageImage(s);
    if (s.ending) {
      const int w = s.ending->GetDIBWidth(), h = s.ending->GetDIBHeight();
      QmDIBitBlt(s.image.get(), (RESULTS_WIDTH - w) / 2, (RESULTS_HEIGHT - h) / 2, w, h, s.ending.get(), 0, 0, 0);
    }
    SetDlgItemText(dialog, RESULTS_NEXT, "終了");
  }
  ShowWindow(GetDlgItem(dialog, RESULTS_BACK), s.page == 0 ? SW_HIDE : SW_SHOW);
  // The restarted counter makes a graph grow again from turn 0 whenever its page is entered, from
  // either direction.
  s.counter = 0;
  InvalidateRect(dialog, nullptr, FALSE);
}

BOOL OnInitDialog(HWND dialog) {
  auto* s = new ResultsState;
  g_results = s;
  s->dialog = dialog;
  SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
  SetWindowLong(dialog, GWL_STYLE, GetWindowLong(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
  SettleGameResults();
  // The results are settled before the outcome is asked for. Every outcome other than victory gets
  // the second picture.
  s->ending = std::make_unique<DibImage>(InFolder(GetGameOutcome() == GAME_OUTCOME_VICTORY ? "ending_1.bmp" : "ending_2.bmp").c_str());
  SetMusicTrack(RESULTS_MUSIC_TRACK);
  RECT outer{0, 0, RESULTS_WIDTH, RESULTS_HEIGHT};
  // The window size is worked out from the page size and the style set above, so that the client
  // area comes out at the full page.
  AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), FALSE);
  MoveWindow(GetDlgItem(dialog, RESULTS_NEXT), 540, 475, 80, 24, FALSE);
  MoveWindow(GetDlgItem(dialog, RESULTS_BACK), 455, 475, 80, 24, FALSE);
  s->page = 0;
  DrawResultPage(*s);
  // The jingle waits for WM_PAINT, so it sounds as the first page appears, and the flag lets it
  // play once.
  s->jinglePending = true;
  SetTimer(dialog, RESULTS_TIMER, RESULTS_TIMER_PERIOD, nullptr);
  CenterWindowOnScreen(dialog, outer.right - outer.left, outer.bottom - outer.top, 0);
  return TRUE;
}

void OnTimer(ResultsState& s) {
  // The table and the ending have nothing to grow, and a finished graph stays as it is. With a
  // last turn of 30 the counter works through 0 to 30 and rests at 31.
  if (s.page < 1 || s.page > 7 || s.counter > ResultsLastTurn()) return;
  // Every tick redraws the lines from turn 0 instead of adding one segment, which keeps the
  // stacking order the same along the whole graph.
  DrawPlayerGraphLines(s.dialog, s.image.get(), s.page, 0, s.counter);
  InvalidateRect(s.dialog, nullptr, FALSE);
  ++s.counter;
}

INT_PTR GameEffectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  auto* s = reinterpret_cast<ResultsState*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      PaintBitmapWindow(dialog, s && s->image ? s->image->GetDIBHandle() : nullptr, nullptr);
      if (s && s->jinglePending) {
        PlayOutcomeJingle();
        s->jinglePending = false;
      }
      return TRUE;
    case WM_TIMER:
      if (s && wParam == RESULTS_TIMER) OnTimer(*s);
      return TRUE;
    case WM_COMMAND:
      if (!s) return FALSE;
      switch (LOWORD(wParam)) {
        case RESULTS_NEXT:
        case IDOK:
          // This is the only place that ends the dialog. IDCANCEL has no case below, so it leaves
          // the report open.
          if (s->page >= RESULTS_PAGE_COUNT - 1) {
            EndDialog(dialog, 0);
          } else {
            ++s->page;
            DrawResultPage(*s);
          }
          return TRUE;
        case RESULTS_BACK:
          if (s->page > 0) {
            --s->page;
            DrawResultPage(*s);
          }
          return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY:
      StopMusicIfPlaying();
      KillTimer(dialog, RESULTS_TIMER);
      // The pointer in the window is cleared along with the delete, because messages can still
      // arrive after WM_DESTROY and the other cases test it for null.
      if (s) {
        if (g_results == s) g_results = nullptr;
        delete s;
        SetWindowLongPtr(dialog, DWLP_USER, 0);
      }
      return FALSE;
    default: return FALSE;
  }
}

// The statistics of the turn the game ended on; a game past turn 100 takes them into turn 100,
// the last the table holds.
void SnapshotLastTurn(u16 nation) {
  GameStateRecord& g = *GetGameState();
  const u16 turn = g.turn;
  // The turn is lowered just for the snapshot and then put back, since the table page prints the
  // real turn. A game on turn 120 writes into turn 100 and still shows 120.
  if (turn > MAX_TURN_LIMIT) g.turn = MAX_TURN_LIMIT;
  SnapshotNationIncome(nation);
  g.turn = turn;
}

}  // namespace

int ShowResults(HWND parent) {
  StopMusic();
  // Nations numbered below the current one get no new snapshot and keep the statistics already
  // stored for them.
  for (u16 n = GetGameState()->nation; n <= 8; ++n) {
    const NationRecord* r = GetNationRecord(n);
    if (r && r->controller != NATION_CTRL_NONE && r->controller != NATION_CTRL_NOT_AT_WAR) SnapshotLastTurn(n);
  }
  g_resultsOpen = 1;
  HideToolsForModal(0, 1);
  const INT_PTR result = DialogBoxParam(GetInstance(), "GameEffectDialogBox", parent, GameEffectDialogProc, 0);
  HideToolsForModal(1, 1);
  g_resultsOpen = 0;
  ClearMusicPending();
  return static_cast<int>(result);
}

int EndGameShowResults() {
  SetThinkingFlag(0);
  return ShowResults(GetMainFrame());
}

int IsResultsOpen() { return g_resultsOpen; }

long GraphValueScale(long largest) {
  long scale = 100;
  // The factors 5 and 2 alternate. A largest value of 237 gives 500 and 600 gives 1000, while
  // exactly 500 stays at 500 because the test is strict.
  for (int i = 0; scale < largest && i < 30; ++i) scale *= i % 2 == 0 ? 5 : 2;
  return scale;
}

long GraphValue(int page, const WarStatsRecord& r) {
  switch (page) {
    case 1: return r.sitesOwned;
    case 2: return static_cast<long>(r.income);
    case 3: return r.parties;
    case 4: return static_cast<long>(r.partyValue);
    case 5: return r.battles;
    case 6: return r.machinesLost;
    case 7: return static_cast<long>(r.machinesLostValue);
    default: return 0;
  }
}

// The loops over turns take their end from here, which keeps them within the turns the statistics
// table holds.
int ResultsLastTurn() { return std::min<int>(GetGameState()->turn, MAX_TURN_LIMIT); }

int GetResultsPage() { return g_results ? g_results->page : -1; }
// The counter is already one past the turn last drawn. The result is -1 both without a dialog and
// before a page's first tick.
int GetResultsGrownTurn() { return g_results ? g_results->counter - 1 : -1; }

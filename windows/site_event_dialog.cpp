// The site event animation dialog: the composed background (the building and the label strip of
// the event), then each frame's bar and text over it.
#include "windows/site_event_dialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "graphics/blit.h"
#include "graphics/dib.h"
#include "model/unit_types.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "shell/ui_draw.h"
#include "support/program_folder.h"
#include "windows/dialog_support.h"
#include "windows/names.h"

namespace {

constexpr WORD SITE_EVENT_DIALOG = 10014;
// Counter values 1 to 100 draw the moving bar, and 101 to 200 hold the finished picture before the
// dialog closes.
constexpr int FRAMES = 100, HOLD_END = 200;
constexpr int BUILD_W = 208, BUILD_H = 112, STRIP_W = 208, STRIP_H = 40;
constexpr int RUIN_ROW = 16;

// Percent of a value of its maximum; a maximum of 0 counts as complete.
int Percent(int value, int max) { return max > 0 ? value * 100 / max : 100; }

// Gives the row of the building sheet for a site type. Types without a picture give -1, which
// DrawBuilding skips.
int BuildingRow(u16 type) {
  if (type == SITETYPE_BRIDGE) return 10;
  if (type >= SITETYPE_CAPITAL && type <= SITETYPE_DAM) return type - SITETYPE_CAPITAL;
  if (type >= SITETYPE_MISSILE_BASE && type <= SITETYPE_URBAN_AREA) return type - 26;
  return -1;
}

// The sheet and the buildings are sources only. The background is composed once per dialog, and
// each frame is built from it in the shown image, the one that is painted. The site is a copy, so
// later changes to the caller's record do not reach the animation.
struct SiteEvent {
  int kind;
  SiteRecord site;
  u16 strength;
  int counter = 0;
  std::unique_ptr<DibImage> sheet, buildings, shown, background;
};

std::unique_ptr<DibImage> LoadPicture(const char* name) {
  auto image = std::make_unique<DibImage>((std::string(GetProgramFolder()) + name).c_str());
  // A picture without pixel data becomes null, so the drawing code has just one test to make for a
  // missing file.
  if (!image->GetDIBBits()) image.reset();
  return image;
}

void DrawBuilding(DibImage* target, const DibImage* buildings, int row) {
  if (target && buildings && row >= 0) QmDIBitBlt(target, 8, 8, BUILD_W, BUILD_H, buildings, 0, row * BUILD_H, 255);
}

void DrawEventSite(SiteEvent& e) {
  if (!e.background || !e.sheet) return;
  DIBitBltOpaque(e.background.get(), 0, 0, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT, e.sheet.get(), 0, 0);
  DrawBuilding(e.background.get(), e.buildings.get(), BuildingRow(e.site.type));
  // A repair starts with the ruin drawn over the building and has no label strip. The other events
  // show the building and take their strip from the sheet, capture from y 176 and destruction from
  // y 216.
  if (e.kind == SITE_EVENT_REPAIR) {
    DrawBuilding(e.background.get(), e.buildings.get(), RUIN_ROW);
  } else {
    const int strip = e.kind == SITE_EVENT_CAPTURE ? 176 : 216;
    DIBitBltOpaque(e.background.get(), 8, 128, STRIP_W, STRIP_H, e.sheet.get(), 0, strip);
  }
  DIBitBltOpaque(e.shown.get(), 0, 0, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT, e.background.get(), 0, 0);
}

// Draws frame f onto the shown image; whether the bar still moves.
int DrawEventAnimeFrame(HWND dialog, SiteEvent& e, int frame) {
  const SiteEventFrame f = ComputeSiteEventFrame(e.kind, e.site, e.strength, frame);
  DibImage* shown = e.shown.get();
  // Without images the frame is still computed and its moving flag returned, so the timer runs
  // through the event and closes the dialog as usual.
  if (!shown || !e.background) return f.moving;
  // Copying the background first wipes the bar and the text of the previous frame.
  QmDIBitBlt(shown, 0, 0, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT, e.background.get(), 0, 0, 255);
  if (f.picture == EVENT_PICTURE_BUILDING) DrawBuilding(shown, e.buildings.get(), BuildingRow(e.site.type));
  if (f.picture == EVENT_PICTURE_DESTROYED) DrawBuilding(shown, e.buildings.get(), RUIN_ROW);
  // One segment stands for one percent and is 2 pixels wide, so a full bar measures 200 pixels.
  for (int i = 0; i < f.segments && e.sheet; ++i) {
    DIBitBltOpaque(shown, SITE_EVENT_BAR_X + 2 * i, SITE_EVENT_BAR_Y, 2, 13, e.sheet.get(), 0, 296);
  }
  DrawTextOnImage(dialog, shown, 12, 131, f.text.c_str(), 14, 1, RGB(255, 255, 255));
  return f.moving;
}

void Show(HWND dialog) {
  InvalidateRect(dialog, nullptr, FALSE);
  UpdateWindow(dialog);
}

INT_PTR EventAnimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* e = DialogData<SiteEvent>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      e = reinterpret_cast<SiteEvent*>(lParam);
      KeepDialogData(dialog, e);
      e->sheet = LoadPicture("event.bmp");
      e->buildings = LoadPicture("build.bmp");
      if (e->sheet) {
        e->shown = std::make_unique<DibImage>();
        e->background = std::make_unique<DibImage>();
        // Both images take the colour table of the event sheet, whose pixels make up most of what
        // is copied into them.
        const RGBQUAD* colours = DibColours(reinterpret_cast<const PackedDib*>(e->sheet->GetDIBInfo()));
        e->shown->CreateBlankDIB(dialog, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT, colours);
        e->background->CreateBlankDIB(dialog, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT, colours);
      }
      DrawEventSite(*e);
      e->counter = 0;
      DrawEventAnimeFrame(dialog, *e, 0);
      SizeClientAndCentre(dialog, SITE_EVENT_WIDTH, SITE_EVENT_HEIGHT);
      SetTimer(dialog, TIMER_SITE_EVENT, SITE_EVENT_TICK_MS, nullptr);
      return TRUE;
    // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the 1 says the
    // background is done, so nothing is erased before the paint.
    case WM_ERASEBKGND: SetWindowLongPtr(dialog, DWLP_MSGRESULT, 1); return TRUE;
    case WM_PAINT:
      PaintDialogImage(dialog, e->shown.get());
      // A counter of 0 means not painted yet, and the timer ignores its ticks until then. The
      // animation thus cannot start before frame 0 has been on the screen.
      if (e->counter == 0) e->counter = 1;
      return TRUE;
    case WM_TIMER:
      if (wParam != TIMER_SITE_EVENT || e->counter == 0) return TRUE;
      if (e->counter <= FRAMES) {
        const int moving = DrawEventAnimeFrame(dialog, *e, e->counter);
        Show(dialog);
        ++e->counter;
        // Once the bar stops the remaining frames are skipped. A bar that stops at frame 30 sets
        // the counter to 101, and the dialog closes 100 ticks later.
        if (!moving || e->counter > FRAMES) e->counter = FRAMES + 1;
      } else if (++e->counter > HOLD_END) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    case WM_LBUTTONDOWN: EndDialog(dialog, 1); return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, TIMER_SITE_EVENT);
      // The images are released with the window, while the struct itself belongs to the caller's
      // stack.
      if (e) e->sheet.reset(), e->buildings.reset(), e->shown.reset(), e->background.reset();
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

SiteEventFrame ComputeSiteEventFrame(int kind, const SiteRecord& site, u16 strength, int frame) {
  const SiteTypeRecord* row = GetSiteTypeRow(site.type);
  const NameText name = TerrainNameText(site.type);
  const int s = strength;
  char text[64];
  SiteEventFrame out{0, "", EVENT_PICTURE_NONE, 1};
  if (kind == SITE_EVENT_CAPTURE) {
    // Capture counts the points already taken. With C = 200, 150 points left and strength 30, the
    // bar starts at 25 and its target is (200 - 120) * 100 / 200 = 40, reached in frame 15. A type
    // with no capture value counts as fully taken.
    const int C = row ? row->capture : 0, L = std::min<int>(site.capturePoints, C);
    const int p0 = C == 0 ? 100 : L == C ? 0 : Percent(C - L, C);
    const int target = C == 0 ? 100 : Percent(C - std::max(L - s, 0), C);
    int p = p0 + frame;
    if (frame > 0) out.moving = p < target;
    // Frame 0 keeps the initial moving flag of 1, so it shows the state before the event; later
    // frames stop exactly on the target.
    if (!out.moving) p = target;
    out.segments = frame > 0 ? p : p0;
    if (p < 100) {
      std::snprintf(text, sizeof text, "占領割合：%d％", p);
    } else {
      std::snprintf(text, sizeof text, "%sを占領しました", name.c_str());
    }
  } else {
    const int D = row ? row->durability : 0, d = std::min<int>(site.durability, D);
    const int p0 = d == D ? 100 : Percent(d, D);
    if (kind == SITE_EVENT_DESTROY) {
      // The bar falls by one percent a frame. With D = 100, durability 60 and strength 25 it goes
      // from 60 to 35 and stops in frame 25. The success text and the ruin appear only when it
      // reaches 0.
      const int target = D == 0 ? 100 : Percent(std::max(d - s, 0), D);
      const int p = D == 0 ? 100 : p0 - frame;
      if (frame > 0) out.moving = target < p;
      out.segments = frame == 0 ? p0 : out.moving ? p : target;
      if (p <= 0) {
        out.picture = EVENT_PICTURE_DESTROYED;
        std::snprintf(text, sizeof text, "%sの破壊に成功", name.c_str());
      } else {
        std::snprintf(text, sizeof text, "耐久度：%d％", p);
      }
    } else {
      // A repair ignores the strength and always runs to 100, so a site at 40 percent is done in
      // frame 60. The whole building then covers the ruin.
      const int p = p0 + frame;
      if (frame > 0) {
        out.moving = p < 100;
        out.segments = out.moving ? p : 100;
      }
      if (p < 100) {
        std::snprintf(text, sizeof text, "耐久度：%d％", p);
      } else {
        out.picture = EVENT_PICTURE_BUILDING;
        std::snprintf(text, sizeof text, "%sを修復しました", name.c_str());
      }
    }
  }
  out.text = text;
  return out;
}

int OpenEventAnimeDialog(HWND parent, int kind, const SiteRecord& site, u16 strength) {
  // With the frame minimised the animation is skipped and the result is the same 1 as after a full
  // run.
  if (IsFrameIconic()) return 1;
  // The event can live on this stack because the modal call returns only when the dialog is gone.
  SiteEvent event{kind, site, strength, 0, {}, {}, {}, {}};
  ToolsHiddenForModal hidden;
  RunGameDialog(MAKEINTRESOURCE(SITE_EVENT_DIALOG), parent, EventAnimeDialogProc, reinterpret_cast<LPARAM>(&event));
  return 1;
}

void ShellGameHost::OpenEventAnimeDialog(int kind, const SiteRecord& site, u16 strength) {
  ::OpenEventAnimeDialog(GetMainFrame(), kind, site, strength);
}

// The site event animation: the bar's way from the old value to the new one, its texts and
// pictures, the dialog's clock and its click, and the frame minimised.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/site_event_dialog.h"

namespace {

class SiteEventTest : public DialogTest {
 protected:
  // A type without a row in the site-type table is not placed and starts from a zeroed record. The
  // durability and points are set on a copy, so the site table keeps what PlaceSite wrote.
  SiteRecord Site(u16 type, u16 durability, u16 capturePoints) {
    SiteRecord s{};
    if (GetSiteTypeRow(type)) s = PlaceSite(0, type, 1, 4, 4);
    s.type = type;
    s.durability = durability;
    s.capturePoints = capturePoints;
    return s;
  }
  // The last frame (the one that stops the bar) and the frames it took.
  struct Run {
    int frames;
    SiteEventFrame last;
  };
  // Frame 0 is the start, so the count begins at 1. A result of 101 frames means that the bar was
  // still moving after a hundred, which no case expects.
  static Run RunToEnd(int kind, const SiteRecord& site, u16 strength) {
    for (int f = 1; f <= 100; ++f) {
      SiteEventFrame frame = ComputeSiteEventFrame(kind, site, strength, f);
      if (!frame.moving) return {f, frame};
    }
    return {101, ComputeSiteEventFrame(kind, site, strength, 100)};
  }
};

// Percentages are cut off, not rounded. Capturing 10 of 60 points gives 16, and with 5 points left
// the bar starts at 55/60 = 91 and needs 9 frames to 100. Bombing 30 down to 20 ends at 66 after
// 34 frames. Bombing a durability of 6 with strength 10 stops at 0 and does not go below it. Where
// start and end are equal, the first frame already stops.
TEST_F(SiteEventTest, TheBarRunsFromTheOldShareOrDurabilityToTheNewOne) {
  struct Case {
    const char* name;
    int kind;
    u16 type, durability, capturePoints, strength;
    int firstSegments, frames, lastSegments;
    const char* lastText;
    int picture;
  } cases[] = {
      {"a capital's first capture of 10 of its 60 points", SITE_EVENT_CAPTURE, SITETYPE_CAPITAL, 30, 60, 10, 0, 16, 16,
       "占領割合：16％", EVENT_PICTURE_NONE},
      {"the capture of its last points", SITE_EVENT_CAPTURE, SITETYPE_CAPITAL, 30, 5, 10, 91, 9, 100, "首都を占領しました",
       EVENT_PICTURE_NONE},
      {"a bridge has no points to capture: complete at once", SITE_EVENT_CAPTURE, SITETYPE_BRIDGE, 10, 0, 10, 100, 1,
       100, "橋を占領しました", EVENT_PICTURE_NONE},
      {"a bombing of a standing capital", SITE_EVENT_DESTROY, SITETYPE_CAPITAL, 30, 60, 10, 100, 34, 66,
       "耐久度：66％", EVENT_PICTURE_NONE},
      {"a bombing that leaves nothing", SITE_EVENT_DESTROY, SITETYPE_CAPITAL, 6, 60, 10, 20, 20, 0, "首都の破壊に成功",
       EVENT_PICTURE_DESTROYED},
      {"a repair from half the durability", SITE_EVENT_REPAIR, SITETYPE_CAPITAL, 15, 60, 0, 0, 50, 100,
       "首都を修復しました", EVENT_PICTURE_BUILDING},
      {"a site of no type has no maximum: complete", SITE_EVENT_DESTROY, 26, 10, 0, 10, 100, 1, 100, "耐久度：100％",
       EVENT_PICTURE_NONE},
  };
  for (const Case& c : cases) {
    const SiteRecord s = Site(c.type, c.durability, c.capturePoints);
    EXPECT_EQ(ComputeSiteEventFrame(c.kind, s, c.strength, 0).segments, c.firstSegments) << c.name;
    const Run run = RunToEnd(c.kind, s, c.strength);
    EXPECT_EQ(run.frames, c.frames) << c.name;
    EXPECT_EQ(run.last.segments, c.lastSegments) << c.name;
    EXPECT_EQ(run.last.text, c.lastText) << c.name;
    EXPECT_EQ(run.last.picture, c.picture) << c.name;
  }
  // On the way the bar moves one percent a frame.
  const SiteRecord capital = Site(SITETYPE_CAPITAL, 30, 60);
  EXPECT_EQ(ComputeSiteEventFrame(SITE_EVENT_CAPTURE, capital, 10, 7).segments, 7);
  // The text follows the moving bar and not the final value: at frame 7 a capture reads 7 and a
  // bombing 100 − 7 = 93.
  EXPECT_EQ(ComputeSiteEventFrame(SITE_EVENT_CAPTURE, capital, 10, 7).text, "占領割合：7％");
  EXPECT_EQ(ComputeSiteEventFrame(SITE_EVENT_DESTROY, capital, 10, 7).text, "耐久度：93％");
}

// A capture of 10 points is left to run out, then a repair is clicked away, and last the frame is
// minimised.
TEST_F(SiteEventTest, ThePictureHoldsItsEndForFiveSecondsOrUntilAClick) {
  for (const char* name : {"event.bmp", "build.bmp"}) {
    std::filesystem::copy_file(std::string(TVWIN_GAME_DIR) + "/" + name, folder_.File(name));
  }
  MakeFrame();
  const SiteRecord capital = Site(SITETYPE_CAPITAL, 30, 60);
  int segments = -1;
  const DWORD before = Now();
  WithDialog([&] { EXPECT_EQ(OpenEventAnimeDialog(nullptr, SITE_EVENT_CAPTURE, capital, 10), 1); },
             [&](HWND d) {
               RECT r;
               GetClientRect(d, &r);
               EXPECT_EQ(r.right, SITE_EVENT_WIDTH);
               EXPECT_EQ(r.bottom, SITE_EVENT_HEIGHT);
               // Long enough for the bar to reach its end and short enough that the dialog is
               // still holding the picture.
               platform::RunFor(1000);
               platform::RunUntilIdle();
               // The lit segments run from the bar's start, the trough follows.
               const COLORREF lit = PixelAt(d, SITE_EVENT_BAR_X, SITE_EVENT_BAR_Y + 6);
               segments = 0;
               // Segments lie two pixels apart. The count goes on while the colour matches the
               // first segment and is bounded at 100, so a completely lit bar ends the loop too.
               while (segments < 100 && PixelAt(d, SITE_EVENT_BAR_X + 2 * segments, SITE_EVENT_BAR_Y + 6) == lit) {
                 ++segments;
               }
             });
  EXPECT_EQ(segments, 16);
  // 16 ticks of movement and 100 ticks of hold, 116 in all. The second spent looking at the bar is
  // part of them.
  EXPECT_EQ(Now() - before, 16u * SITE_EVENT_TICK_MS + 100u * SITE_EVENT_TICK_MS);

  const DWORD clicked = Now();
  WithDialog([&] { GetShellHost().OpenEventAnimeDialog(SITE_EVENT_REPAIR, capital, 0); },
             [&](HWND d) { platform::Click(d, 100, 100); });
  EXPECT_TRUE(opened);
  // Far less than the 100 ticks of hold, so it was the click that closed the dialog.
  EXPECT_LE(Now() - clicked, 50u);

  // This comes last because the frame stays minimised from here on.
  ShowWindow(GetMainFrame(), SW_MINIMIZE);
  EXPECT_TRUE(ShowsNoDialog([&] { OpenEventAnimeDialog(nullptr, SITE_EVENT_DESTROY, capital, 10); }));
}

}  // namespace

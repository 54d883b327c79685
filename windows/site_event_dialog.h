// The site event animation: a small picture of a building being captured, destroyed or repaired,
// with a bar that runs from the old share or durability to the new one, frame by frame on timer
// 100, and holds the end for five seconds.
#pragma once

#include <string>

#include "model/capture.h"
#include "model/records.h"
#include "win/user.h"

inline constexpr UINT_PTR TIMER_SITE_EVENT = 100;
inline constexpr UINT SITE_EVENT_TICK_MS = 50;
inline constexpr int SITE_EVENT_WIDTH = 224, SITE_EVENT_HEIGHT = 176;
inline constexpr int SITE_EVENT_BAR_X = 12, SITE_EVENT_BAR_Y = 150;

// Which picture a frame shows over the background.
enum : int {
  EVENT_PICTURE_NONE = 0,       // the background as it was composed
  EVENT_PICTURE_BUILDING = 1,   // the building, the repair done
  EVENT_PICTURE_DESTROYED = 2,  // the ruin
};

// One frame of the animation: the bar's segments (percent), its text, the picture over the
// background, and whether the bar still moves (0 once it reached its end).
struct SiteEventFrame {
  int segments;
  std::string text;
  int picture;
  int moving;
};
// Frame f (0 before the first paint) of an event (SITE_EVENT_) on a site as it stood before the
// change, with the acting party's strength. A site type without capture points or durability
// counts as complete: its share or durability is 100 %.
SiteEventFrame ComputeSiteEventFrame(int kind, const SiteRecord& site, u16 strength, int frame);

// Runs the animation unless the main frame is minimised; 1.
int OpenEventAnimeDialog(HWND parent, int kind, const SiteRecord& site, u16 strength);

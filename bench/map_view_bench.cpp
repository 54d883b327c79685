// The map view's full redraw in its worst case, with the data set's sheets over a scenario's map
// image: every drawn cell holds a seen party with its strength digit, carrying, holding and acted
// marks, a move mark and a candidate mark, the cells within reach of a selected electronic-warfare
// aircraft a range mark, 200 place names labelled in view (BM_DrawWholeMap/<size>: a 1024 x 768
// view at 32 pixels, a 2064 x 1544 view at 16 pixels; at 16 pixels the 1,800 parties fill part of
// the map and the other cells carry fog, move and candidate marks instead), beside plain copies of
// the same number of pixels from the map image (BM_ReferenceCopy/<size>), and the labels alone
// (BM_Labels/<size>), in the installed faces. A fog mark and a party never share a cell: an unseen
// cell shows no party.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/map_image.h"
#include "graphics/map_labels.h"
#include "graphics/map_render.h"
#include "graphics/map_view.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/game_start.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "support/program_folder.h"
#include "win/automation.h"

namespace {

const std::string kGame = TVWIN_GAME_DIR;
const std::string kMap = kGame + "/map/QTV2002_1-1.wfm";

// A program folder of its own for the map images.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvwin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
    for (const char* name : {"ter32.bmp", "ter16.bmp", "unit32.bmp", "unit16.bmp", "Road_32.bmp", "Road_16.bmp",
                             "WEAPON.PRM", "THINKCMD.PRM", "product.rnp"}) {
      std::filesystem::copy_file(kGame + "/" + name, path + "/" + name);
    }
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

struct Scene {
  Scene() {
    SetProgramFolder(folder.path.c_str());
    platform::UseBuiltinFont(0);  // the labels in the installed faces, as the program shows them
    if (!AllocGameMemory() || !LoadWeaponParams() || !StartScenarioGame(kMap.c_str(), 0) ||
        !LoadMapAndRender(nullptr, kMap.c_str(), 0) || !LoadMapGraphics()) {
      std::fprintf(stderr, "cannot open %s\n", kMap.c_str());
      std::abort();
    }
  }
  ~Scene() {
    DestroyMapBackBuffer();
    FreeMapGraphics();
    FreeGameMemory();
  }
  Folder folder;
};

// A unit type with icons in both sheets, of the ground.
u16 GroundType() {
  for (u16 w = 1; w < WEAPON_COUNT; ++w) {
    if (GetWeaponTable()[w].domain == DOMAIN_GROUND && GetWeaponTable()[w].category != CATEGORY_NONE) return w;
  }
  return 1;
}

u16 JammerType() {
  for (u16 w = 1; w < WEAPON_COUNT; ++w) {
    if (GetWeaponTable()[w].category == CATEGORY_EW_AIRCRAFT) return w;
  }
  return NO_INDEX;
}

// The worst case over the view of size pixels, columns x rows cells from (0, 0).
void Prepare(int size, int width, int height) {
  SetViewGeometry(64, static_cast<u32>(size));
  MapViewGeometry& g = *GetViewGeometry();
  g.visibleColumns = std::min(64, width / size);
  g.visibleRows = std::min<u32>(64, static_cast<u32>(height) / g.rowPitch);
  g.maxScrollColumn = static_cast<u16>(64 - g.visibleColumns);
  g.maxScrollRow = static_cast<u16>(64 - g.visibleRows);
  CreateMapBackBuffer(width, height);
  GameStateRecord& state = *GetGameState();
  state.phase = PHASE_ACTION;
  state.turn = 2;
  state.viewNation = 1;
  for (u16 n = 1; n <= NATION_COUNT; ++n) GetNationTable()[n - 1].controller = n == 1 ? NATION_CTRL_HUMAN : NATION_CTRL_COMPUTER;
  const u16 ground = GroundType(), jammer = JammerType();
  for (int i = 0; i < PARTY_COUNT; ++i) GetPartyTable()[i].weapon = NO_INDEX;
  int party = 0;
  const int columns = std::min(64, static_cast<int>(g.visibleColumns) + 2);
  const int rows = std::min(64, static_cast<int>(g.visibleRows) + 2);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      MapCell& cell = *GetMapCell(x, y);
      bool drawn = x < columns && y < rows;
      bool holdsParty = drawn && party < PARTY_COUNT;
      cell.party = NO_INDEX;
      for (u16& d : cell.detect) d = holdsParty ? 0x1 : 0;
      GetMoveGrid()[y * 64 + x].mark = drawn ? 1 : 0;
      GetCellViewRecord(x, y)->flags = drawn ? CELLVIEW_CANDIDATE : 0;
      if (cell.site < SITE_COUNT) GetSiteTable()[cell.site].stock[0] = 0;
      if (!holdsParty) continue;
      PartyRecord& p = GetPartyTable()[party];
      p.weapon = party == 0 && jammer != NO_INDEX ? jammer : ground;
      p.x = static_cast<u16>(x);
      p.y = static_cast<u16>(y);
      p.strength = 7;
      p.status = PARTYST_ACTED | PARTYST_CARRYING;
      cell.party = static_cast<u16>(party++);
    }
  }
  // The selected aircraft (party 0, of the user's nation) changes places with the party at the
  // view's centre.
  const u16 cx = static_cast<u16>(columns / 2), cy = static_cast<u16>(rows / 2);
  const u16 other = GetMapCell(cx, cy)->party;
  GetMapCell(cx, cy)->party = 0;
  GetMapCell(0, 0)->party = other;
  GetPartyTable()[other].x = GetPartyTable()[other].y = 0;
  GetPartyTable()[0].x = cx;
  GetPartyTable()[0].y = cy;
  GetActionState()->selectedParty = 0;
  SetCandidateMarksShown(1);
  for (int i = 0; i < PLACE_NAME_COUNT; ++i) {
    PlaceNameRecord& r = GetPlaceNameTable()[i];
    std::snprintf(r.name, sizeof r.name, "地名%03d号", i);
    r.x = static_cast<u16>(i % std::max(1, columns - 2));
    r.y = static_cast<u16>(i / std::max(1, columns - 2) * 2 % std::max(1, rows - 2));
  }
  ClearMapLabels();
  BuildMapImage();
}

// The pixels a frame writes: the view's copy of the map image and every mark of the drawn cells.
long FramePixels(int size) {
  const MapViewGeometry& g = *GetViewGeometry();
  const BITMAPINFOHEADER& h = *GetBackBufferHeader();
  long pixels = static_cast<long>(h.biWidth) * std::abs(h.biHeight);
  long box = static_cast<long>(size) * size;
  UpdateCellViewRecords();
  for (int y = 0; y <= std::min(63, g.drawnRow + static_cast<int>(g.drawnRows)); ++y) {
    for (int x = 0; x <= std::min(63, g.drawnColumn + static_cast<int>(g.drawnColumns)); ++x) {
      const CellViewRecord& v = *GetCellViewRecord(x, y);
      if (v.weapon != NO_INDEX) pixels += box + (size == 32 ? 144 : 0);
      if (size == 32) {
        pixels += ((v.flags & CELLVIEW_CARRIES) ? 192 : 0) + ((v.flags & CELLVIEW_HOLDS) ? 192 : 0);
        pixels += (v.flags & CELLVIEW_ACTED) ? 2 * 72 : 0;
      }
      for (u8 bit : {CELLVIEW_REACHABLE, CELLVIEW_CANDIDATE, CELLVIEW_EW_RANGE}) pixels += (v.flags & bit) ? box : 0;
      if (!(v.flags & CELLVIEW_SEEN)) pixels += box;
    }
  }
  return pixels;
}

void Viewport(benchmark::State& state, int& size, int& width, int& height) {
  size = static_cast<int>(state.range(0));
  width = size == 32 ? 1024 : 2064;
  height = size == 32 ? 768 : 1544;
}

void BM_DrawWholeMap(benchmark::State& state) {
  Scene scene;
  int size, width, height;
  Viewport(state, size, width, height);
  Prepare(size, width, height);
  for (auto _ : state) {
    RenderMapView();
    benchmark::DoNotOptimize(GetBackBufferPixels()[0]);
  }
  state.counters["pixels"] = static_cast<double>(FramePixels(size));
}
BENCHMARK(BM_DrawWholeMap)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

// The same number of pixels copied from the map image: the view's copy, then the marks' pixels as
// rows of one cell's width, as the drawing copies them.
void BM_ReferenceCopy(benchmark::State& state) {
  Scene scene;
  int size, width, height;
  Viewport(state, size, width, height);
  Prepare(size, width, height);
  RenderMapView();
  const long marks = FramePixels(size) - static_cast<long>(width) * height;
  const PackedDib* image = GetMapImage();
  const BYTE* from = DibPixels(image);
  const long imageBytes = static_cast<long>(image->biWidth) * image->biHeight;
  BYTE* to = GetBackBufferPixels();
  const int stride = (width + 3) & ~3;
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(to + static_cast<long>(y) * stride, from + (static_cast<long>(y) * image->biWidth) % imageBytes,
                  static_cast<std::size_t>(std::min(width, static_cast<int>(image->biWidth))));
    }
    long at = 0, drawn = 0;
    for (long done = 0; done < marks; done += size) {
      std::memcpy(to + drawn, from + at, static_cast<std::size_t>(size));
      at = (at + image->biWidth) % (imageBytes - size);
      drawn = (drawn + stride) % (static_cast<long>(stride) * (height - 1));
    }
    benchmark::DoNotOptimize(to[0]);
  }
  state.counters["pixels"] = static_cast<double>(FramePixels(size));
}
BENCHMARK(BM_ReferenceCopy)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State& state) {
  Scene scene;
  int size, width, height;
  Viewport(state, size, width, height);
  Prepare(size, width, height);
  for (auto _ : state) RebuildMapLabels(GetBackBufferDC());
}
BENCHMARK(BM_Labels)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

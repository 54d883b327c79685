// tvrender <program folder> <scenario or map file> <output folder> [--frame]
//          [--view X Y W H [--nation N]]
// Pre-renders a map as the game does when it opens it and writes its two map images as BMP files,
// <name>-32.bmp and <name>-16.bmp, so that a person can look at the whole map. A scenario is named
// by its identifier (QTV2002_1-1) and read from the program folder's map folder. With --view it
// starts the scenario as a new game and writes, beside the map images, the map view of W x H
// pixels scrolled to cell (X, Y) at both zooms as a person of nation N (the scenario's own person
// by default) sees it on the first turn: sites, units, fog of war, marks and labels, as
// <name>-view-32.bmp and <name>-view-16.bmp.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/map_image.h"
#include "graphics/map_labels.h"
#include "graphics/map_render.h"
#include "graphics/map_view.h"
#include "graphics/palette.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/fog.h"
#include "model/game_start.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "support/program_folder.h"
#include "win/automation.h"

namespace fs = std::filesystem;

namespace {

struct View {
  bool wanted = false;
  int x = 0, y = 0, width = 0, height = 0;
  unsigned nation = 0;  // 0: the scenario's person
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "tvrender: %s\nusage: tvrender <program folder> <scenario or map file> <output folder> [--frame] "
               "[--view X Y W H [--nation N]]\n",
               why);
  return 2;
}

bool Number(const char* text, long low, long high, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

// A folder of its own that shows the program folder's files, so that the map images this run
// writes meet no other run's.
struct PrivateFolder {
  explicit PrivateFolder(const fs::path& program) {
    std::string pattern = (fs::temp_directory_path() / "tvrender-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    path = pattern;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(program, error)) {
      const std::string name = e.path().filename().string();
      if (name == MAP_IMAGE_FILES[0] || name == MAP_IMAGE_FILES[1]) continue;
      fs::create_symlink(fs::absolute(e.path()), path / name, error);
    }
  }
  ~PrivateFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
  fs::path path;
};

// Starts the scenario with nation N as the person here, fog of war as it shows to that nation.
bool StartAsPersonOf(const fs::path& map, unsigned& nation) {
  if (!AllocGameMemory() || !LoadWeaponParams() || !StartScenarioGame(map.string().c_str(), SCENARIO_COUNT)) return false;
  if (nation == 0) nation = GetUserNation() <= NATION_COUNT ? GetUserNation() : 1;
  if (!IsNationInPlay(nation)) return false;
  for (unsigned n = 1; n <= NATION_COUNT; ++n) {
    NationRecord& r = *GetNationRecord(n);
    if (n == nation) {
      r.controller = NATION_CTRL_HUMAN;
    } else if (IsLocalHumanController(r.controller)) {
      r.controller = NATION_CTRL_COMPUTER;
    }
  }
  GetGameState()->viewNation = static_cast<u16>(nation);
  RecalcVisibility();
  ClearMapLabels();
  return true;
}

// The back buffer as an 8-bit BMP file.
bool SaveBackBuffer(const fs::path& to) {
  const BITMAPINFOHEADER* h = GetBackBufferHeader();
  if (!h) return false;
  const int width = h->biWidth, height = std::abs(h->biHeight), stride = (width + 3) & ~3;
  PackedDibPtr dib(CreatePackedDib8(width, height, GetMapViewColourTable()));
  for (int y = 0; y < height; ++y) {
    int from = h->biHeight < 0 ? height - 1 - y : y;
    std::memcpy(DibPixels(dib.get()) + y * stride, GetBackBufferPixels() + from * stride, static_cast<std::size_t>(stride));
  }
  std::vector<BYTE> bytes = BmpFileBytes(dib.get());
  FILE* out = std::fopen(to.string().c_str(), "wb");
  bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out) written = std::fclose(out) == 0 && written;
  return written;
}

bool WriteViews(const View& view, const fs::path& out, const std::string& name) {
  if (!LoadMapGraphics()) return false;
  for (int size : {32, 16}) {
    SetViewGeometry(64, static_cast<u32>(size));
    MapViewGeometry& g = *GetViewGeometry();
    g.visibleColumns = std::min<u32>(64, static_cast<u32>(std::max(1, (view.width - size / 2) / size)));
    g.visibleRows = std::min<u32>(64, static_cast<u32>(std::max(1, (view.height - size / 4) / static_cast<int>(g.rowPitch))));
    g.maxScrollColumn = static_cast<u16>(64 - g.visibleColumns);
    g.maxScrollRow = static_cast<u16>(64 - g.visibleRows);
    SetViewScrollOrigin(static_cast<u16>(view.x), static_cast<u16>(view.y));
    if (!CreateMapBackBuffer(view.width, view.height)) return false;
    BuildMapImage();
    if (!GetMapImage()) return false;
    RenderMapView();
    fs::path to = out / (name + "-view-" + std::to_string(size) + ".bmp");
    if (!SaveBackBuffer(to)) return false;
    std::printf("%s\n", to.string().c_str());
  }
  DestroyMapBackBuffer();
  FreeMapGraphics();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage("too few arguments");
  bool frame = false;
  View view;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frame") {
      frame = true;
    } else if (a == "--view" && i + 4 < argc && Number(argv[i + 1], 0, 63, view.x) && Number(argv[i + 2], 0, 63, view.y) &&
               Number(argv[i + 3], 64, 4096, view.width) && Number(argv[i + 4], 64, 4096, view.height)) {
      view.wanted = true;
      i += 4;
    } else if (a == "--nation" && i + 1 < argc) {
      int n = 0;
      if (!Number(argv[++i], 1, NATION_COUNT, n)) return Usage("bad nation");
      view.nation = static_cast<unsigned>(n);
    } else {
      return Usage(("unexpected argument: " + a).c_str());
    }
  }
  if (view.nation && !view.wanted) return Usage("--nation needs --view");
  std::error_code error;
  fs::path program = fs::absolute(argv[1], error);
  std::string source = argv[2];
  fs::path map = source;
  if (!fs::exists(map)) map = program / "map" / (source + ".wfm");
  map = fs::absolute(map, error);
  PrivateFolder folder(program);
  if (folder.path.empty()) return Usage("cannot make a folder to work in");
  SetProgramFolder(folder.path.string().c_str());
  platform::UseBuiltinFont(0);  // the installed faces, as a person sees the labels
  SetMapRenderHexFrame(frame);
  unsigned nation = view.nation;
  if (view.wanted && !StartAsPersonOf(map, nation)) {
    std::fprintf(stderr, "tvrender: cannot start %s for nation %u\n", map.string().c_str(), nation);
    return 1;
  }
  if (!LoadMapAndRender(nullptr, map.string().c_str(), 0)) {
    std::fprintf(stderr, "tvrender: cannot render %s\n", map.string().c_str());
    return 1;
  }
  fs::path out = argv[3];
  fs::create_directories(out, error);
  std::string name = map.stem().string();
  const char* suffixes[2] = {"-32.bmp", "-16.bmp"};
  for (int i = 0; i < 2; ++i) {
    fs::path to = out / (name + suffixes[i]);
    fs::copy_file(folder.path / MAP_IMAGE_FILES[i], to, fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "tvrender: cannot write %s\n", to.string().c_str());
      return 1;
    }
    std::printf("%s\n", to.string().c_str());
  }
  if (view.wanted && !WriteViews(view, out, name)) {
    std::fprintf(stderr, "tvrender: cannot draw the view of %s\n", name.c_str());
    return 1;
  }
  if (view.wanted) FreeGameMemory();
  return 0;
}

/*
 * Sets up the program's map windows for one test, drives them with mouse input and takes them down
 * again. SetUp links the data and installs the hosts, accelerators and graphics; a test then calls
 * OpenFrame and StartGame, in that order, or StartActionWorld, which does both and replaces the
 * game's tables. Hosts, translator and accelerators are process-wide, so TearDown has to put them
 * back before the next test.
 */
#include "map_windows_fixture.h"

#include <filesystem>

#include "backend/backend.h"
#include "desktop_input.h"
#include "fixtures/headless_person.h"
#include "graphics/draw_host.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/host.h"
#include "model/message_pump.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/child_classes.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/map_host.h"
#include "shell/map_view.h"
#include "shell/map_view_state.h"
#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/status_bar.h"
#include "shell/window_table.h"
#include "start_game.h"
#include "win/automation.h"
#include "win/mdi.h"
#include "win/resource.h"

namespace fs = std::filesystem;

void MapWindowsTest::SetUp() {
  ShellTest::SetUp();
  // The data set, without what the program writes.
  for (const fs::directory_entry& e : fs::directory_iterator(TVWIN_GAME_DIR)) {
    const std::string name = e.path().filename().string();
    // Writing through a link would change the shared data set, so these names are left out and the
    // program creates its own in the test's folder.
    if (name == "tvwin" || name == "tvlobby" || name == "registry.txt" || name == "tvwin.ini" || name == "temp.bml" ||
        name == "temp.bms" || name == "temp.wfm") {
      continue;
    }
    // A relative link target is resolved from the link's own folder, so TVWIN_GAME_DIR has to be
    // an absolute path.
    fs::create_symlink(e.path(), fs::path(folder_.path()) / name);
  }
  // A window class stays registered for the life of the process, and registering it twice fails,
  // so only the first test does it.
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, kMainClassName, &existing)) {
    ASSERT_EQ(RegisterMainClass(nullptr), 1);
  }
  accelerators_ = LoadAccelerators(nullptr, MAKEINTRESOURCE(300));
  SetFrameAccelerators(accelerators_);
  SetMessageTranslator(TranslateFrameMessage);
  SetGameHost(&GetShellHost());
  SetDrawHost(&GetShellDrawHost());
  ASSERT_EQ(LoadWeaponParams(), 1);
  ASSERT_EQ(LoadMapGraphics(), 1);
}

void MapWindowsTest::TearDown() {
  // The frame goes first, while the hosts and graphics it uses are still in place.
  if (GetMainFrame()) DestroyFrameWithoutSaving();
  MSG m;
  // A quit message left in the queue would end the next message loop at once.
  while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  SetDrawHost(nullptr);
  SetGameHost(&host);
  SetOfflineRandomSource({});
  FreeMapGraphics();
  SetMessageTranslator(nullptr);
  // The frame lets go of the table before the table is destroyed.
  SetFrameAccelerators(nullptr);
  DestroyAcceleratorTable(accelerators_);
  SetOfflineGame(1);
  ShellTest::TearDown();
}

HWND MapWindowsTest::OpenFrame(std::vector<std::string> settings) {
  if (settings.empty()) {
    settings = {"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=1024,768", "ViewPoint=0,0,1", "ViewWinSize=800,600",
                "ToolPoint=810,60,1", "HqPoint=810,300,1", "WindowSw=1",
                // The selected party and terrain closed, and off the map view and the HQ map when opened.
                "PartyInfoPoint=810,560,0", "TerrainInfoPoint=600,660,0"};
  }
  WriteSettings(settings);
  HWND frame = CreateMainWindow(nullptr);
  if (!frame) return nullptr;
  WNDCLASS existing;
  // The map view's class stands for all the child classes, which are registered together once per
  // process.
  if (!GetClassInfo(nullptr, GetWinClassName(WIN_VIEW), &existing)) {
    if (!RegisterStatusBarClass(nullptr) || !RegisterChildClasses(nullptr)) return nullptr;
  }
  Pump();
  return frame;
}

int MapWindowsTest::StartGame(const std::string& identifier) {
  // Success needs both a started scenario and an open map view, checked after the pump has run the
  // queued work.
  const int started = StartScenarioInFrame(Folder() + "map/" + identifier + ".wfm", identifier);
  Pump();
  return started && GetToolWindow(WIN_VIEW) != nullptr;
}

int MapWindowsTest::StartActionWorld() {
  if (!OpenFrame() || !StartGame("QTV2002_1-1")) return 0;
  // The scenario must be running first, since starting it fills the tables that are replaced here.
  ResetActionWorld();
  DefineActionWorldTypes();
  // No move decides the game and closes it: no conditions, and a party of each side far away.
  for (u16 n = 1; n <= NATION_COUNT; ++n) GetNationRecord(n)->victory = GetNationRecord(n)->defeat = 0;
  // These are the last slots of nations 1 and 2, 199 and 399, which leaves the low ones such as 0
  // and 200 free for the tests.
  PlaceUnit(PARTIES_PER_NATION - 1, T_TANK, 62, 62);
  PlaceUnit(2 * PARTIES_PER_NATION - 1, T_TANK, 62, 60);
  // The image still shows the scenario's map until it is rebuilt from the new tables.
  RebuildMapImage();
  ScrollMapTo(0, 0);
  Pump();
  return 1;
}

void MapWindowsTest::Pump() { PumpMessages(); }
POINT MapWindowsTest::CellPoint(int x, int y) { return MapCellPoint(x, y); }
void MapWindowsTest::ClickCell(int x, int y, int button) { ClickMapCell(x, y, button); }
void MapWindowsTest::ClickControl(HWND parent, int id) { ClickChildControl(parent, id); }

std::string MapWindowsTest::CoordinateText() { return platform::ReadWindowText(GetViewState().coords); }

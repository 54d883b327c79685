/*
 * Builds the program's main window for each test and reads back what it paints. SetUp works from
 * the bottom up: tables and world, then the program folder and the registry store that names it,
 * then window classes, frame and map graphics, and TearDown releases them. The pixel readers first
 * run the waiting messages, so that painting is done, and then look at the desktop. One flag,
 * shared by the font switch, the screenshots and TearDown, ties a kept picture to the installed
 * faces.
 */
#include "info_fixture.h"

#include <cstdio>
#include <filesystem>

#include "fixtures/world.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/sheets.h"
#include "model/game_outcome.h"
#include "model/tables.h"
#include "shell/child_classes.h"
#include "shell/main_frame.h"
#include "shell/window_table.h"
#include "support/install_key.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

bool g_installedFaces = false;  // the test draws with the installed faces

}  // namespace

void InfoWindowTest::TwoNations(const char* blue, const char* red) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  // A longer name is cut to the field with its closing zero kept; a null one leaves the field as
  // it is.
  if (blue) std::snprintf(GetNationTable()[0].name, sizeof GetNationTable()[0].name, "%s", blue);
  if (red) std::snprintf(GetNationTable()[1].name, sizeof GetNationTable()[1].name, "%s", red);
}

void InfoWindowTest::SetUp() {
  DesktopTest::SetUp();
  ASSERT_EQ(AllocGameMemory(), 1);
  ResetGameOutcome();
  ClearWorld();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(TVWIN_GAME_DIR, ignored)) {
    const std::string name = entry.path().filename().string();
    // The fixture writes its own tvwin.ini and registry.txt below. Links with those names would
    // carry the writes through into the data folder.
    if (name == "tvwin.ini" || name == "registry.txt" || name == "temp.bml" || name == "temp.bms") continue;
    fs::create_symlink(entry.path(), fs::path(folder_.path()) / name, ignored);
  }
  SetProgramFolder((folder_.path() + "/").c_str());
  ASSERT_TRUE(platform::WriteRegistryStore(
      folder_.File("registry.txt"),
      {{std::string("HKEY_LOCAL_MACHINE\\") + kInstallKeyPath, kInstallValueName, folder_.path()}}));
  platform::SetRegistryStorePath(folder_.File("registry.txt"));
  WNDCLASS existing;
  // Window classes last as long as the process, so the first test registers them and later ones
  // find them. Registering the same name again would fail.
  if (!GetClassInfo(nullptr, kMainClassName, &existing)) {
    ASSERT_EQ(RegisterMainClass(nullptr), 1);
    ASSERT_EQ(RegisterChildClasses(nullptr), 1);
  }
  folder_.Write("tvwin.ini", "[RN for Windows]\nMainPoint=0,0,1\nRnWinSize=1000,740\n");
  frame = CreateMainWindow(nullptr);
  ASSERT_NE(frame, nullptr);
  client = GetMdiClient();
  ASSERT_EQ(LoadMapGraphics(), 1);
  InitPalettes(frame);
  MakeIdentityPalette(frame);
  platform::RunUntilIdle();
}

void InfoWindowTest::TearDown() {
  // The frame may be gone already, closed by the test or not yet made when SetUp stopped early,
  // since TearDown runs in that case too.
  if (GetMainFrame()) DestroyFrameWithoutSaving();
  MSG m;
  // Takes out any quit message left in the queue; the next test's message loop would end on it at
  // once.
  while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  FreeMapGraphics();
  platform::SetRegistryStorePath("");
  FreeGameMemory();
  DesktopTest::TearDown();
  // Undoes the font choice of DrawWithInstalledFaces together with its flag, so the next test
  // starts with the fixed metrics.
  platform::UseBuiltinFont(-1);
  g_installedFaces = false;
}

COLORREF InfoWindowTest::PixelAt(HWND window, int x, int y) {
  platform::RunUntilIdle();
  POINT p{x, y};
  ClientToScreen(window, &p);
  // The mask drops the top byte, so the result compares equal to a plain RGB value.
  return platform::DesktopPixel(p.x, p.y) & 0xFFFFFF;
}

int InfoWindowTest::CountColour(HWND window, RECT r, COLORREF colour) {
  platform::RunUntilIdle();
  int n = 0;
  // Right and bottom are left out, as usual for a RECT: 0 to 10 covers ten columns.
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      POINT p{x, y};
      ClientToScreen(window, &p);
      if ((platform::DesktopPixel(p.x, p.y) & 0xFFFFFF) == colour) ++n;
    }
  }
  return n;
}

bool InfoWindowTest::NeedsPaint(HWND window) {
  // Does not run the waiting messages first, unlike the pixel readers: that would paint the window
  // and empty the very region asked about. FALSE keeps the question from erasing the background.
  RECT r{};
  return GetUpdateRect(window, &r, FALSE) != 0;
}

void InfoWindowTest::DrawWithInstalledFaces() {
  // Reports every face that is not there before going on, so one run names them all.
  for (const std::string& file : platform::MissingInstalledFaces()) {
    ADD_FAILURE() << "the face " << file << " is missing (scripts/setup installs fonts-ipafont-gothic and "
                  << "fonts-ipafont-mincho): the screenshot would show boxes";
  }
  platform::UseBuiltinFont(0);
  g_installedFaces = true;
}

void InfoWindowTest::KeepScreenshot(HWND window, const std::string& name) {
  EXPECT_TRUE(g_installedFaces) << name << ": a screenshot for a person draws with the installed faces";
  platform::RunUntilIdle();
  const std::string path = std::string(TVWIN_TEST_SHOTS) + "/" + name + ".bmp";
  EXPECT_TRUE(platform::SaveWindowScreenshot(window, path)) << path;
}

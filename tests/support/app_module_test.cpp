// The application module, the resource library it holds and the version reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fixtures/desktop.h"
#include "fixtures/temp_folder.h"
#include "lobbyres/qmlibr.h"
#include "support/app_module.h"
#include "support/program_folder.h"
#include "support/version_info.h"
#include "win/dialog.h"
#include "win/kernel.h"
#include "win/resource.h"

namespace {

// A null module means the program itself. GetModuleFileName returns 0 when it fails, which becomes
// an empty string here.
std::string ModulePath(HMODULE module) {
  char path[260];
  return GetModuleFileName(module, path, sizeof path) ? path : "";
}

// Reads a dialog template straight from the library's resources, without opening the dialog. A
// missing template fails the test but still returns an empty info, as a function with a result
// cannot use ASSERT.
platform::DialogTemplateInfo LibraryTemplate(WORD id) {
  platform::DialogTemplateInfo info;
  HINSTANCE library = GetResourceDllHandle();
  HRSRC found = FindResource(library, MAKEINTRESOURCE(id), RT_DIALOG);
  EXPECT_NE(found, nullptr) << id;
  if (found) {
    EXPECT_TRUE(
        platform::ReadDialogTemplate(LockResource(LoadResource(library, found)), SizeofResource(library, found), info));
  }
  return info;
}

class AppModuleTest : public ::testing::Test {
 protected:
  // The module is built on the running program's own instance, and each test gets a new one.
  void SetUp() override { ASSERT_NE(CreateAppModule(GetModuleHandle(nullptr), nullptr), nullptr); }
  void TearDown() override { DestroyAppModule(); }
};

TEST_F(AppModuleTest, HoldsTheProgramPathAndTheResourceLibrary) {
  ASSERT_NE(GetLibRHandle(), nullptr) << "entered when the program was loaded";
  EXPECT_EQ(GetResourceDllHandle(), GetLibRHandle());
  EXPECT_EQ(GetLibRHandle(), GetModuleHandle("libQMLibR.so"));
  EXPECT_EQ(ModulePath(GetLibRHandle()), std::string(TVWIN_GAME_DIR) + "/libQMLibR.so") << "in the program folder";
  AppModule* module = GetAppModule();
  EXPECT_EQ(std::string(module->modulePath), ModulePath(nullptr));
  EXPECT_EQ(module->instance, GetModuleHandle(nullptr));
  // TearDown calls this once more after the test, so destroying when there is no module has to be
  // harmless.
  DestroyAppModule();
  EXPECT_EQ(GetAppModule(), nullptr);
}

TEST_F(AppModuleTest, TheLibraryHoldsItsDialogTemplatesAndString) {
  platform::DialogTemplateInfo connecting = LibraryTemplate(108);
  EXPECT_EQ(connecting.caption, "トルヴェイン");
  // Sizes in a template are dialog units, not pixels, so they do not change with the font or the
  // screen.
  EXPECT_EQ(connecting.cx, 154);
  EXPECT_EQ(connecting.cy, 75);
  // The count is an ASSERT because the lines below index into the list.
  ASSERT_EQ(connecting.controls.size(), 2u);
  EXPECT_EQ(connecting.controls[0].id, 1015);
  EXPECT_EQ(connecting.controls[0].text, "接続中．．．");
  // The id 2 is IDCANCEL, the command a dialog also gets when Esc is pressed.
  EXPECT_EQ(connecting.controls[1].id, 2);
  EXPECT_EQ(connecting.controls[1].text, "ｷｬﾝｾﾙ");

  struct Case {
    WORD id;
    const char* caption;
    short cx, cy;
    // The number of controls in the template; 107 has none, and an empty list is a valid result
    // there.
    size_t controls;
  };
  const Case cases[] = {
      {101, "QMLibバージョン情報", 187, 93, 1}, {102, "PAGE1", 187, 101, 4}, {103, "PAGE2", 187, 123, 3},
      {104, "PAGE3", 187, 141, 5},           {105, "ゲーム", 187, 93, 2},  {106, "Debug Input", 282, 93, 3},
      {107, "ﾀﾞｲｱﾛｸﾞ", 263, 69, 0},
  };
  for (const Case& c : cases) {
    platform::DialogTemplateInfo info = LibraryTemplate(c.id);
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.cx, c.cx) << c.id;
    EXPECT_EQ(info.cy, c.cy) << c.id;
    EXPECT_EQ(info.controls.size(), c.controls) << c.id;
  }
  char text[16];
  // LoadString returns the length without the terminator, so 4 for "TEST" and 0 when there is no
  // such string.
  EXPECT_EQ(LoadString(GetResourceDllHandle(), 1, text, sizeof text), 4);
  EXPECT_STREQ(text, "TEST");
  // The same id looked up with a null instance searches the program's table, which shows that the
  // library's strings are reached only through its handle.
  EXPECT_EQ(LoadString(nullptr, 1, text, sizeof text), 0) << "the program's own table has no string 1";
}

TEST_F(AppModuleTest, TheVersionReaderReturnsTheBlocksValues) {
  // A null path reads the version block of the running program. The caller owns the returned
  // object, hence the unique_ptr.
  std::unique_ptr<VersionInfo> program(OpenVersionInfo(nullptr));
  ASSERT_STREQ(program->translation, "041104b0");
  ASSERT_NE(program->GetVersionString(VERSION_FILE_VERSION), nullptr);
  EXPECT_STREQ(program->GetVersionString(VERSION_FILE_VERSION), "1.0.0.2");
  EXPECT_STREQ(program->GetVersionString(VERSION_PRODUCT_NAME), "トルヴェイン");
  EXPECT_EQ(program->GetVersionString(VERSION_LEGAL_TRADEMARKS), nullptr) << "a key the block lacks";
  // 0 and 13 are no keys. They give null just like a valid key the block lacks, so a caller needs
  // one check for both.
  EXPECT_EQ(program->GetVersionString(0), nullptr);
  EXPECT_EQ(program->GetVersionString(13), nullptr);

  std::unique_ptr<VersionInfo> library(OpenVersionInfo(ModulePath(GetLibRHandle()).c_str()));
  EXPECT_STREQ(library->GetVersionString(VERSION_FILE_VERSION), "1.0.1.0");
  EXPECT_STREQ(library->GetVersionString(VERSION_PRODUCT_VERSION), "1.0.1.0");

  TempFolder dir;
  dir.Write("plain.txt", "no version here");
  // A file without a version block still gives an object; only the lookups in it return null.
  std::unique_ptr<VersionInfo> plain(OpenVersionInfo(dir.File("plain.txt").c_str()));
  EXPECT_EQ(plain->GetVersionString(VERSION_FILE_VERSION), nullptr) << "nothing after KZ2-V then";
}

TEST(ComputerName, FitsItsBuffer) {
  const char* name = GetLocalComputerName();
  ASSERT_NE(name, nullptr);
  EXPECT_GT(std::strlen(name), 0u);
  // 15 characters is the Windows limit for a computer name, so with the terminator it fits in 16
  // bytes.
  EXPECT_LE(std::strlen(name), 15u);
}

TEST(ProgramFolder, FromTheInstanceIsTheProgramsFolder) {
  InitProgramFolder(GetModuleHandle(nullptr));
  std::string path = ModulePath(nullptr);
  // The + 1 keeps the last slash: the folder ends with it, and a file name can be appended
  // directly.
  EXPECT_EQ(std::string(GetProgramFolder()), path.substr(0, path.rfind('/') + 1));
}

}  // namespace

namespace {

// The resource library's samples, which the program does not use.
class ResourceLibrarySamples : public DesktopTest {};

TEST_F(ResourceLibrarySamples, AClassOfOneIntAFunctionThatSaysTestAndAnInt) {
  CQMLibR a;
  a.value = 7;
  CQMLibR b;
  // b already exists, so this runs the assignment operator and not the copy constructor.
  b = a;
  EXPECT_EQ(b.value, 7);
  EXPECT_EQ(nQMLibR, 0);

  std::string caption, text;
  // The answer is set up before the call, because the box blocks fnQMLibR until it is closed. The
  // handler runs within that call, so the captured strings are still alive.
  platform::AnswerNextDialog([&](HWND box) {
    caption = platform::ReadWindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      // The box's button is a child too, so only the child with the expected text is taken.
      if (platform::ReadWindowText(child) == "TEST") text = "TEST";
    }
    EndDialog(box, IDOK);
  });
  // 42 is the function's own result and not the box's answer, which is IDOK.
  EXPECT_EQ(fnQMLibR(), 42);
  EXPECT_EQ(caption, "TEST") << "the box was shown through the program's window layer";
  EXPECT_EQ(text, "TEST");
}

}  // namespace

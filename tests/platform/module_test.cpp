// Module paths, the computer name and the shell's open.
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures/temp_folder.h"
#include "win/automation.h"
#include "win/kernel.h"
#include "win/shell.h"

namespace {

TEST(Module, TheProgramsRealPathAndItsCut) {
  // On Linux /proc/self/exe is a link to the running program. Given a null buffer, realpath
  // allocates the result, which the caller must free.
  char* real = realpath("/proc/self/exe", nullptr);
  const std::string expected = real;
  std::free(real);
  HMODULE program = GetModuleHandle(nullptr);
  ASSERT_NE(program, nullptr);

  char path[PATH_MAX];
  EXPECT_EQ(GetModuleFileName(nullptr, path, sizeof path), expected.size());
  EXPECT_EQ(path, expected);
  EXPECT_EQ(GetModuleFileName(program, path, sizeof path), expected.size());
  EXPECT_EQ(path, expected);

  char small[8];
  // A path that does not fit returns the buffer size, not the length needed. Of the 8 bytes, 7
  // hold the start of the path and the last holds the terminator.
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), expected.substr(0, 7));
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(0x1234), path, sizeof path), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ComputerName, IsTheHostNameCutTo15Bytes) {
  struct Case {
    const char8_t* host;  // as the system gives it, in UTF-8
    const char* name;
  };
  // The name ends at the first dot, goes to upper case and is cut to 15 bytes of Shift-JIS without
  // splitting a character. After 14 letters a two-byte character would end at 16, so it is dropped
  // whole. Characters that Shift-JIS lacks become question marks.
  const Case cases[] = {
      {u8"karin-pc", "KARIN-PC"},
      {u8"box.example.org", "BOX"},
      {u8"a-very-long-host-name-indeed", "A-VERY-LONG-HOS"},
      {u8"abcdefghijklmnoPQR", "ABCDEFGHIJKLMNO"},
      {u8"ゲームマシンです", "ゲームマシンで"},  // 14 bytes: the 8th character would end at 16
      {u8"abcdefghijklmnゲ", "ABCDEFGHIJKLMN"},
      {u8"ünï", "?N?"},
  };
  for (const Case& c : cases) {
    std::string host = reinterpret_cast<const char*>(c.host);
    EXPECT_EQ(platform::ComputerNameFromHostName(host), c.name) << c.name;
  }

  // Four spare bytes beyond the size passed in, filled with 'x', show whether the call writes past
  // its limit.
  char name[MAX_COMPUTERNAME_LENGTH + 1 + 4];
  std::memset(name, 'x', sizeof name);
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerName(name, &size));
  EXPECT_LE(size, MAX_COMPUTERNAME_LENGTH);
  EXPECT_EQ(std::strlen(name), size);
  EXPECT_EQ(name[MAX_COMPUTERNAME_LENGTH + 1], 'x') << "nothing written past the buffer";

  DWORD tiny = 1;
  EXPECT_FALSE(GetComputerName(name, &tiny));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  // On success size is the length without the terminator; on failure it is the buffer size needed,
  // one more. For "KARIN-PC" these are 8 and 9.
  EXPECT_EQ(tiny, size + 1);
}

class ShellOpen : public ::testing::Test {
 protected:
  void SetUp() override { platform::RecordShellOpens(true); }
  void TearDown() override { platform::RecordShellOpens(false); }
  // ShellExecute returns a number dressed as a handle: above 32 means success, and smaller values
  // are the SE_ERR codes that Error unpacks.
  static bool Started(HINSTANCE result) { return reinterpret_cast<std::intptr_t>(result) > 32; }
  static int Error(HINSTANCE result) { return static_cast<int>(reinterpret_cast<std::intptr_t>(result)); }
  TempFolder dir;
};

TEST_F(ShellOpen, StartsTheOpenerWithAnArgumentVector) {
  dir.Write("help/index.htm", "<html></html>");
  // The join leaves a slash followed by a backslash; the expected argument below has a single
  // slash there.
  std::string page = dir.path() + "/\\help\\index.htm";  // program folder + "\help\index.htm"
  EXPECT_TRUE(Started(ShellExecute(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL)));
  // The space, semicolon and $(x) must arrive as one unchanged argument, which shows that no shell
  // parses the address.
  EXPECT_TRUE(Started(ShellExecute(nullptr, nullptr, "https://example.org/a b;$(x)", nullptr, nullptr, SW_SHOWNORMAL)));
  // The relative name "-n" is looked up in the current folder, so the process has to move there
  // first.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  dir.Write("-n", "");
  EXPECT_TRUE(Started(ShellExecute(nullptr, "open", "-n", nullptr, nullptr, SW_SHOWNORMAL)));
  auto opens = platform::TakeShellOpens();
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[0], (std::vector<std::string>{"xdg-open", dir.path() + "/help/index.htm"}));
  EXPECT_EQ(opens[1], (std::vector<std::string>{"xdg-open", "https://example.org/a b;$(x)"}));
  EXPECT_EQ(opens[2], (std::vector<std::string>{"xdg-open", "./-n"})) << "never read as an option";
}

TEST_F(ShellOpen, RefusesWhatItCannotOpenSafely) {
  struct Case {
    const char* operation;
    const char* file;
    const char* parameters;
    int error;
  };
  // A local file that is missing gives SE_ERR_FNF. The other rows give SE_ERR_NOASSOC: the file
  // and javascript schemes, a control character in the address, a verb other than open, and extra
  // parameters.
  const Case cases[] = {
      {"open", "/no/such/page.htm", nullptr, SE_ERR_FNF},
      {"open", "file:///etc/passwd", nullptr, SE_ERR_NOASSOC},
      {"open", "javascript://alert(1)", nullptr, SE_ERR_NOASSOC},
      {"open", "http://example.org/\nx", nullptr, SE_ERR_NOASSOC},
      {"print", "http://example.org/", nullptr, SE_ERR_NOASSOC},
      {"open", "http://example.org/", "--flag", SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Error(ShellExecute(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOWNORMAL)), c.error)
        << c.file;
  }
  // A refused call must fail before an opener is recorded, not merely return an error.
  EXPECT_TRUE(platform::TakeShellOpens().empty());
}

}  // namespace

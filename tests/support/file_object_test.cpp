/*
 * Runs the file object on real files in temporary folders: opening by mode bits, reading, writing,
 * seeking and closing. The mode decides whether a file is created, emptied or kept, and whether
 * others may open it at the same time. One object owns one handle, which passes on by move and is
 * closed by the destructor at the latest. Failures show as return values, and opening can also
 * hand back the system's error code.
 */
#include <gtest/gtest.h>

#include "fixtures/temp_folder.h"
#include "support/file_object.h"
#include "win/kernel.h"

namespace {

TEST(FileObject, OpeningAMissingFileFailsWithTheSystemError) {
  TempFolder dir;
  FileObject file;
  std::uint32_t error = 0;
  EXPECT_EQ(file.OpenFileWithMode(dir.File("missing").c_str(), FILEMODE_GAME_READ, &error), 0);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.handle(), INVALID_HANDLE_VALUE);
}

TEST(FileObject, CreateModesKeepOrTruncate) {
  struct Case {
    std::uint32_t mode;
    const char* after;
  };
  const Case cases[] = {
      {FILEMODE_GAME_WRITE, "XXcdef"},                       // 0xB001: open or create, write over
      {FILEMODE_CREATE | FILEMODE_WRITE | 0x8000, "XX"},     // without 0x2000: a new empty file
      {FILEMODE_WRITE | FILEMODE_SHARE_DENY_NONE, "XXcdef"},  // no create bit: the existing file
  };
  // Each case gets its own folder and file, so no write of one case reaches the next.
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("f", "abcdef");
    FileObject file = OpenFileObject(dir.File("f").c_str(), c.mode);
    ASSERT_TRUE(file.IsOpen()) << std::hex << c.mode;
    // Two of six bytes are written: a kept file ends as "XXcdef", an emptied one as "XX".
    EXPECT_EQ(file.WriteFileObject("XX", 2), 2);
    // Closed before the check, so that the folder can read the file whatever sharing the mode
    // allows.
    file.CloseFileObject();
    EXPECT_EQ(dir.Read("f"), c.after) << std::hex << c.mode;
  }
}

TEST(FileObject, ZeroByteReadAndWrite) {
  TempFolder dir;
  dir.Write("f", "abc");
  FileObject file = OpenFileObject(dir.File("f").c_str(), FILEMODE_READWRITE);
  ASSERT_TRUE(file.IsOpen());
  char c = 0;
  // Zero bytes are a success of 0 for a read but a failure of -1 for a write.
  EXPECT_EQ(file.ReadFileObject(&c, 0), 0);
  EXPECT_EQ(file.WriteFileObject("x", 0), -1);
  // Moving by 0 from origin 1, the current position, only reports where the file stands.
  EXPECT_EQ(file.SeekFileObject(0, 1), 0u) << "neither call moved the position";
  EXPECT_EQ(file.ReadFileObject(&c, 1), 1);
  EXPECT_EQ(c, 'a');
}

TEST(FileObject, SeekReadAndFailures) {
  TempFolder dir;
  dir.Write("f", "0123456789");
  FileObject file = OpenFileObject(dir.File("f").c_str(), FILEMODE_GAME_READ);
  // Origin 2 is the end: 10 - 2 = 8, which leaves two bytes for the read of 8 below.
  EXPECT_EQ(file.SeekFileObject(-2, 2), 8u);
  char buffer[8] = {};
  EXPECT_EQ(file.ReadFileObject(buffer, 8), 2) << "a read takes what the file holds";
  EXPECT_EQ(file.WriteFileObject("x", 1), -1) << "a read-only object cannot write";
  // A place before the start of the file is refused, and the failure is all bits set, not a
  // negative number.
  EXPECT_EQ(file.SeekFileObject(-1, 0), 0xFFFFFFFFu);
}

TEST(FileObject, CloseIfOpenAndDestruction) {
  TempFolder dir;
  FileObject file;
  file.CloseFileIfOpen();  // nothing to close
  file = OpenFileObject(dir.File("f").c_str(), FILEMODE_GAME_WRITE);
  ASSERT_TRUE(file.IsOpen());
  // The raw handle is kept to ask about it once no object owns it any more.
  HANDLE h = file.handle();
  {
    // The move hands over the handle and leaves file closed, so only moved closes it at the end of
    // this block.
    FileObject moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
  }
  EXPECT_FALSE(CloseHandle(h)) << "the destructor closed the handle";
  // No sharing was asked for, so a new exclusive open works only once the old one is gone.
  FileObject again = OpenFileObject(dir.File("f").c_str(), FILEMODE_GAME_READ);
  EXPECT_TRUE(again.IsOpen());
}

TEST(FileObject, ExclusiveObjectsExcludeEachOther) {
  TempFolder dir;
  dir.Write("f", "x");
  FileObject first = OpenFileObject(dir.File("f").c_str(), FILEMODE_GAME_READ);
  ASSERT_TRUE(first.IsOpen());
  std::uint32_t error = 0;
  FileObject second;
  EXPECT_EQ(second.OpenFileWithMode(dir.File("f").c_str(), FILEMODE_GAME_READ, &error), 0);
  EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
  FileObject shared;
  // The first object still holds the file, yet the error is not a sharing violation: the mode is
  // refused before sharing comes into it.
  EXPECT_EQ(shared.OpenFileWithMode(dir.File("f").c_str(), 3, &error), 0) << "access 3 is no mode";
  EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
}

}  // namespace

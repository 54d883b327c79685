/*
 * Runs the Win32 file functions against real files and checks return values, last errors and the
 * contents left behind. Each test, and each row of the table tests, works in its own TempFolder,
 * so no file or open handle carries over. Files are prepared and read back through the folder
 * object, while the handles under test come from Open. The last error has to be read right after
 * the call it belongs to, and an exclusive handle has to be closed before the file is read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/temp_folder.h"
#include "win/kernel.h"

namespace {

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD creation) {
  return CreateFile(path.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads from the current file position in pieces of up to 256 bytes and stops at an empty read or
// a failure. The caller cannot tell the two apart, and the position is left where reading stopped.
std::string ReadAll(HANDLE h) {
  char buffer[256];
  DWORD n = 0;
  std::string out;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
  return out;
}

TEST(File, WritesReadsAndReportsEndOfFileAsAnEmptyRead) {
  TempFolder dir;
  HANDLE h = Open(dir.File("a.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  // Writing left the position at 5; without going back, ReadAll would return an empty string.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_EQ(ReadAll(h), "hello");
  char c;
  // Reading at the end succeeds with a count of 0, so the count marks the end, not the return
  // value.
  EXPECT_TRUE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(File, CreationDispositions) {
  struct Case {
    const char* name;
    DWORD creation;
    bool exists;
    bool opens;
    // Two successful dispositions still report ERROR_ALREADY_EXISTS when the file was there. The
    // other successes must reset the error to ERROR_SUCCESS, whatever an earlier call left.
    DWORD error;          // GetLastError after the call
    // Null means that no file exists afterwards, so nothing is read.
    const char* content;  // of the file afterwards
  };
  const Case cases[] = {
      {"create new, missing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {"create new, existing", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {"create always, existing", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {"create always, missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"open existing, missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open existing, existing", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {"open always, existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {"open always, missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"truncate existing", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (c.exists) dir.Write("f", "old");
    HANDLE h = Open(dir.File("f"), GENERIC_WRITE, 0, c.creation);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    // The handle was opened with no sharing, so it is closed before the content is read.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.content) {
      EXPECT_EQ(dir.Read("f"), c.content);
    }
  }
}

TEST(File, MissingFolderIsPathNotFound) {
  TempFolder dir;
  // A missing folder on the way gives a different error from a missing file in an existing folder,
  // which the table above expects as ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(Open(dir.File("no/such.bin"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// Sharing is checked both ways: the first handle's share mode must allow the second's access, and
// the second's share mode must allow the first's access. In the third row, for example, the first
// handle shares reading only, so a second one that writes is refused.
TEST(File, SharingBetweenHandlesOfTheProcess) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  };
  const Case cases[] = {
      {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second must share write
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("f", "x");
    HANDLE a = Open(dir.File("f"), c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    HANDLE b = Open(dir.File("f"), c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.secondOpens) << c.firstShare << " " << c.secondAccess;
    if (b != INVALID_HANDLE_VALUE) {
      CloseHandle(b);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    CloseHandle(a);
    // The same request now succeeds in every row, so the refusals came from the first handle
    // alone.
    HANDLE again = Open(dir.File("f"), c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "closing the first handle ends its claim";
    CloseHandle(again);
  }
}

TEST(File, ExclusiveOpenRefusesTruncationAndDeletion) {
  TempFolder dir;
  dir.Write("f", "keep");
  HANDLE a = Open(dir.File("f"), GENERIC_READ, 0, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  // CREATE_ALWAYS would empty the file. The refusal has to come before the truncation, which the
  // "keep" read below confirms.
  EXPECT_EQ(Open(dir.File("f"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile(dir.File("f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(a);
  EXPECT_EQ(dir.Read("f"), "keep");
  EXPECT_TRUE(DeleteFile(dir.File("f").c_str()));
  EXPECT_EQ(GetFileAttributes(dir.File("f").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(File, AccessIsCheckedPerHandle) {
  TempFolder dir;
  dir.Write("f", "abc");
  HANDLE h = Open(dir.File("f"), GENERIC_READ, 0, OPEN_EXISTING);
  // A nonzero start shows that the failed write itself sets the count to 0.
  DWORD n = 7;
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(n, 0u);
  CloseHandle(h);
  h = Open(dir.File("f"), GENERIC_WRITE, 0, OPEN_EXISTING);
  char c;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(h);
  EXPECT_EQ(Open(dir.path(), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE) << "a folder is not a file";
}

TEST(File, SetFilePointerOrigins) {
  TempFolder dir;
  dir.Write("f", "0123456789");
  HANDLE h = Open(dir.File("f"), GENERIC_READ, 0, OPEN_EXISTING);
  // In a file of 10 bytes: 4 from the start, 4 + 2 = 6 from the current position, 10 - 3 = 7 from
  // the end, which leaves "789" to read.
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(ReadAll(h), "789");
  // 10 - 11 = -1 lies before the start of the file and is refused.
  EXPECT_EQ(SetFilePointer(h, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h, 20, nullptr, FILE_BEGIN), 20u) << "beyond the end is allowed";
  // With a high part given, the distance is 64 bits wide and the high half of the new position is
  // written back here.
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(h, 1, &high, FILE_BEGIN), 1u);
  EXPECT_EQ(high, 0);
  CloseHandle(h);
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(File, MoveFileExReplacesOnlyWhenAsked) {
  TempFolder dir;
  dir.Write("a", "new");
  dir.Write("b", "old");
  // Without the replace flag an existing target makes the move fail and both files stay as they
  // were, so the second attempt can use them again.
  EXPECT_FALSE(MoveFileEx(dir.File("a").c_str(), dir.File("b").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(dir.Read("b"), "old");
  EXPECT_TRUE(MoveFileEx(dir.File("a").c_str(), dir.File("b").c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(dir.Read("b"), "new");
  EXPECT_EQ(GetFileAttributes(dir.File("a").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributes(dir.path().c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The layer's readers against what a careless or hostile user puts in place of their files: each
// refuses with its reason, within a second, and seeded mutants of a good file never hurt them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "fixtures/hostile_files.h"
#include "fixtures/sound.h"
#include "fixtures/temp_folder.h"
#include "win/avi.h"
#include "win/kernel.h"
#include "win/lobby.h"
#include "win/mmsys.h"
#include "win/registry.h"

namespace {

using hostile::Kind;

// A reader of one file: false (with why) when it refuses the file at path.
struct Reader {
  const char* name;
  std::function<bool(const std::string& path, std::string& why)> read;
};

bool ReadAvi(const std::string& path, std::string& why) {
  platform::AviMovie movie;
  return platform::ReadAviFile(path.c_str(), movie, &why);
}

bool ReadWave(const std::string& path, std::string& why) {
  platform::WaveSound sound;
  bool ok = platform::ReadWaveFile(path.c_str(), sound);
  if (!ok) why = "refused";
  return ok;
}

bool ReadRegistry(const std::string& path, std::string& why) {
  platform::SetRegistryStorePath(path);
  HKEY key = nullptr;
  testing::internal::CaptureStderr();
  LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Test", 0, KEY_READ, &key);
  why = testing::internal::GetCapturedStderr();
  platform::SetRegistryStorePath("");
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool ReadLobby(const std::string& path, std::string& why) {
  setenv("TVWIN_LOBBY", path.c_str(), 1);
  auto lobby = CreatePlayLobby();
  DWORD size = 0;
  HRESULT hr = lobby->GetConnectionSettings(0, nullptr, &size);
  why = lobby->GetLastLobbyError();
  unsetenv("TVWIN_LOBBY");
  return hr == DPERR_BUFFERTOOSMALL;
}

bool ReadProfile(const std::string& path, std::string& why) {
  char value[64];
  GetPrivateProfileString("section", "key", "none", value, sizeof value, path.c_str());
  // A file that cannot be read whole is never written over.
  bool wrote = WritePrivateProfileString("section", "key", "value", path.c_str());
  why = wrote ? "" : "not written";
  return wrote;
}

const Reader kReaders[] = {
    {"the AVI reader", ReadAvi},
    {"the WAVE reader", ReadWave},
    {"the registry store", ReadRegistry},
    {"the lobby settings", ReadLobby},
};

TEST(HostileInput, EveryReaderRefusesWhatIsNoFileOfItsOwnWithItsReasonAndAtOnce) {
  TempFolder dir;
  struct Expect {
    Kind kind;
    const char* avi;  // the reasons of the readers that give one
    const char* registry;
    const char* lobby;
  };
  const Expect expects[] = {
      {Kind::Missing, "not found", "not found", "not found"},
      {Kind::Folder, "a folder, not a file", "a folder, not a file", "a folder, not a file"},
      {Kind::Pipe, "not a regular file", "not a regular file", "not a regular file"},
      {Kind::Empty, "no AVI file", "", "missing"},
      {Kind::Huge, "too large", "larger than", "larger than"},
  };
  for (const Expect& e : expects) {
    const std::string path = dir.File("input");
    for (const Reader& r : kReaders) {
      SCOPED_TRACE(std::string(r.name) + " given " + hostile::KindName(e.kind));
      hostile::Make(path, e.kind);
      std::string why;
      bool read = true;
      hostile::Within(2000, path, [&] { read = r.read(path, why); });
      const std::string name = r.name;
      // An empty registry store is a store without the key; every other case is refused.
      if (!(e.kind == Kind::Empty && name == "the registry store")) {
        EXPECT_FALSE(read);
      }
      const char* reason = name == "the AVI reader" ? e.avi : name == "the registry store" ? e.registry
                         : name == "the lobby settings" ? e.lobby : "";
      EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
  }
}

TEST(HostileInput, AProfileThatCannotBeReadWholeReadsAsEmptyAndIsNeverWrittenOver) {
  TempFolder dir;
  const std::string path = dir.File("settings.ini");
  for (Kind kind : {Kind::Folder, Kind::Pipe, Kind::Huge}) {
    SCOPED_TRACE(hostile::KindName(kind));
    hostile::Make(path, kind);
    std::string why;
    bool wrote = true;
    hostile::Within(2000, path, [&] { wrote = ReadProfile(path, why); });
    EXPECT_FALSE(wrote);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    if (kind == Kind::Huge) {
      EXPECT_EQ(st.st_size, off_t{3} << 30) << "the file is as it was";
    }
  }
  hostile::Make(path, Kind::Missing);
  std::string why;
  EXPECT_TRUE(ReadProfile(path, why)) << "a missing file is made";
}

TEST(HostileInput, TheRegistryStoreBoundsItsLinesAndTheLobbySkipsAByteOrderMark) {
  TempFolder dir;
  const std::string store = dir.File("registry.txt");
  // One line of 2 MiB without a break: larger than any store, refused without being kept.
  dir.Write("registry.txt", std::string(2u << 20, 'x'));
  std::string why;
  EXPECT_FALSE(ReadRegistry(store, why));
  EXPECT_NE(why.find("larger than"), std::string::npos) << why;
  // A line too long for any key is passed over; the key after it is read.
  dir.Write("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Test]\n\"junk\"=\"" + std::string(10000, 'j') +
                                "\"\n\"DSTPATH\"=\"C:\\\\game\"\n");
  EXPECT_TRUE(ReadRegistry(store, why));

  platform::LobbySettings settings;
  std::string error;
  const std::string text = "mode=join\naddress=127.0.0.1\nport=28600\nplayer=p\nmaxplayers=4\n"
                           "application={01234567-89AB-CDEF-0123-456789ABCDEF}\n";
  EXPECT_TRUE(platform::ParseLobbySettings("\xEF\xBB\xBF" + text, settings, error)) << error;
  EXPECT_EQ(settings.shortName, "p");
}

// An 8-bit movie of width x height pixels, its colour table and frames.
std::vector<BYTE> MovieImage(int width, int height, std::size_t colours, std::size_t frames) {
  platform::AviMovie movie;
  movie.microSecondsPerFrame = 40000;
  movie.format.biSize = 40;
  movie.format.biWidth = width;
  movie.format.biHeight = height;
  movie.format.biPlanes = 1;
  movie.format.biBitCount = 8;
  movie.colours.resize(colours);
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  movie.frames.assign(frames, std::vector<BYTE>(stride * static_cast<std::size_t>(height), 3));
  return platform::BuildAviImage(movie);
}

// A colour table whose length check wrapped, a header longer than the 40 bytes the movie device
// paints from, and lists nested far deeper than any movie.
TEST(HostileInput, TheAviReaderChecksSizesWithoutWrappingKeepsA40ByteHeaderAndNestsNoDeeperThanItMay) {
  const std::vector<BYTE> good = MovieImage(4, 2, 256, 1);
  // The "strf" chunk's body: its header's size field.
  auto strf = std::search(good.begin(), good.end(), std::begin("strf"), std::end("strf") - 1) - good.begin();
  auto withHeaderSize = [&](DWORD size, std::size_t extra) {
    std::vector<BYTE> image = good;
    std::memcpy(image.data() + strf + 8, &size, 4);
    if (extra) {  // a longer header: the chunk, its list and the file grow by extra bytes
      image.insert(image.begin() + strf + 8 + 40, extra, 0);
      for (std::size_t at : {std::size_t{4}, static_cast<std::size_t>(strf) + 4}) {
        DWORD length;
        std::memcpy(&length, image.data() + at, 4);
        length += static_cast<DWORD>(extra);
        std::memcpy(image.data() + at, &length, 4);
      }
      for (const char* list : {"hdrl", "strl"}) {
        auto type = std::search(image.begin(), image.end(), list, list + 4) - image.begin();
        DWORD length;
        std::memcpy(&length, image.data() + type - 4, 4);
        length += static_cast<DWORD>(extra);
        std::memcpy(image.data() + type - 4, &length, 4);
      }
    }
    return image;
  };
  platform::AviMovie out;
  std::string why;
  std::vector<BYTE> wrapped = withHeaderSize(0xFFFFFFF0u, 0);
  EXPECT_FALSE(platform::ReadAviImage(wrapped.data(), wrapped.size(), out, &why));
  EXPECT_EQ(why, "the colour table is short");
  std::vector<BYTE> longer = withHeaderSize(100, 60);
  ASSERT_TRUE(platform::ReadAviImage(longer.data(), longer.size(), out, &why)) << why;
  EXPECT_EQ(out.format.biSize, 40u) << "the header the device paints from is 40 bytes";

  // 200,000 lists inside each other.
  const std::size_t depth = 200000;
  std::vector<BYTE> deep;
  auto put32 = [&](std::size_t at, DWORD v) { std::memcpy(deep.data() + at, &v, 4); };
  deep.resize(12 + depth * 12);
  std::memcpy(deep.data(), "RIFF", 4);
  put32(4, static_cast<DWORD>(deep.size() - 8));
  std::memcpy(deep.data() + 8, "AVI ", 4);
  for (std::size_t i = 0; i < depth; ++i) {
    std::size_t at = 12 + i * 12;
    std::memcpy(deep.data() + at, "LIST", 4);
    put32(at + 4, static_cast<DWORD>(deep.size() - at - 8));
    std::memcpy(deep.data() + at + 8, "hdrl", 4);
  }
  EXPECT_FALSE(platform::ReadAviImage(deep.data(), deep.size(), out, &why));
  EXPECT_EQ(why, "the lists are nested too deep");
}

// Seeded mutants of good files: each is read or refused, never more (the sanitizers watch).
TEST(HostileInput, MutantsOfGoodFilesAreReadOrRefused) {
  const std::vector<BYTE> avi = MovieImage(3, 3, 16, 2);
  const std::string lobby = "mode=host\naddress=0.0.0.0\nport=0\nsession=s\nplayer=p\nmaxplayers=4\n"
                            "application={01234567-89AB-CDEF-0123-456789ABCDEF}\nportfile=/tmp/p\n";
  const std::string wav = wave::Pcm16(2, 22050, {1, -1, 300, -300, 7, 8});
  TempFolder dir;
  const std::string store = "[HKEY_LOCAL_MACHINE\\Software\\Test]\n\"DSTPATH\"=\"C:\\\\game\"\n";
  std::mt19937 random(31);
  int read = 0;
  for (int i = 0; i < 400; ++i) {
    std::string w = hostile::Mutant(wav, random);
    platform::WaveSound sound;
    read += platform::ReadWaveImage(w.data(), w.size(), sound);
    if (i % 4 == 0) {  // the store is a file: fewer of them
      dir.Write("registry.txt", hostile::Mutant(store, random));
      std::string why;
      read += ReadRegistry(dir.File("registry.txt"), why);
    }
    std::string m = hostile::Mutant(std::string(avi.begin(), avi.end()), random);
    platform::AviMovie out;
    read += platform::ReadAviImage(m.data(), m.size(), out);
    if (!out.frames.empty()) {
      EXPECT_EQ(out.format.biSize, 40u);
      EXPECT_LE(out.colours.size(), 256u);
    }
    platform::LobbySettings settings;
    std::string error;
    read += platform::ParseLobbySettings(hostile::Mutant(lobby, random), settings, error);
  }
  EXPECT_GT(read, 0) << "some mutants are still good files";
}

}  // namespace

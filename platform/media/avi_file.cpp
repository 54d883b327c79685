// AVI files of uncompressed pictures.
#include "win/avi.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/kernel.h"

namespace platform {
namespace {

DWORD Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
void Write32(std::vector<BYTE>& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
bool Is(const BYTE* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

// A movie's lists are two or three deep; anything deeper is no movie of ours.
constexpr std::size_t kMaxDepth = 16;
// The largest movie file read into memory.
constexpr DWORD kMaxMovieFile = 512u << 20;

// Parses into out as it goes, so a failed walk leaves a half-filled movie that ReadAviImage
// clears. videoStream is the number of the first video stream, or -1 until one is found.
struct Reader {
  const BYTE* base;
  std::size_t size;
  AviMovie& out;
  std::string why;
  int videoStream = -1;
  int streams = 0;
  bool formatSeen = false;

  // Keeps the first reason only and returns false, so callers can fail and return in one
  // statement.
  bool Fail(const char* reason) {
    if (why.empty()) why = reason;
    return false;
  }

  std::size_t FrameBytes() const {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which round up to
    // 128, so a row takes 16 bytes rather than 15.
    std::size_t stride = ((static_cast<std::size_t>(out.Width()) * out.format.biBitCount + 31) / 32) * 4;
    return stride * static_cast<std::size_t>(out.Height());
  }

  // The chunks of [begin, end), lists included, without recursion: each header and body must lie
  // inside the list that holds it.
  bool Walk(std::size_t begin, std::size_t end) {
    struct List {
      std::size_t at, end;
      bool inMovi;
    };
    std::vector<List> open{{begin, end, false}};
    while (!open.empty()) {
      List& list = open.back();
      // Fewer than 8 bytes cannot hold a chunk header, so such a remainder is ignored and the walk
      // resumes in the enclosing list.
      if (list.at + 8 > list.end) {
        open.pop_back();
        continue;
      }
      const std::size_t at = list.at;
      const BYTE* id = base + at;
      DWORD length = Read32(base + at + 4);
      std::size_t body = at + 8;
      // body is at most list.end after the check above, so the subtraction cannot wrap, whatever
      // length the file claims. With length 5 and body 108, the next chunk starts at 114, after
      // one padding byte.
      if (length > list.end - body) return Fail("a chunk runs past its list");
      // The padding byte of an odd chunk may be missing at the very end.
      list.at = std::min(list.end, body + length + (length & 1));
      if (Is(id, "LIST")) {
        if (length < 4) return Fail("a list without its type");
        if (open.size() >= kMaxDepth) return Fail("the lists are nested too deep");
        const BYTE* type = base + body;
        bool movi = Is(type, "movi") || (list.inMovi && Is(type, "rec "));
        // The push may move the vector's storage and leave the list reference dangling. Its
        // position has therefore already been advanced, and inMovi already read.
        open.push_back({body + 4, body + length, movi});
      } else if (!list.inMovi) {
        if (!Header(id, base + body, length)) return false;
      } else if (!Frame(id, base + body, length)) {
        return false;
      }
    }
    return true;
  }

  bool Header(const BYTE* id, const BYTE* body, DWORD length) {
    if (Is(id, "avih")) {
      if (length < 40) return Fail("the main header is short");
      out.microSecondsPerFrame = Read32(body);
    } else if (Is(id, "strh")) {
      if (length < 8) return Fail("a stream header is short");
      if (Is(body, "vids") && videoStream < 0) {
        if (!Is(body + 4, "DIB ") && Read32(body + 4) != 0 && !Is(body + 4, "RGB ") && !Is(body + 4, "raw ")) {
          return Fail("the pictures are compressed");
        }
        videoStream = streams;
      }
      // Streams of other kinds count too, because picture chunks name their stream by its place
      // among all of them. A following strf thus belongs to stream streams - 1.
      ++streams;
    } else if (Is(id, "strf") && videoStream == streams - 1 && !formatSeen) {
      if (length < sizeof(BITMAPINFOHEADER)) return Fail("the picture format is short");
      std::memcpy(&out.format, body, sizeof(BITMAPINFOHEADER));
      // This copy keeps the file's own biSize, which is where the colour table starts, while the
      // stored header gets the fixed size.
      BITMAPINFOHEADER f = out.format;
      // The movie device paints from a 40-byte header and its colours: the header kept is that one.
      out.format.biSize = sizeof(BITMAPINFOHEADER);
      if (f.biCompression != BI_RGB) return Fail("the pictures are compressed");
      if (f.biBitCount != 8 && f.biBitCount != 16 && f.biBitCount != 24 && f.biBitCount != 32) {
        return Fail("the pictures have an unknown depth");
      }
      // These bounds keep the size computed by FrameBytes small. A negative height is allowed, as
      // it marks a picture stored from the top row down.
      if (f.biWidth <= 0 || f.biWidth > 4096 || f.biHeight == 0 || f.biHeight > 4096 || f.biHeight < -4096) {
        return Fail("the pictures have an impossible size");
      }
      if (f.biBitCount == 8) {
        DWORD count = f.biClrUsed ? f.biClrUsed : 256;
        // biSize is compared with length before it is subtracted, otherwise the difference could
        // wrap. The limit of 256 colours also matters to the movie window, whose paint buffer has
        // room for exactly that many.
        if (count > 256 || f.biSize < sizeof(BITMAPINFOHEADER) || f.biSize > length ||
            (length - f.biSize) / 4 < count) {
          return Fail("the colour table is short");
        }
        out.colours.resize(count);
        std::memcpy(out.colours.data(), body + f.biSize, count * 4);
      }
      // Set only after all checks have passed, so Frame never measures a picture with an unchecked
      // format.
      formatSeen = true;
    }
    return true;
  }

  bool Frame(const BYTE* id, const BYTE* body, DWORD length) {
    if (!formatSeen || videoStream < 0) return true;
    // The first two characters are the stream number in decimal and the last two the kind: "01db"
    // is a picture of stream 1. Chunks for other streams or of other kinds are skipped without an
    // error.
    int stream = (id[0] - '0') * 10 + (id[1] - '0');
    if (stream != videoStream || !((id[2] == 'd' && id[3] == 'b') || (id[2] == 'd' && id[3] == 'c'))) return true;
    if (length < FrameBytes()) return Fail("a picture is short");
    // Bytes beyond the computed size are dropped, so stored frames all have the same length.
    out.frames.emplace_back(body, body + FrameBytes());
    return true;
  }
};

}  // namespace

bool ReadAviImage(const void* image, std::size_t size, AviMovie& out, std::string* why) {
  out = AviMovie{};
  const auto* p = static_cast<const BYTE*>(image);
  Reader r{p, size, out, {}};
  bool ok = true;
  if (!p || size < 12 || !Is(p, "RIFF") || !Is(p + 8, "AVI ")) {
    ok = r.Fail("no AVI file");
  } else {
    // The RIFF length counts from byte 8 and includes the four bytes "AVI ", so chunks start at 12
    // and end at 8 + length. Anything after that is ignored.
    DWORD length = Read32(p + 4);
    if (length < 4 || length > size - 8) ok = r.Fail("the file is cut short");
    else ok = r.Walk(12, 8 + length);
  }
  if (ok && (!r.formatSeen || out.frames.empty())) ok = r.Fail("no pictures");
  if (!ok) {
    out = AviMovie{};
    if (why) *why = r.why;
  }
  return ok;
}

bool ReadAviFile(const char* path, AviMovie& out, std::string* why) {
  out = AviMovie{};
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (why) *why = "cannot be opened: " + DescribeFileError(path, GetLastError());
    return false;
  }
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  // GetFileSize reports failure as 0xFFFFFFFF, which is above the limit and so is turned away here
  // too.
  if (high || size > kMaxMovieFile) {
    CloseHandle(file);
    if (why) *why = "the file is too large";
    return false;
  }
  std::vector<BYTE> image(size);
  DWORD got = 0;
  // A short read counts as a failure, since the rest of the buffer would be zeros taken for file
  // data.
  bool read = ReadFile(file, image.data(), size, &got, nullptr) && got == size;
  CloseHandle(file);
  if (!read) {
    if (why) *why = "the file cannot be read";
    return false;
  }
  return ReadAviImage(image.data(), image.size(), out, why);
}

std::vector<BYTE> BuildAviImage(const AviMovie& movie) {
  auto chunk = [](std::vector<BYTE>& out, const char* id, const std::vector<BYTE>& body) {
    out.insert(out.end(), id, id + 4);
    Write32(out, static_cast<DWORD>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // The padding byte is left out of the written length, just as Walk expects when it steps to
    // the next chunk.
    if (body.size() & 1) out.push_back(0);
  };
  auto list = [&](std::vector<BYTE>& out, const char* type, const std::vector<BYTE>& body) {
    std::vector<BYTE> b(type, type + 4);
    b.insert(b.end(), body.begin(), body.end());
    chunk(out, "LIST", b);
  };
  std::vector<BYTE> avih;
  Write32(avih, movie.microSecondsPerFrame);
  for (int i = 0; i < 3; ++i) Write32(avih, 0);
  Write32(avih, static_cast<DWORD>(movie.frames.size()));
  Write32(avih, 0);
  Write32(avih, 1);
  Write32(avih, 0);
  Write32(avih, static_cast<DWORD>(movie.Width()));
  Write32(avih, static_cast<DWORD>(movie.Height()));
  for (int i = 0; i < 4; ++i) Write32(avih, 0);
  std::vector<BYTE> strh{'v', 'i', 'd', 's', 'D', 'I', 'B', ' '};
  // These two values are the scale and the rate, in whole frames per second: 100000 microseconds
  // give 10, and 66667 give 14. The reader takes its timing from avih instead. The max avoids a
  // division by zero.
  for (int i = 0; i < 10; ++i) Write32(strh, i == 3 ? 1u : i == 4 ? 1000000u / std::max<DWORD>(movie.microSecondsPerFrame, 1) : 0u);
  std::vector<BYTE> strf(sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER f = movie.format;
  f.biSize = sizeof(BITMAPINFOHEADER);
  f.biClrUsed = static_cast<DWORD>(movie.colours.size());
  std::memcpy(strf.data(), &f, sizeof f);
  // Blue, green, red and a zero byte is the memory layout of RGBQUAD, which lets the reader copy
  // the table as a block.
  for (const RGBQUAD& q : movie.colours) {
    strf.push_back(q.rgbBlue);
    strf.push_back(q.rgbGreen);
    strf.push_back(q.rgbRed);
    strf.push_back(0);
  }
  std::vector<BYTE> strl;
  chunk(strl, "strh", strh);
  chunk(strl, "strf", strf);
  std::vector<BYTE> hdrl;
  chunk(hdrl, "avih", avih);
  list(hdrl, "strl", strl);
  std::vector<BYTE> movi;
  for (const auto& frame : movie.frames) chunk(movi, "00db", frame);
  std::vector<BYTE> body{'A', 'V', 'I', ' '};
  // hdrl has to come before movi, because the reader skips pictures it meets before their format.
  list(body, "hdrl", hdrl);
  list(body, "movi", movi);
  std::vector<BYTE> out;
  chunk(out, "RIFF", body);
  return out;
}

}  // namespace platform

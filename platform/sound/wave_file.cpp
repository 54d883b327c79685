// RIFF WAVE reading: one chunk walker over a file or a memory image, every size checked before it
// is used.
#include <cstdint>
#include <cstring>

#include "win/kernel.h"
#include "win/mmsys.h"

namespace platform {
namespace {

// Random-access reads of a file or of an image; a read that would pass the end fails.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  virtual bool Read(std::uint64_t offset, void* to, std::size_t n) = 0;
};

class ImageSource : public ByteSource {
 public:
  ImageSource(const void* image, std::size_t size) : image_(static_cast<const BYTE*>(image)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, void* to, std::size_t n) override {
    // The first test keeps the subtraction from wrapping; adding offset and n instead could
    // overflow.
    if (offset > size_ || n > size_ - offset) return false;
    // An empty destination may be a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(to, image_ + offset, n);
    return true;
  }

 private:
  const BYTE* image_;
  std::size_t size_;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const char* path)
      : file_(CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // A failed open leaves the size at zero; IsOpen tells it from an empty file.
    if (file_ == INVALID_HANDLE_VALUE) return;
    DWORD high = 0;
    DWORD low = GetFileSize(file_, &high);
    size_ = (static_cast<std::uint64_t>(high) << 32) | low;
  }
  ~FileSource() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
  std::uint64_t Size() const override { return size_; }
  bool Read(std::uint64_t offset, void* to, std::size_t n) override {
    // RIFF sizes are 32-bit: everything a wave file can address lies below 4 GiB.
    if (offset > size_ || n > size_ - offset || offset + n > 0xFFFFFFFFu) return false;
    LONG high = static_cast<LONG>(offset >> 32);
    // The error value can also be the low half of a valid position, so the last error decides.
    if (SetFilePointer(file_, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
      return false;
    }
    auto* at = static_cast<BYTE*>(to);
    // Asks for at most 1 GiB at a time, and a short read fails the whole call.
    while (n > 0) {
      DWORD part = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
      DWORD got = 0;
      if (!ReadFile(file_, at, part, &got, nullptr) || got != part) return false;
      at += got;
      n -= got;
    }
    return true;
  }

 private:
  HANDLE file_;
  std::uint64_t size_ = 0;
};

// Built byte by byte, so neither alignment nor the host's byte order matters. The casts come
// before the shifts so that a top byte of 0x80 or more does not land in an int's sign bit.
DWORD Le32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Leaves 18 bytes plus the extra ones in format, whatever form the chunk had. A 16-byte PCM chunk
// comes out as 18 bytes with an extra size of 0, and whatever follows the first 16 bytes of a PCM
// chunk is ignored. Other formats must state their extra size, and it must fit: 22 extra bytes
// need a chunk of at least 40.
bool ReadFormat(ByteSource& source, std::uint64_t at, DWORD chunkSize, std::vector<BYTE>& format) {
  if (chunkSize < 16) return false;
  BYTE head[18] = {};
  if (!source.Read(at, head, 16)) return false;
  WORD extra = 0;
  if (Le16(head) != WAVE_FORMAT_PCM) {
    if (chunkSize < 18 || !source.Read(at + 16, head + 16, 2)) return false;
    extra = Le16(head + 16);
    if (extra > chunkSize - 18) return false;
  }
  format.assign(head, head + 18);
  format[16] = static_cast<BYTE>(extra & 0xFF);
  format[17] = static_cast<BYTE>(extra >> 8);
  format.resize(18 + static_cast<std::size_t>(extra));
  return extra == 0 || source.Read(at + 18, format.data() + 18, extra);
}

// Walks all the chunks first and reads the samples last, so the format may come after the data.
// The first chunk of each kind counts; later ones and unknown kinds are stepped over.
bool ReadWave(ByteSource& source, WaveSound& out) {
  BYTE riff[12];
  if (!source.Read(0, riff, sizeof riff)) return false;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
  // The stored size leaves out the first 8 bytes: a 44-byte file stores 36. Bytes of the source
  // beyond this end are ignored.
  const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(Le32(riff + 4));
  if (riffEnd < 12 || riffEnd > source.Size()) return false;

  bool haveFormat = false;
  bool haveData = false;
  std::uint64_t dataAt = 0;
  DWORD dataSize = 0;
  std::uint64_t pos = 12;
  while (pos + 8 <= riffEnd) {
    BYTE header[8];
    if (!source.Read(pos, header, sizeof header)) return false;
    const std::uint64_t body = pos + 8;
    const DWORD size = Le32(header + 4);
    // The loop condition guarantees body <= riffEnd, so the subtraction cannot wrap.
    if (size > riffEnd - body) return false;
    if (!haveFormat && std::memcmp(header, "fmt ", 4) == 0) {
      if (!ReadFormat(source, body, size, out.format)) return false;
      haveFormat = true;
    } else if (!haveData && std::memcmp(header, "data", 4) == 0) {
      dataAt = body;
      dataSize = size;
      haveData = true;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26. If the last chunk is odd and
    // its pad byte is missing, pos ends one past riffEnd, which the test below accepts.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  // Bytes left over that no chunk accounts for mean a size is wrong.
  if (pos < riffEnd || !haveFormat || !haveData) return false;
  // The size is known to fit inside the source by now, so a false header cannot ask for more
  // memory than the source has bytes.
  out.samples.resize(dataSize);
  return source.Read(dataAt, out.samples.data(), dataSize);
}

// ReadWave may fail after it has filled in the format; clearing both parts keeps a caller from
// seeing half a sound.
bool Finish(bool ok, WaveSound& out) {
  if (!ok) {
    out.format = {};
    out.samples = {};
  }
  return ok;
}

}  // namespace

// Copies at most the fixed structure: extra format bytes are dropped, and fields that format is
// too short to fill stay zero.
WAVEFORMATEX WaveSound::Format() const {
  WAVEFORMATEX f{};
  std::memcpy(&f, format.data(), format.size() < sizeof f ? format.size() : sizeof f);
  return f;
}

bool ReadWaveImage(const void* image, std::size_t size, WaveSound& out) {
  if (!image) return Finish(false, out);
  ImageSource source(image, size);
  return Finish(ReadWave(source, out), out);
}

bool ReadWaveFile(const char* path, WaveSound& out) {
  if (!path) return Finish(false, out);
  FileSource source(path);
  return Finish(source.IsOpen() && ReadWave(source, out), out);
}

}  // namespace platform

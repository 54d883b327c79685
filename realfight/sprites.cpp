/*
 * Reads sprite files into colour and mask pixels, builds their mirrored copy, clips rectangles
 * against them and caches them for a scene. FightSpriteCache::Find turns its arguments into a file
 * name and calls LoadFightSprite, which checks the header against the file size before reading the
 * rest and leaves the decoding to ParseFightSprite. Slot numbers stay valid until FreeAll, after
 * which they are handed out afresh.
 */
#include "realfight/sprites.h"

#include <algorithm>
#include <cstring>

#include "realfight/data_files.h"
#include "win/kernel.h"

namespace {

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 34 12
// gives 0x1234.
u16 Le16(const unsigned char* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

// The image size a header gives, 0 when it cannot be a picture.
std::size_t ImageSize(const unsigned char* header) {
  if (std::memcmp(header, "TVRF", 4) != 0) return 0;
  const std::size_t w = Le16(header + 4), h = Le16(header + 6);
  // The file's height covers picture and mask, so it must halve evenly. Width 4 and height 6 give
  // 8 + 4 * 6 * 2 = 56 bytes for a 4 x 3 picture.
  if (w == 0 || h == 0 || h % 2 != 0) return 0;
  return FIGHT_SPRITE_HEADER + w * h * 2;
}

}  // namespace

bool ParseFightSprite(const void* image, std::size_t size, FightSprite& out) {
  out.Clear();
  const auto* bytes = static_cast<const unsigned char*>(image);
  // The length test comes first because ImageSize reads all eight header bytes.
  if (size < FIGHT_SPRITE_HEADER || ImageSize(bytes) != size) return false;
  out.width = Le16(bytes + 4);
  out.height = Le16(bytes + 6) / 2;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 2);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = Le16(bytes + FIGHT_SPRITE_HEADER + 2 * i);
  out.Mirror();
  return true;
}

void FightSprite::Mirror() {
  mirrored.resize(pixels.size());
  const std::size_t w = static_cast<std::size_t>(width);
  // Colour and mask rows lie one after the other, so one loop turns both. A zero width ends it
  // before the division.
  for (std::size_t row = 0; w && row < pixels.size() / w; ++row) {
    std::reverse_copy(pixels.begin() + static_cast<std::ptrdiff_t>(row * w),
                      pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * w),
                      mirrored.begin() + static_cast<std::ptrdiff_t>(row * w));
  }
}

bool LoadFightSprite(const char* path, FightSprite& out) {
  out.Clear();
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<unsigned char> image;
  unsigned char header[FIGHT_SPRITE_HEADER];
  DWORD got = 0;
  DWORD high = 0;
  const DWORD fileSize = GetFileSize(file, &high);
  bool ok = high == 0 && fileSize != INVALID_FILE_SIZE && ReadFile(file, header, sizeof header, &got, nullptr) &&
            got == sizeof header && ImageSize(header) == fileSize;
  if (ok) {
    // The file position is already past the header, so its bytes are copied in and reading goes on
    // behind them.
    image.resize(fileSize);
    std::memcpy(image.data(), header, sizeof header);
    DWORD total = sizeof header;
    while (ok && total < fileSize) {
      // A read may return less than asked; one that returns nothing is the end of the file and
      // counts as failure, or the loop would never finish.
      ok = ReadFile(file, image.data() + total, fileSize - total, &got, nullptr) && got > 0;
      total += got;
    }
  }
  CloseHandle(file);
  return ok && ParseFightSprite(image.data(), image.size(), out);
}

bool ClipToSprite(const FightSprite& sprite, int x, int y, int w, int h, SpriteRect& out) {
  if (sprite.Empty()) return false;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // Added as long long so that a large x + w cannot overflow before it is cut to the picture.
  const int x1 = std::min<long long>(static_cast<long long>(x) + w, sprite.width);
  const int y1 = std::min<long long>(static_cast<long long>(y) + h, sprite.height);
  if (x1 <= x0 || y1 <= y0) return false;
  // In a 40 x 30 picture, (-5, 10, 20, 30) becomes (0, 10, 15, 20) with dx 5 and dy 0.
  out = {x0, y0, x1 - x0, y1 - y0, x0 - x, y0 - y};
  return true;
}

int FightSpriteCache::Find(const std::string& folder, int kind, int id, int variant) {
  const std::string name = FightSpriteFile(kind, id, variant);
  if (name.empty()) return -1;
  // Searched before the test for a free slot, so a full cache still finds what it holds.
  for (int i = 0; i < next_; ++i) {
    if (slots_[i].name == name) return i;
  }
  if (next_ >= FIGHT_SPRITE_SLOTS) return -1;
  FightSprite& slot = slots_[next_];
  if (!LoadFightSprite((folder + name).c_str(), slot)) return -1;
  // Set after the load, which clears the whole sprite first. A failed load leaves next_ unchanged,
  // and the same slot serves the next request.
  slot.kind = kind;
  slot.id = kind == FIGHT_SPRITE_UNIT ? id + FIGHT_VARIANT_STRIDE * variant : id;
  slot.name = name;
  return next_++;
}

const FightSprite* FightSpriteCache::Slot(int slot) const {
  return slot >= 0 && slot < next_ && !slots_[slot].Empty() ? &slots_[slot] : nullptr;
}

void FightSpriteCache::FreeAll() {
  for (FightSprite& s : slots_) s.Clear();
  next_ = 0;
}

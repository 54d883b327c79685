// Faces and glyphs: FreeType for the installed IPA faces, the built-in face of fixed metrics for
// the headless backend, the choice of face from a LOGFONT, and the cache of rasterised glyphs.
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "user/window_manager.h"
#include "win/automation.h"
#include "win/text.h"

namespace platform::gdi {
namespace {

// Turns a LOGFONT into a shared font object and rasterises that font's glyphs, one byte per pixel,
// when they are first asked for. DecodeSjis makes the characters that GlyphOf takes, and
// RealiseFont picks the font from the installed faces or falls back to the built-in one. One mutex
// guards the FreeType library, its open faces, the table of fonts and their glyph caches. It is
// not recursive, so nothing that ends in GlyphOf may run while it is held.
std::mutex& FontMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// -1: as the backend says; 0: installed faces; 1: the built-in face.
std::atomic<int> g_builtin{-1};

// A forced mode is answered without a lock. Otherwise the user lock is taken, which is why
// RealiseFont calls this before it takes the font lock. Without a backend the built-in face is
// used.
bool BuiltinWanted() {
  int mode = g_builtin.load();
  if (mode >= 0) return mode == 1;
  auto lock = LockUser();
  UserState& u = User();
  return !(u.backend && u.backend->UsesInstalledFonts());
}

// Double-byte Shift-JIS to Unicode, filled once through iconv: a row of 256 for each lead byte
// 0x81 to 0xFC (every character is in the basic plane).
constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFC;

const std::vector<char16_t>& DoubleByteTable() {
  static const std::vector<char16_t>* table = [] {
    // 124 rows of 256 make 31744 entries, all U+FFFD at first. Whatever cannot be converted keeps
    // that value, and DecodeSjis shows it as '?'. If iconv has no such converter, that holds for
    // the whole table.
    auto* t = new std::vector<char16_t>((kLastLead - kFirstLead + 1) * 256, u'\uFFFD');
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
      // 0xA0 to 0xDF are not lead bytes; half-width katakana lie there as single bytes.
      if (lead > 0x9F && lead < 0xE0) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char out[8];
        char* ip = in;
        char* op = out;
        std::size_t il = 2, ol = sizeof out;
        // Resets the converter, so that a pair that failed leaves nothing behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Of the 8 bytes of room exactly 4 must be left, which means that one character came out.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && ol == 4) {
          char32_t c;
          std::memcpy(&c, out, 4);
          // The bytes 0x82 0xA0 go to row 1, column 0xA0, which is index 416 and holds U+3042.
          if (c <= 0xFFFF) (*t)[((lead - kFirstLead) << 8) | trail] = static_cast<char16_t>(c);
        }
      }
    }
    iconv_close(cd);
    return t;
  }();
  return *table;
}

// The built-in face.
class BuiltinFont : public RealFont {
 public:
  // The ascent is what the descent leaves, so the two add up to the height whatever the rounding:
  // 13 gives 3 and 10.
  BuiltinFont(int em, bool bold) : em_(em) {
    metrics_.tmHeight = em;
    metrics_.tmDescent = em / 4;
    metrics_.tmAscent = em - em / 4;
    metrics_.tmAveCharWidth = em / 2;
    metrics_.tmMaxCharWidth = em;
    metrics_.tmWeight = bold ? FW_BOLD : FW_NORMAL;
    faceName_ = "Builtin";
  }

  std::shared_ptr<const Glyph> GlyphOf(const TextChar& c) override {
    bool wide = c.bytes == 2;
    std::lock_guard lock(FontMutex());
    // The same code can come from one byte or from two, with different advances, so each width has
    // its own cache.
    auto& slot = (wide ? wide_ : narrow_)[c.code];
    if (slot) return slot;
    auto g = std::make_shared<Glyph>();
    g->advance = wide ? em_ : em_ / 2;
    bool blank = c.code <= 0x20 || c.code == 0x3000 || c.code == 0x7F;
    // Below 3 pixels no box with a margin fits; such glyphs, like the blanks, have an advance but
    // no pixels.
    if (!blank && g->advance >= 3 && em_ >= 3) {
      g->width = g->advance - 2;
      g->height = em_ - 2;
      g->left = 1;
      // Offsets count from the baseline, negative upwards. At a size of 16 the ascent is 12, so
      // the box starts at -11 and its 14 rows end at 2, one pixel inside the cell on both sides.
      g->top = -(metrics_.tmAscent - 1);
      g->coverage.assign(static_cast<std::size_t>(g->width * g->height), 0);
      for (int y = 0; y < g->height; ++y) {
        for (int x = 0; x < g->width; ++x) {
          bool edge = x == 0 || y == 0 || x == g->width - 1 || y == g->height - 1;
          // The middle bar tells double-byte glyphs from single-byte ones.
          bool bar = wide && y == g->height / 2;
          if (edge || bar) g->coverage[static_cast<std::size_t>(y * g->width + x)] = 1;
        }
      }
    }
    slot = g;
    return slot;
  }

 private:
  int em_;
  std::unordered_map<char32_t, std::shared_ptr<const Glyph>> narrow_, wide_;
};

// The installed faces.
enum class FaceKind { kGothic, kGothicProportional, kMincho, kMinchoProportional };

const char* FaceFile(FaceKind k) {
  switch (k) {
    case FaceKind::kGothic: return "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    case FaceKind::kGothicProportional: return "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    case FaceKind::kMincho: return "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
    case FaceKind::kMinchoProportional: return "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf";
  }
  return "";
}

struct FreeType {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;  // by file; null when it could not be opened
  std::set<std::string> reported;
};

FreeType& Ft() {
  static auto* ft = [] {
    auto* f = new FreeType;
    // A null library makes every face fail to open, and RealiseFont then ends at the built-in
    // face.
    if (FT_Init_FreeType(&f->library) != 0) f->library = nullptr;
    return f;
  }();
  return *ft;
}

// A face file read through reads of its own rather than mapped whole: FreeType keeps the tables
// it needs and reads each glyph as it is drawn, so the rest of the file costs no memory.
unsigned long ReadFace(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  // FreeType expects a nonzero value for a failed seek but a byte count for a read, so the two
  // cases answer differently.
  if (count == 0) return offset > stream->size ? 1 : 0;  // a seek: 0 when it may go there
  // pread takes the offset with the call, so the descriptor's own position plays no part. An error
  // becomes 0 bytes below.
  const ssize_t n = pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
  return n > 0 ? static_cast<unsigned long>(n) : 0;
}

// Frees both things that OpenFaceFile made for the face, the descriptor and the stream record.
// FreeType calls it when it closes the stream.
void CloseFace(FT_Stream stream) {
  close(static_cast<int>(stream->descriptor.value));
  delete stream;
}

FT_Face OpenFaceFile(FT_Library library, const char* file) {
  const int fd = open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The stream's size comes from fstat, which tells the length of the contents only for a regular
  // file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->descriptor.value = fd;
  stream->read = ReadFace;
  stream->close = CloseFace;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  if (FT_Open_Face(library, &args, 0, &face) != 0) return nullptr;  // the stream was closed
  return face;
}

// The face of the file, or null after saying once that it is missing. Font lock held.
FT_Face OpenFace(const char* file) {
  FreeType& ft = Ft();
  auto it = ft.faces.find(file);
  // Failures are kept as null too, so a missing file is tried once and not again for each font.
  if (it != ft.faces.end()) return it->second;
  FT_Face face = ft.library ? OpenFaceFile(ft.library, file) : nullptr;
  if (!face && ft.reported.insert(file).second) {
    std::fprintf(stderr, "tvwin: the font %s is missing; text uses the next face\n", file);
  }
  ft.faces.emplace(file, face);
  return face;
}

class FreeTypeFont : public RealFont {
 public:
  FreeTypeFont(FT_Face face, const LOGFONT& log, std::string name) : face_(face) {
    bold_ = log.lfWeight >= 600;
    faceName_ = std::move(name);
    // The value divides below, so a face that gives 0 is taken to have 1000 units.
    int upem = face->units_per_EM ? face->units_per_EM : 1000;
    // FreeType counts the descender as negative below the baseline; the fields of the OS/2 table,
    // used instead when there is one, are positive.
    int winAscent = face->ascender, winDescent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
    // The sum also divides, when the height is positive.
    if (winAscent + winDescent <= 0) winAscent = upem, winDescent = 0;
    // A negative height is the em size itself; a positive one is the whole cell and is scaled down
    // to an em. With 1000 units, an ascent of 1000 and a descent of 250, a height of 20 gives
    // (20000 + 625) / 1250, which is 16.
    if (log.lfHeight < 0) em_ = -log.lfHeight;
    else if (log.lfHeight > 0) em_ = std::max(1, (log.lfHeight * upem + (winAscent + winDescent) / 2) / (winAscent + winDescent));
    else em_ = 12;
    // Rounded up, so that a part of a pixel still gets a row.
    metrics_.tmAscent = (winAscent * em_ + upem - 1) / upem;
    metrics_.tmDescent = (winDescent * em_ + upem - 1) / upem;
    // For a cell height the descent takes what the ascent leaves, so the total is the height asked
    // for: 20 less 16 is 4. If the ascent alone is more, the descent is 0 and the cell grows.
    if (log.lfHeight > 0) metrics_.tmDescent = std::max(0L, static_cast<long>(log.lfHeight) - metrics_.tmAscent);
    metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
    metrics_.tmInternalLeading = std::max(0L, static_cast<long>(metrics_.tmHeight) - em_);
    metrics_.tmWeight = bold_ ? FW_BOLD : FW_NORMAL;
    // Measuring rasterises the glyph, so the em size and the bold flag must be set by now.
    metrics_.tmAveCharWidth = Advance(TextChar{U'x', 1});
    metrics_.tmMaxCharWidth = std::max(Advance(TextChar{U'\u6F22', 2}), metrics_.tmAveCharWidth);
    // In Windows this bit means the reverse of its name: it is set for fonts of variable pitch.
    if (!FT_IS_FIXED_WIDTH(face)) metrics_.tmPitchAndFamily |= TMPF_FIXED_PITCH;
  }

  std::shared_ptr<const Glyph> GlyphOf(const TextChar& c) override {
    std::lock_guard lock(FontMutex());
    auto& slot = glyphs_[c.code];
    if (slot) return slot;
    auto g = std::make_shared<Glyph>();
    // Fonts of different sizes share one FT_Face, so the size is set for each glyph; another font
    // may have changed it since the last one.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em_));
    FT_UInt index = FT_Get_Char_Index(face_, c.code);
    // Index 0 is the face's missing glyph, and a question mark is drawn in its place.
    if (index == 0 && c.code != U' ') index = FT_Get_Char_Index(face_, U'?');
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
      FT_GlyphSlot slotG = face_->glyph;
      // This has to come before the advance is read, as it widens the advance along with the
      // outline.
      if (bold_) FT_GlyphSlot_Embolden(slotG);
      // Advances are in 64ths of a pixel and are rounded to the nearest: 520 gives 8 and 544 gives
      // 9.
      g->advance = static_cast<int>((slotG->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slotG, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bm = slotG->bitmap;
        g->width = static_cast<int>(bm.width);
        g->height = static_cast<int>(bm.rows);
        g->left = slotG->bitmap_left;
        g->top = -slotG->bitmap_top;
        g->coverage.assign(static_cast<std::size_t>(g->width) * static_cast<std::size_t>(g->height), 0);
        for (int y = 0; y < g->height; ++y) {
          const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < g->width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is in byte 1 under the mask 0x20.
            if (row[x >> 3] & (0x80 >> (x & 7))) g->coverage[static_cast<std::size_t>(y * g->width + x)] = 1;
          }
        }
      }
    }
    if (glyphs_.size() > 20000) glyphs_.clear();  // a bound on the cache
    // Looked up again because clearing the cache would leave the earlier reference dangling.
    // Glyphs already handed out live on through their shared pointers. A glyph that failed to load
    // is kept as well, without pixels.
    glyphs_[c.code] = g;
    return g;
  }

 private:
  FT_Face face_;
  bool bold_ = false;
  int em_ = 12;
  std::unordered_map<char32_t, std::shared_ptr<const Glyph>> glyphs_;
};

struct FontKey {
  int source;  // -1 built-in, else the face kind
  // Keeps its sign for installed faces, since -16 and 16 ask for different sizes; for the built-in
  // face it is made positive.
  int height;
  bool bold;
  bool operator<(const FontKey& o) const {
    return std::tie(source, height, bold) < std::tie(o.source, o.height, o.bold);
  }
};

std::map<FontKey, std::shared_ptr<RealFont>>& Fonts() {
  static auto* fonts = new std::map<FontKey, std::shared_ptr<RealFont>>;
  return *fonts;
}

FaceKind KindOf(const LOGFONT& log) {
  // A name may fill the array without a final null, so its length is bounded.
  std::string name(log.lfFaceName, strnlen(log.lfFaceName, sizeof log.lfFaceName));
  // The '@' asks for upright double-byte characters, not for another face; UprightDoubleByte reads
  // it separately.
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  static const std::pair<const char*, FaceKind> kNames[] = {
      {"ＭＳ ゴシック", FaceKind::kGothic},        {"MS Gothic", FaceKind::kGothic},
      {"ＭＳ Ｐゴシック", FaceKind::kGothicProportional}, {"MS PGothic", FaceKind::kGothicProportional},
      {"ＭＳ 明朝", FaceKind::kMincho},            {"MS Mincho", FaceKind::kMincho},
      {"ＭＳ Ｐ明朝", FaceKind::kMinchoProportional},   {"MS PMincho", FaceKind::kMinchoProportional},
      {"ＤＦ平成明朝体W7", FaceKind::kMincho},       {"IPAGothic", FaceKind::kGothic},
      {"IPAMincho", FaceKind::kMincho},
  };
  for (const auto& [n, k] : kNames) {
    if (name == n) return k;
  }
  // The upper four bits hold the family and the lowest two the pitch: 0x12 is roman and variable,
  // so proportional Mincho. A pitch left at its default counts as fixed.
  bool roman = (log.lfPitchAndFamily & 0xF0) == FF_ROMAN;
  bool variable = (log.lfPitchAndFamily & 0x03) == VARIABLE_PITCH;
  if (roman) return variable ? FaceKind::kMinchoProportional : FaceKind::kMincho;
  return variable ? FaceKind::kGothicProportional : FaceKind::kGothic;
}

}  // namespace

// The length is in bytes, and a null byte does not end the text. Each character carries the number
// of bytes it took, so these counts add up to the length.
std::vector<TextChar> DecodeSjis(const char* text, int length) {
  std::vector<TextChar> out;
  if (!text || length <= 0) return out;
  out.reserve(static_cast<std::size_t>(length));
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length;) {
    unsigned char c = b[i];
    // A lead byte at the very end has no partner and becomes a one-byte '?' below. A pair without
    // a character also becomes '?', but takes both bytes.
    if (IsSjisLeadByte(c) && i + 1 < length) {
      char32_t u = DoubleByteTable()[((static_cast<unsigned>(c) - kFirstLead) << 8) | b[i + 1]];
      out.push_back(TextChar{u == U'\uFFFD' ? U'?' : u, 2});
      i += 2;
      continue;
    }
    // Half-width katakana move as one block: 0xB1 becomes 0xFF61 + 0x10, which is U+FF71.
    char32_t u = c < 0x80 ? c : (c >= 0xA1 && c <= 0xDF) ? static_cast<char32_t>(0xFF61 + (c - 0xA1)) : U'?';
    out.push_back(TextChar{u, 1});
    ++i;
  }
  return out;
}

int QuarterTurns(const LOGFONT& font) {
  // The remainder of a negative angle is negative in C++, so a full turn is added and taken off
  // again: -900 becomes 2700.
  int e = ((font.lfEscapement % 3600) + 3600) % 3600;
  // Rounds to the nearest quarter: 2700 gives 3, while 3200 gives 4, which the last remainder
  // turns into 0.
  return ((e + 450) / 900) % 4;
}

bool UprightDoubleByte(const LOGFONT& font) { return font.lfFaceName[0] == '@'; }

// Equal requests get the same shared object until ClearGlyphCache. Only the face, the height and
// whether the weight reaches 600 count, so the escapement and the '@' must be read from the
// LOGFONT itself.
std::shared_ptr<RealFont> RealiseFont(const LOGFONT& log) {
  bool bold = log.lfWeight >= 600;
  if (BuiltinWanted()) {
    int h = log.lfHeight < 0 ? -log.lfHeight : log.lfHeight;
    if (h == 0) h = 12;
    std::lock_guard lock(FontMutex());
    auto& f = Fonts()[FontKey{-1, h, bold}];
    if (!f) f = std::make_shared<BuiltinFont>(h, bold);
    return f;
  }
  FaceKind wanted = KindOf(log);
  // The face asked for, then the others of the family, then the other family.
  static const FaceKind kGothicOrder[] = {FaceKind::kGothic, FaceKind::kGothicProportional, FaceKind::kMincho,
                                          FaceKind::kMinchoProportional};
  static const FaceKind kMinchoOrder[] = {FaceKind::kMincho, FaceKind::kMinchoProportional, FaceKind::kGothic,
                                          FaceKind::kGothicProportional};
  bool mincho = wanted == FaceKind::kMincho || wanted == FaceKind::kMinchoProportional;
  std::vector<FaceKind> order{wanted};
  for (FaceKind k : mincho ? kMinchoOrder : kGothicOrder) {
    if (k != wanted) order.push_back(k);
  }
  std::unique_lock lock(FontMutex());
  for (FaceKind k : order) {
    FT_Face face = OpenFace(FaceFile(k));
    if (!face) continue;
    auto& f = Fonts()[FontKey{static_cast<int>(k), static_cast<int>(log.lfHeight), bold}];
    if (!f) {
      std::string name = face->family_name ? face->family_name : "";
      lock.unlock();  // the metrics rasterise glyphs, which take the lock
      auto made = std::make_shared<FreeTypeFont>(face, log, name);
      lock.lock();
      // Another thread may have made the same font while the lock was open. The table is read
      // afresh, and the font stored first wins, so that callers share one glyph cache.
      auto& again = Fonts()[FontKey{static_cast<int>(k), static_cast<int>(log.lfHeight), bold}];
      if (!again) again = made;
      return again;
    }
    return f;
  }
  int h = log.lfHeight < 0 ? -log.lfHeight : log.lfHeight;
  // Reached when none of the four faces opens. The key is the same as in built-in mode, so both
  // ways share one object.
  auto& f = Fonts()[FontKey{-1, h ? h : 12, bold}];
  if (!f) f = std::make_shared<BuiltinFont>(h ? h : 12, bold);
  return f;
}

}  // namespace platform::gdi

namespace platform {

// Counts from the next RealiseFont call; fonts already handed out stay as they are. The two kinds
// have different keys, so the table need not be cleared.
void UseBuiltinFont(int mode) { gdi::g_builtin.store(mode < 0 ? -1 : mode ? 1 : 0); }

// Tries all four files, whatever the mode, and leaves the results in the table of faces. A file
// installed later is therefore still listed as missing by this process.
std::vector<std::string> MissingInstalledFaces() {
  std::vector<std::string> missing;
  std::lock_guard lock(gdi::FontMutex());
  for (auto k : {gdi::FaceKind::kGothic, gdi::FaceKind::kGothicProportional, gdi::FaceKind::kMincho,
                 gdi::FaceKind::kMinchoProportional}) {
    if (!gdi::OpenFace(gdi::FaceFile(k))) missing.emplace_back(gdi::FaceFile(k));
  }
  return missing;
}

void ClearGlyphCache() {
  std::lock_guard lock(gdi::FontMutex());
  // Fonts still held elsewhere live on with their glyphs. The FreeType faces stay open, so fonts
  // made later need not open the files again.
  gdi::Fonts().clear();
}

}  // namespace platform

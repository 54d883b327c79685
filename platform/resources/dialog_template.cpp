// Dialog resources as classic DLGTEMPLATE bytes, and the reader of such bytes.
#include <cstring>
#include <string>

#include "win/resource.h"
#include "win/text.h"
#include "win/window_styles.h"

namespace platform {
namespace {

// The predefined control classes, written as ordinals 0x80 to 0x85.
constexpr const char* kPredefinedClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Appends to a vector it does not own. The template must start at that vector's first byte,
// because AlignTo4 pads by the vector's size.
class Writer {
 public:
  explicit Writer(std::vector<BYTE>& out) : out_(out) {}
  void Word(WORD w) {
    // Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
    out_.push_back(static_cast<BYTE>(w & 0xFF));
    out_.push_back(static_cast<BYTE>(w >> 8));
  }
  void Bytes(const void* data, std::size_t n) {
    const BYTE* p = static_cast<const BYTE*>(data);
    out_.insert(out_.end(), p, p + n);
  }
  // A text as UTF-16 with its zero; what has no UTF-16 form is dropped from the text.
  void Text(const char* sjis) {
    std::u16string utf16;
    // A null text counts as empty and still leaves its zero word, so the fields after it keep
    // their place.
    SjisToUtf16(sjis ? sjis : "", utf16);
    for (char16_t c : utf16) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignTo4() {
    while (out_.size() % 4) out_.push_back(0);
  }

 private:
  std::vector<BYTE>& out_;
};

// Walks the bytes from pos_ on; false from a method means the data ended too early, and
// ReadDialogTemplate then gives up.
class Reader {
 public:
  Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
  bool Word(WORD& w) {
    if (pos_ + 2 > size_) return false;
    w = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  template <class T>
  bool Header(T& header) {
    if (pos_ + sizeof header > size_) return false;
    // Copied rather than cast, because data_ + pos_ need not be aligned for T.
    std::memcpy(&header, data_ + pos_, sizeof header);
    pos_ += sizeof header;
    return true;
  }
  bool Text(std::string& out) {
    std::u16string utf16;
    for (WORD w; Word(w);) {
      if (w == 0) {
        Utf16ToSjis(utf16, out);  // a character without a Shift-JIS form ends the text
        return true;
      }
      utf16.push_back(static_cast<char16_t>(w));
    }
    return false;
  }
  // A text or an ordinal: 0 none, 0xFFFF and a number, else a text.
  bool TextOrOrdinal(std::string& out, bool isClass) {
    WORD w;
    if (pos_ + 2 > size_) return false;
    // Looks at the word without moving pos_, so that Text still reads it as the first character; a
    // 0 here makes Text return an empty string.
    w = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    if (w != 0xFFFF) return Text(out);
    pos_ += 2;
    if (!Word(w)) return false;
    // For a class, 0xFFFF 0x0082 gives index 2, "STATIC", and 0xFFFF 0x0065 gives "#101". Menus
    // and control texts take the "#" form for every number.
    if (isClass && w >= 0x80 && w <= 0x85) {
      out = kPredefinedClasses[w - 0x80];
    } else {
      out = "#" + std::to_string(w);
    }
    return true;
  }
  bool AlignTo4() {
    // Offset 30 becomes 32, while 32 stays. Rounding up can pass the end of the data, hence the
    // check.
    pos_ = (pos_ + 3) & ~static_cast<std::size_t>(3);
    return pos_ <= size_;
  }

 private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Compares without regard to case, so "Edit" gives 0x81. The 0 for no match lets
// BuildDialogTemplate use the result directly as its condition.
int PredefinedClass(const char* name) {
  for (int i = 0; i < 6; ++i) {
    if (name && ::strcasecmp(name, kPredefinedClasses[i]) == 0) return 0x80 + i;
  }
  return 0;
}

}  // namespace

std::vector<BYTE> BuildDialogTemplate(const DialogResource& dialog) {
  std::vector<BYTE> bytes;
  Writer out(bytes);
  DLGTEMPLATE header{dialog.style, dialog.exStyle, static_cast<WORD>(dialog.controls.size()),
                     dialog.x, dialog.y, dialog.cx, dialog.cy};
  out.Bytes(&header, sizeof header);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(dialog.caption);
  // The font fields exist only under this style bit, and ReadDialogTemplate tests the same bit;
  // writing them without it would shift all that follows.
  if (dialog.style & DS_SETFONT) {
    out.Word(dialog.pointSize);
    out.Text(dialog.fontFace);
  }
  for (const DialogControlResource& c : dialog.controls) {
    out.AlignTo4();
    DLGITEMTEMPLATE item{c.style, c.exStyle, c.x, c.y, c.cx, c.cy, c.id};
    out.Bytes(&item, sizeof item);
    if (int ordinal = PredefinedClass(c.className)) {
      out.Word(0xFFFF);
      out.Word(static_cast<WORD>(ordinal));
    } else {
      out.Text(c.className);
    }
    out.Text(c.text);
    out.Word(0);  // no creation data
  }
  return bytes;
}

bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplateInfo& info) {
  info = DialogTemplateInfo{};
  if (!data) return false;
  Reader in(static_cast<const BYTE*>(data), size);
  DLGTEMPLATE header;
  if (!in.Header(header)) return false;
  info.style = header.style;
  info.exStyle = header.dwExtendedStyle;
  info.x = header.x;
  info.y = header.y;
  info.cx = header.cx;
  info.cy = header.cy;
  // The order of the tests is the order of the fields in the bytes. On failure info keeps what was
  // read so far.
  if (!in.TextOrOrdinal(info.menu, false) || !in.TextOrOrdinal(info.className, false) || !in.Text(info.caption)) {
    return false;
  }
  if ((info.style & DS_SETFONT) && (!in.Word(info.pointSize) || !in.Text(info.fontFace))) return false;
  for (WORD i = 0; i < header.cdit; ++i) {
    DLGITEMTEMPLATE item;
    DialogControlInfo control;
    WORD extra;
    if (!in.AlignTo4() || !in.Header(item) || !in.TextOrOrdinal(control.className, true) ||
        !in.TextOrOrdinal(control.text, false) || !in.Word(extra)) {
      return false;
    }
    // The count is in bytes but the data is skipped in words, an odd byte taking a whole one: 5
    // goes to 3, 1 and 0, three words.
    for (WORD skip; extra > 0; extra = extra >= 2 ? extra - 2 : 0) {
      if (!in.Word(skip)) return false;
    }
    control.id = item.id;
    control.x = item.x;
    control.y = item.y;
    control.cx = item.cx;
    control.cy = item.cy;
    control.style = item.style;
    control.exStyle = item.dwExtendedStyle;
    info.controls.push_back(std::move(control));
  }
  return true;
}

}  // namespace platform

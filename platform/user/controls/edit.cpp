// Single-line edits of Shift-JIS text: a limit in bytes that never splits a double-byte
// character, a selection, the caret, horizontal scrolling and a clipboard of the layer's own.
#include <algorithm>
#include <string>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "win/text.h"

namespace platform::controls {
namespace {

// Runs an edit over an EditState that lives from WM_NCCREATE to WM_NCDESTROY. Positions in the
// state are byte offsets into the real text; measuring and drawing first turn them into offsets in
// the shown text, which has one star per character with ES_PASSWORD. Typing, pasting,
// EM_REPLACESEL and deletions go through Insert, which applies the styles and the limit, and then
// Changed, which stores the text, scrolls, repaints and notifies the parent. Caret moves go
// through Moved and notify nobody. WM_SETTEXT replaces the text directly, without the limit.
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0x7FFFFFFE;
constexpr int kMargin = 2;

// The editing code takes caret and anchor to be character boundaries within text, so code that
// sets either must use the boundary functions below or an offset known to be one.
struct EditState {
  HFONT font = nullptr;
  std::string text;
  size_t caret = 0;
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t scroll = 0;  // the first byte shown
  size_t limit = kDefaultLimit;
  // -1 when none is waiting. WM_SETTEXT and WM_KILLFOCUS drop it, so that half a character is not
  // joined to a byte typed later.
  int pendingLead = -1;  // the first byte of a double-byte character typed as two WM_CHARs
  bool focused = false;
  bool modified = false;
  bool dragging = false;
};

// One string shared by all edits that run this procedure. It is made on first use and never freed,
// so it stays usable while other static objects are destroyed at exit.
std::string& Clipboard() {
  static auto* clip = new std::string;
  return *clip;
}

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }

// Character boundaries of the Shift-JIS text.
size_t NextBoundary(const std::string& t, size_t pos) {
  if (pos >= t.size()) return t.size();
  // The minimum covers a lead byte that ends the text: with size 3 and pos 2 the result is 3, not
  // 4.
  return std::min(t.size(), pos + (IsSjisLeadByte(static_cast<unsigned char>(t[pos])) ? 2 : 1));
}
// Walks from the start because a trail byte can have the value of a lead byte, so the byte before
// pos does not tell where its character begins. For a double-byte character followed by "a",
// position 3 gives 2 and position 2 gives 0. Position 0 stays 0.
size_t PrevBoundary(const std::string& t, size_t pos) {
  size_t at = 0, prev = 0;
  while (at < pos && at < t.size()) {
    prev = at;
    at = NextBoundary(t, at);
  }
  return prev;
}
// Rounds down: offset 1 inside a double-byte character at 0 gives 0. An offset past the end gives
// the length.
size_t SnapToBoundary(const std::string& t, size_t pos) {
  pos = std::min(pos, t.size());
  size_t at = 0;
  while (at < pos) {
    size_t next = NextBoundary(t, at);
    if (next > pos) return at;
    at = next;
  }
  return at;
}

std::string Shown(HWND w, const EditState& s) {
  if (!(StyleOf(w) & ES_PASSWORD)) return s.text;
  std::string stars;
  for (size_t i = 0; i < s.text.size(); i = NextBoundary(s.text, i)) stars.push_back('*');
  return stars;
}
// Where byte pos of the text lies in the shown text.
size_t ShownOffset(HWND w, const EditState& s, size_t pos) {
  if (!(StyleOf(w) & ES_PASSWORD)) return pos;
  // Counts characters, not bytes: after one double-byte and one single-byte character, pos 3 gives
  // 2.
  size_t n = 0;
  for (size_t i = 0; i < pos && i < s.text.size(); i = NextBoundary(s.text, i)) ++n;
  return n;
}

// Measures with the control's font in a DC of its own, so it can be called outside painting too.
// The offsets must belong to the string passed, which for a password is the stars and not the real
// text.
int WidthOf(HWND w, const EditState& s, const std::string& text, size_t from, size_t to) {
  if (to <= from) return 0;
  HDC dc = GetDC(w);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str() + from, static_cast<int>(to - from), &size);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return static_cast<int>(size.cx);
}

// Works on the shown text in three steps. The scroll offset is pulled left to the caret if the
// caret lies before it, moved right by characters until the stretch up to the caret fits, and then
// moved back while the whole rest of the text still fits. The last step fills the space that a
// deletion or a wider window leaves on the right.
void KeepCaretVisible(HWND w, EditState& s) {
  RECT r;
  GetClientRect(w, &r);
  int room = std::max(1, static_cast<int>(r.right) - 2 * kMargin);
  std::string shown = Shown(w, s);
  size_t caret = ShownOffset(w, s, s.caret);
  size_t scroll = std::min(ShownOffset(w, s, s.scroll), caret);
  while (scroll < caret && WidthOf(w, s, shown, scroll, caret) > room) scroll = NextBoundary(shown, scroll);
  // Back to the start as far as the text still fits.
  while (scroll > 0 && WidthOf(w, s, shown, PrevBoundary(shown, scroll), shown.size()) <= room) {
    scroll = PrevBoundary(shown, scroll);
  }
  // Scroll now counts stars, so a scroll of 3 has to become the byte offset after the third
  // character of the real text.
  if (StyleOf(w) & ES_PASSWORD) {
    size_t bytes = 0;
    for (size_t i = 0; i < scroll; ++i) bytes = NextBoundary(s.text, bytes);
    s.scroll = bytes;
  } else {
    s.scroll = scroll;
  }
}

void Changed(HWND w, EditState& s) {
  s.modified = true;
  // Goes straight to DefWindowProc to keep the window's own text in step. Sending WM_SETTEXT to
  // the window would reach EditProc, which resets the caret, the scroll offset and the modified
  // flag.
  DefWindowProc(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
  KeepCaretVisible(w, s);
  InvalidateRect(w, nullptr, TRUE);
  // Sent last, because the parent may read the text or the selection while it handles them.
  NotifyParent(w, EN_UPDATE);
  NotifyParent(w, EN_CHANGE);
}

void Moved(HWND w, EditState& s) {
  KeepCaretVisible(w, s);
  InvalidateRect(w, nullptr, TRUE);
}

size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// Replaces the selection with as much of text as the limit leaves room for, whole characters
// only. Returns false when some of it did not fit.
bool Insert(HWND w, EditState& s, std::string text) {
  DWORD style = StyleOf(w);
  if (style & ES_NUMBER) {
    for (char c : text) {
      if (c < '0' || c > '9') {
        MessageBeep(0);
        // One character that is no digit refuses the whole text, so "12a" inserts nothing and the
        // selection stays. The result is still true, as false is kept for the limit.
        return true;
      }
    }
  }
  for (size_t i = 0; i < text.size(); i = NextBoundary(text, i)) {
    // Double-byte characters are left alone, since a trail byte can have the value of an ASCII
    // letter and changing it would make another character.
    if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (style & ES_UPPERCASE) text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (style & ES_LOWERCASE) text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  size_t start = SelStart(s), end = SelEnd(s);
  // The bytes about to be replaced do not count against the limit. With a limit of 10, 9 bytes of
  // text and 2 selected, kept is 7 and room is 3, so of two double-byte characters only the first
  // goes in.
  size_t kept = s.text.size() - (end - start);
  // Text set by WM_SETTEXT can exceed the limit; the test keeps the unsigned subtraction from
  // wrapping.
  size_t room = s.limit > kept ? s.limit - kept : 0;
  size_t take = SjisPrefixLength(text, std::min(room, text.size()));
  bool fits = take == text.size();
  // Empty text with a selection still deletes it. With nothing to insert or delete the parent
  // hears no EN_CHANGE.
  if (take > 0 || end > start) {
    s.text.replace(start, end - start, text, 0, take);
    s.caret = s.anchor = start + take;
    Changed(w, s);
  }
  if (!fits) NotifyParent(w, EN_MAXTEXT);
  return fits;
}

void DeleteSelection(HWND w, EditState& s) {
  if (SelStart(s) == SelEnd(s)) return;
  // Empty text passes the ES_NUMBER check and needs no room, so deleting works at the limit as
  // well.
  Insert(w, s, "");
}

// Compares x, less the margin, with the middle of each character from the scroll offset on. For a
// character that spans 10 to 20, 14 gives the position before it and 15 the one after. The result
// is never left of the scroll offset, and an x past the text gives its end.
size_t ByteAtX(HWND w, const EditState& s, int x) {
  std::string shown = Shown(w, s);
  size_t from = ShownOffset(w, s, s.scroll);
  size_t at = from;
  x -= kMargin;
  while (at < shown.size()) {
    size_t next = NextBoundary(shown, at);
    int left = WidthOf(w, s, shown, from, at), right = WidthOf(w, s, shown, from, next);
    if (x < (left + right) / 2) break;
    at = next;
  }
  if (!(StyleOf(w) & ES_PASSWORD)) return at;
  size_t bytes = 0;
  for (size_t i = 0; i < at; ++i) bytes = NextBoundary(s.text, bytes);
  return bytes;
}

void Paint(HWND w, EditState& s, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  DWORD style = StyleOf(w);
  bool greyed = (style & ES_READONLY) || !IsWindowEnabled(w);
  HBRUSH back = ParentColours(w, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  FillRect(dc, &r, back);
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  std::string shown = Shown(w, s);
  size_t from = ShownOffset(w, s, s.scroll);
  // When the font is taller than the client area the line starts at 0, so its top stays visible.
  int y = std::max(0, static_cast<int>((r.bottom - tm.tmHeight) / 2));
  int x = kMargin;
  int whole = WidthOf(w, s, shown, from, shown.size());
  // Alignment counts only while the text is unscrolled and narrower than the box: with 100 pixels
  // of room and 40 of text, centring adds 30 and right alignment 60.
  if (from == 0 && (style & (ES_CENTER | ES_RIGHT))) {
    int room = static_cast<int>(r.right) - 2 * kMargin;
    if (whole < room) x += (style & ES_CENTER) ? (room - whole) / 2 : room - whole;
  }
  // Overrides the colour the parent may have set in ParentColours.
  if (!IsWindowEnabled(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  int mode = SetBkMode(dc, TRANSPARENT);
  TextOut(dc, x, y, shown.c_str() + from, static_cast<int>(shown.size() - from));
  // The part of the selection scrolled off to the left is cut away; if it lies wholly there, selB
  // does not exceed selA and nothing is drawn.
  size_t selA = std::max(ShownOffset(w, s, SelStart(s)), from), selB = ShownOffset(w, s, SelEnd(s));
  if ((s.focused || (style & ES_NOHIDESEL)) && selB > selA) {
    int left = x + WidthOf(w, s, shown, from, selA), right = x + WidthOf(w, s, shown, from, selB);
    RECT band{left, y, right, y + tm.tmHeight};
    FillSysColour(dc, band, COLOR_HIGHLIGHT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOut(dc, left, y, shown.c_str() + selA, static_cast<int>(selB - selA));
    SetTextColor(dc, old);
  }
  if (s.focused) {
    int cx = x + WidthOf(w, s, shown, from, std::max(from, ShownOffset(w, s, s.caret)));
    RECT caret{cx, y, cx + 1, y + tm.tmHeight};
    FillSysColour(dc, caret, COLOR_WINDOWTEXT);
  }
  SetBkMode(dc, mode);
  SelectObject(dc, oldFont);
}

void TypeChar(HWND w, EditState& s, unsigned char c) {
  if (s.pendingLead >= 0) {
    // Both bytes go in with one Insert, so that the limit takes or refuses the character as a
    // whole. This comes before the control codes, as the byte belongs to the pair.
    std::string pair{static_cast<char>(s.pendingLead), static_cast<char>(c)};
    s.pendingLead = -1;
    Insert(w, s, pair);
    return;
  }
  if (IsSjisLeadByte(c)) {
    s.pendingLead = c;
    return;
  }
  switch (c) {
    case 0x08:  // Backspace
      // Selects the character before the caret for DeleteSelection to remove. At the start
      // PrevBoundary gives 0, the selection stays empty and nothing happens.
      if (SelStart(s) == SelEnd(s)) s.anchor = PrevBoundary(s.text, s.caret);
      DeleteSelection(w, s);
      return;
    case 0x01:  // Ctrl+A
      s.anchor = 0;
      s.caret = s.text.size();
      Moved(w, s);
      return;
    // Sent as messages so that the keys meet the same password and read-only checks as the
    // parent's requests.
    case 0x03: SendMessage(w, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(w, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(w, WM_CUT, 0, 0); return;
    default:
      // The remaining control codes, such as Enter and Tab, insert nothing.
      if (c < 0x20 || c == 0x7F) return;
      Insert(w, s, std::string(1, static_cast<char>(c)));
      return;
  }
}

void MoveCaret(HWND w, EditState& s, size_t to, bool extend) {
  s.caret = to;
  if (!extend) s.anchor = to;
  Moved(w, s);
}

}  // namespace

LRESULT EditProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    EditState* s = MakeState<EditState>(w);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // The initial text is taken without limit or notifications. A resource ordinal in lpszName is
    // no string pointer and must not be read.
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = cs->lpszName;
    return DefWindowProc(w, message, wParam, lParam);
  }
  EditState* s = StateOf<EditState>(w);
  // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when the window has no state.
  if (!s) return DefWindowProc(w, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(w, message, wParam, lParam, s->font, result)) return result;
  bool readOnly = (StyleOf(w) & ES_READONLY) != 0;
  switch (message) {
    case WM_NCDESTROY: FreeState<EditState>(w); return DefWindowProc(w, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Paint fills the whole client area itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintControl(w, [&](HDC dc) { Paint(w, *s, dc); });
    case WM_SETTEXT:
      s->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // The old offsets refer to the old text and could lie beyond the new one.
      s->caret = s->anchor = s->scroll = 0;
      s->pendingLead = -1;
      DefWindowProc(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->text.c_str()));
      s->modified = false;
      InvalidateRect(w, nullptr, TRUE);
      NotifyParent(w, EN_UPDATE);
      NotifyParent(w, EN_CHANGE);
      return TRUE;
    case WM_CHAR:
      // Of the characters, only Ctrl+C works in a read-only edit.
      if (readOnly && wParam != 0x03) return 0;
      TypeChar(w, *s, static_cast<unsigned char>(wParam & 0xFF));
      return 0;
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (static_cast<int>(wParam)) {
        case VK_LEFT: MoveCaret(w, *s, PrevBoundary(s->text, s->caret), shift); break;
        case VK_RIGHT: MoveCaret(w, *s, NextBoundary(s->text, s->caret), shift); break;
        case VK_HOME: MoveCaret(w, *s, 0, shift); break;
        case VK_END: MoveCaret(w, *s, s->text.size(), shift); break;
        case VK_DELETE:
          if (readOnly) break;
          // The counterpart of Backspace: selects the character after the caret, which is nothing
          // at the end of the text.
          if (SelStart(*s) == SelEnd(*s)) s->anchor = NextBoundary(s->text, s->caret);
          DeleteSelection(w, *s);
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != w) SetFocus(w);
      size_t at = ByteAtX(w, *s, static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))));
      MoveCaret(w, *s, at, (wParam & MK_SHIFT) != 0);
      s->dragging = true;
      SetCapture(w);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->dragging) {
        // The SHORT cast keeps the sign. With the mouse captured, a point left of the window
        // arrives as 0xFFFB, which means -5 and not 65531.
        size_t at = ByteAtX(w, *s, static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam))));
        if (at != s->caret) MoveCaret(w, *s, at, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->dragging) {
        // Cleared before the capture goes, as ReleaseCapture brings WM_CAPTURECHANGED back into
        // this procedure.
        s->dragging = false;
        if (GetCapture() == w) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      s->anchor = 0;
      s->caret = s->text.size();
      Moved(w, *s);
      return 0;
    case WM_CAPTURECHANGED: s->dragging = false; return 0;
    case WM_SETFOCUS:
      s->focused = true;
      InvalidateRect(w, nullptr, TRUE);
      NotifyParent(w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      s->pendingLead = -1;
      InvalidateRect(w, nullptr, TRUE);
      NotifyParent(w, EN_KILLFOCUS);
      return 0;
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(SelStart(*s)), b = static_cast<DWORD>(SelEnd(*s));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
      // The two pointers receive full offsets, while the packed result holds 16 bits each and
      // stops at 0xFFFF.
      return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(b, 0xFFFF)));
    }
    case EM_SETSEL: {
      auto start = static_cast<LONG_PTR>(static_cast<int>(wParam));
      auto end = static_cast<LONG_PTR>(static_cast<int>(lParam));
      if (start < 0) {
        s->anchor = s->caret;  // no selection
      } else {
        size_t a = SnapToBoundary(s->text, static_cast<size_t>(start));
        // A negative end means the end of the text, so 0 and -1 select everything.
        size_t b = end < 0 ? s->text.size() : SnapToBoundary(s->text, static_cast<size_t>(end));
        s->anchor = std::min(a, b);
        s->caret = std::max(a, b);
      }
      Moved(w, *s);
      return 0;
    }
    // Has no read-only check, so the program can still change such an edit. A null text deletes
    // the selection.
    case EM_REPLACESEL: Insert(w, *s, lParam ? reinterpret_cast<const char*>(lParam) : ""); return 0;
    case EM_LIMITTEXT:
      // Limits later insertions only; text that is already longer stays.
      s->limit = wParam == 0 ? kMaxLimit : std::min<size_t>(static_cast<size_t>(wParam), kMaxLimit);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
    case EM_SETREADONLY: {
      DWORD style = StyleOf(w);
      SetWindowLong(w, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      InvalidateRect(w, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case WM_COPY:
      // Password text is never copied, so WM_CUT on a password deletes the selection and leaves
      // the clipboard as it was.
      if (SelEnd(*s) > SelStart(*s) && !(StyleOf(w) & ES_PASSWORD)) {
        Clipboard() = s->text.substr(SelStart(*s), SelEnd(*s) - SelStart(*s));
      }
      return 0;
    case WM_CUT:
      if (readOnly) return 0;
      SendMessage(w, WM_COPY, 0, 0);
      DeleteSelection(w, *s);
      return 0;
    case WM_CLEAR:
      if (!readOnly) DeleteSelection(w, *s);
      return 0;
    case WM_PASTE:
      if (!readOnly) {
        std::string clip = Clipboard();
        // Keeps the first line only: "ab\r\ncd" pastes "ab".
        clip.erase(std::find_if(clip.begin(), clip.end(), [](char c) { return c == '\r' || c == '\n'; }), clip.end());
        Insert(w, *s, clip);
      }
      return 0;
    case WM_SIZE: KeepCaretVisible(w, *s); return 0;
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace platform::controls

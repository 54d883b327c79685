// Single-line edits: the byte limit and double-byte characters, editing keys, the selection,
// notifications, subclassing.
#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

// MakeEdit builds a new parent and edit each time. The parent's window procedure records the
// notification code of every WM_COMMAND in codes_, so a test compares what it typed with the text
// and with the codes counted since the last clear.
class Edits : public DesktopTest {
 protected:
  HWND MakeEdit(DWORD style = 0) {
    parent_ = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr,
                   [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_COMMAND) codes_.push_back(HIWORD(wp));
                     return Default(h, m, wp, lp);
                   });
    HWND e = MakeControl(WC_EDIT, "", WS_BORDER | style, RECT{10, 10, 210, 30}, parent_, 300);
    SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetFocus(e);
    // Creation and SetFocus can send codes of their own, such as EN_SETFOCUS. Clearing last makes
    // Count start at zero for the test's own actions.
    codes_.clear();
    return e;
  }
  int Count(WORD code) const { return static_cast<int>(std::count(codes_.begin(), codes_.end(), code)); }
  void TearDown() override {
    // An edit keeps using the handle from WM_SETFONT without owning it, so the font is deleted
    // only after the base class has torn down.
    DesktopTest::TearDown();
    DeleteObject(font_);
  }
  HFONT font_ = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, "ＭＳ ゴシック");
  HWND parent_ = nullptr;
  std::vector<WORD> codes_;
};

TEST_F(Edits, TheByteLimitRefusesWhatDoesNotFitAndNeverSplitsACharacter) {
  struct Case {
    std::string before;
    std::string typed;
    std::string after;
    bool full;  // EN_MAXTEXT was sent
  };
  // The limit below is 32 bytes. After 31 bytes a two-byte character would need 33, so nothing of
  // it goes in. After 30 the first one fits exactly and the second is refused.
  const std::string a31(31, 'a');
  const std::string a30(30, 'a');
  const Case cases[] = {
      {a31, "b", a31 + "b", false},   {a31, "bc", a31 + "b", true},  // the 33rd byte is refused
      {a31, "部", a31, true},                                        // one byte free: no half of a character
      {a30, "部", a30 + "部", false}, {a30, "部隊", a30 + "部", true},
  };
  for (const Case& c : cases) {
    HWND e = MakeEdit();
    SendMessage(e, EM_LIMITTEXT, 32, 0);
    SetWindowText(e, c.before.c_str());
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    // 100 lies beyond the 30 or 31 bytes of text, so this relies on the edit clamping the position
    // to the text's end.
    SendMessage(e, EM_SETSEL, 100, 100);  // the caret to the end
    // Setting the text may notify as well; only codes caused by the typing may count.
    codes_.clear();
    platform::TypeText(c.typed.c_str());
    EXPECT_EQ(platform::ReadWindowText(e), c.after) << c.before << " + " << c.typed;
    EXPECT_EQ(Count(EN_MAXTEXT) > 0, c.full) << c.typed;
    // The edit is a child and goes with its parent, so the next case starts from a new pair.
    DestroyWindow(parent_);
  }
  // Pasted text is cut at the last whole character as well.
  HWND e = MakeEdit();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("ab部隊"));
  // "ab部" takes 4 of the 5 bytes. 隊 would make 6, so the fifth byte stays unused.
  EXPECT_EQ(platform::ReadWindowText(e), "ab部");
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(Edits, EditingKeysWorkOnWholeCharacters) {
  HWND e = MakeEdit();
  platform::TypeText("a部b");
  EXPECT_EQ(platform::ReadWindowText(e), "a部b");
  // The caret moves from byte 4 to byte 3, between 部 and b, so the backspace has to remove two
  // bytes.
  platform::PressKeys({VK_LEFT});
  platform::TypeText("\b");  // the double-byte character goes whole
  EXPECT_EQ(platform::ReadWindowText(e), "ab");
  platform::PressKeys({VK_HOME});
  platform::PressKeys({VK_DELETE});
  EXPECT_EQ(platform::ReadWindowText(e), "b");
  platform::TypeText("隊x");
  platform::PressKeys({VK_HOME});
  platform::PressKeys({VK_SHIFT, VK_RIGHT});  // selects the whole first character
  DWORD start = 0, end = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // Selection offsets count bytes, not characters: one double-byte character spans 0 to 2.
  EXPECT_EQ(end, 2u);
  platform::TypeText("Z");  // replaces the selection
  EXPECT_EQ(platform::ReadWindowText(e), "Zxb");
  // An end of -1 selects through to the end of the text, so the cut empties the edit and puts
  // "Zxb" on the clipboard.
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(platform::ReadWindowText(e), "");
  SendMessage(e, WM_PASTE, 0, 0);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(platform::ReadWindowText(e), "ZxbZxb");
  SendMessage(e, EM_SETSEL, 1, 3);
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, 3u);
}

TEST_F(Edits, ChangesNotifyTheParentAndReadOnlyRefusesTyping) {
  HWND e = MakeEdit();
  platform::TypeText("ab");
  EXPECT_EQ(Count(EN_CHANGE), 2);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  platform::TypeText("c");
  EXPECT_EQ(platform::ReadWindowText(e), "ab");
  SetFocus(parent_);
  EXPECT_EQ(Count(EN_KILLFOCUS), 1);
  // This replaces parent_ and clears codes_, so the counts above must be checked before it.
  HWND number = MakeEdit(ES_NUMBER);
  platform::TypeText("1a2");
  EXPECT_EQ(platform::ReadWindowText(number), "12");
}

// A subclass that asks for every character and drops the letter x.
WNDPROC g_editProc = nullptr;
LRESULT NoX(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_GETDLGCODE) return DLGC_WANTCHARS;
  if (m == WM_CHAR && wp == 'x') return 0;
  // Whatever NoX does not answer must reach the edit's former procedure, or the edit would neither
  // store text nor paint. A plain function has no room for state, hence the global.
  return CallWindowProc(g_editProc, w, m, wp, lp);
}

TEST_F(Edits, ASubclassSeesTheCharactersFirst) {
  HWND e = MakeEdit();
  g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoX)));
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
  platform::TypeText("axbx");
  EXPECT_EQ(platform::ReadWindowText(e), "ab");
  SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
  // With the old procedure back, the edit's own answer has two more flags than the subclass gave.
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(Edits, AClickPlacesTheCaretBetweenCharacters) {
  HWND e = MakeEdit();
  SetWindowText(e, "部隊名");  // the built-in face: 12 pixels a character
  // x is 21, in the right half of the second character, so the caret goes behind it: two
  // characters, byte offset 4.
  platform::Click(e, 2 + 12 + 7, 5);
  // The text has only 6 bytes, so 9 cannot pass for an answer if EM_GETSEL writes nothing.
  DWORD start = 9, end = 9;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 4u);
}

}  // namespace

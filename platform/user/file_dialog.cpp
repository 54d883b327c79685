// The open and save file dialogs: a modal dialog of the layer with the folder shown, its
// subfolders, its files matching the filter, the name and the filter; the existence checks and the
// overwrite question of the flags.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "user/dialog_internal.h"
#include "win/commdlg.h"
#include "win/controls.h"
#include "win/kernel.h"
#include "win/text.h"

namespace platform {
namespace {

// Runs the open and save dialogs as one modal dialog whose state is a FileDialog on the stack of
// RunFileDialog. That function checks the request, builds the state and the template and starts
// the dialog; FileDialogProc then turns list, combo and button messages into Refill, EnterFolder
// or Accept. Folder and filter live in the state and must be changed before Refill, which rebuilds
// the lists from them. Accept writes the caller's OPENFILENAME, and a thread-local error code
// decides the final result together with the button pressed. Names are handled as Shift-JIS bytes,
// so separators are searched for with double-byte characters in mind.
constexpr WORD kFolderText = 1088;
constexpr WORD kFolders = 1121;
constexpr WORD kFiles = 1120;
constexpr WORD kName = 1152;
constexpr WORD kTypes = 1136;

// Per thread, so dialogs on two threads keep their own result. RunFileDialog clears it first,
// which is why a plain cancel reads as 0.
thread_local DWORD t_lastError = 0;

struct Filter {
  std::string description;
  std::vector<std::string> patterns;  // lower case
};

// State of one running dialog, reached through DWLP_USER. It borrows the caller's OPENFILENAME but
// owns its filters, so Accept can replace patterns without touching the caller's strings.
struct FileDialog {
  OPENFILENAME* info;
  bool save;
  std::vector<Filter> filters;
  // Counts from 0 and must stay below filters.size(); nFilterIndex counts from 1.
  size_t filter = 0;
  std::string folder;  // game path, without a trailing '\'
};

// Steps over double-byte characters, whose second byte may look like an ASCII letter: in 0x83 0x41
// the 0x41 is half of a katakana, and lowering it would give another character.
std::string Lower(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (IsSjisLeadByte(c) && i + 1 < s.size()) {
      ++i;
    } else {
      s[i] = static_cast<char>(std::tolower(c));
    }
  }
  return s;
}

// Walks pairs of strings, description then patterns, up to an empty description.
// "Text\0*.TXT;*.log\0\0" gives one filter with *.txt and *.log. A null or empty list gives the
// catch-all entry, so the result is never empty and index 0 is valid.
std::vector<Filter> ReadFilters(LPCSTR text) {
  std::vector<Filter> out;
  while (text && *text) {
    Filter f;
    f.description = text;
    text += std::strlen(text) + 1;
    std::string patterns = text;
    // An empty string here is already the end of the list; one more step would read beyond it.
    if (*text) text += std::strlen(text) + 1;
    size_t start = 0;
    // The <= lets the last piece end the loop: for "a;b" start goes 0, 2, 4, and 4 is past the
    // size of 3.
    while (start <= patterns.size()) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      std::string p = patterns.substr(start, end - start);
      // For a piece of spaces alone the search gives npos, which erases all of it, and the empty
      // piece is skipped.
      p.erase(0, p.find_first_not_of(' '));
      if (!p.empty()) f.patterns.push_back(Lower(p));
      start = end + 1;
    }
    if (f.patterns.empty()) f.patterns.push_back("*");
    out.push_back(std::move(f));
  }
  if (out.empty()) out.push_back(Filter{"すべてのファイル (*.*)", {"*"}});
  return out;
}

// A name against a pattern of * and ?; "*.*" takes names without a dot as well. ? is one
// character, a double-byte one too.
bool Matches(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  auto charLen = [](const std::string& s, size_t i) {
    return IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? size_t{2} : size_t{1};
  };
  std::function<bool(size_t, size_t)> match = [&](size_t n, size_t p) -> bool {
    if (p == pattern.size()) return n == name.size();
    if (pattern[p] == '*') {
      // Tries every length for the star, from nothing to the whole rest, at character boundaries.
      // For "ab.txt" and "*.txt", k = 0 and 1 fail and k = 2 matches.
      for (size_t k = n;; k += charLen(name, k)) {
        if (match(k, p + 1)) return true;
        if (k >= name.size()) return false;
      }
    }
    if (n == name.size()) return false;
    size_t nl = charLen(name, n), pl = charLen(pattern, p);
    if (pattern[p] == '?') return match(n + nl, p + 1);
    // Compares bytes, so both sides must be in lower case already: Refill lowers the name,
    // ReadFilters and Accept the pattern.
    if (nl != pl || name.compare(n, nl, pattern, p, pl) != 0) return false;
    return match(n + nl, p + pl);
  };
  return match(0, 0);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  // A final 0x5C after a lead byte is taken as the second half of a character such as 0x95 0x5C,
  // not as a separator, so one is still added.
  bool trail = folder.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(folder[folder.size() - 2]));
  if ((last == '\\' && !trail) || last == '/') return folder + name;
  return folder + "\\" + name;
}

// The byte where the last component of a game path starts.
size_t NameStart(const std::string& path) {
  // Scans from the front, because a backslash byte can be told from a trail byte only when the
  // characters before it are known. "data\save\a.dat" gives 10, a path without a separator 0.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (IsSjisLeadByte(c) && i + 1 < path.size()) {
      ++i;
    } else if (c == '\\' || c == '/') {
      start = i + 1;
    }
  }
  return start;
}

// Cuts the last component with its separator: "C:\game\save" becomes "C:\game". For "\save" the
// cut leaves nothing, so the root separator is kept.
std::string Parent(const std::string& path) {
  size_t start = NameStart(path);
  if (start == 0) return "..";
  std::string parent = path.substr(0, start - 1);
  return parent.empty() ? path.substr(0, 1) : parent;
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && (path[0] == '\\' || path[0] == '/' || (path.size() > 1 && path[1] == ':'));
}

// Stops at one character, so "data\" becomes "data" while the root "\" stays.
std::string Trimmed(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') &&
         !(folder.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(folder[folder.size() - 2])))) {
    folder.pop_back();
  }
  return folder;
}

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributes(path.c_str());
  // The failure value has every bit set, the directory bit too, so it must be ruled out first or a
  // missing path would pass as a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The entries of a folder, by name regardless of case; names without a Shift-JIS form are left out.
void ListFolder(const std::string& folder, std::vector<std::string>& folders, std::vector<std::string>& files) {
  // Cleared first, so a folder that cannot be converted or opened gives empty lists.
  folders.clear();
  files.clear();
  std::string native;
  if (!NativePath(folder.empty() ? "." : folder.c_str(), native)) return;
  std::error_code ec;
  // The error_code forms keep an unreadable folder from throwing; an error ends the loop with the
  // entries gathered so far.
  for (auto it = std::filesystem::directory_iterator(native, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string sjis;
    if (!Utf8ToSjis(it->path().filename().string(), sjis) || sjis.empty() || sjis[0] == '.') continue;
    // Kept apart from ec, so an entry whose type cannot be read lands among the files and does not
    // end the loop.
    std::error_code kind;
    (it->is_directory(kind) ? folders : files).push_back(sjis);
  }
  auto byName = [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
}

void Refill(HWND d, FileDialog& fd) {
  SetDlgItemText(d, kFolderText, fd.folder.c_str());
  std::vector<std::string> folders, files;
  ListFolder(fd.folder, folders, files);
  HWND folderList = GetDlgItem(d, kFolders), fileList = GetDlgItem(d, kFiles);
  // Redraw is off while the rows change, so the list is not painted once per row.
  SendMessage(folderList, WM_SETREDRAW, FALSE, 0);
  SendMessage(folderList, LB_RESETCONTENT, 0, 0);
  // The list box has no LBS_SORT style, so ".." stays first and the rest keep ListFolder's order.
  SendMessage(folderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
  for (const std::string& f : folders) SendMessage(folderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
  SendMessage(folderList, WM_SETREDRAW, TRUE, 0);
  SendMessage(fileList, WM_SETREDRAW, FALSE, 0);
  SendMessage(fileList, LB_RESETCONTENT, 0, 0);
  const Filter& filter = fd.filters[fd.filter];
  for (const std::string& f : files) {
    std::string lower = Lower(f);
    if (std::any_of(filter.patterns.begin(), filter.patterns.end(),
                    [&](const std::string& p) { return Matches(lower, p); })) {
      SendMessage(fileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    }
  }
  SendMessage(fileList, WM_SETREDRAW, TRUE, 0);
}

void EnterFolder(HWND d, FileDialog& fd, const std::string& name) {
  std::string next;
  if (name == "..") {
    // ".." is resolved by cutting the text of the path; "." and an empty folder have nothing to
    // cut.
    next = fd.folder.empty() || fd.folder == "." ? ".." : Parent(fd.folder);
  } else {
    next = IsAbsolute(name) ? name : Join(fd.folder, name);
  }
  // A trailing separator must not stay: Parent would then cut just that, and "data\" would lead to
  // "data".
  fd.folder = Trimmed(next);
  SetDlgItemText(d, kName, "");
  Refill(d, fd);
}

std::string Message(const char* format, const std::string& path) {
  // Room for the format, the path and the null. The format must hold one %s and no other
  // conversion.
  std::vector<char> text(path.size() + std::strlen(format) + 1);
  std::snprintf(text.data(), text.size(), format, path.c_str());
  return text.data();
}

// The choice: the name typed (or a folder to enter, or a pattern to filter with), checked as the
// flags ask; true when the dialog may end.
bool Accept(HWND d, FileDialog& fd) {
  char typed[1024];
  GetDlgItemText(d, kName, typed, sizeof typed);
  std::string name = typed;
  name.erase(0, name.find_first_not_of(' '));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return false;
  // A plain byte search will do: second bytes of double-byte characters start at 0x40, above both
  // * and ?.
  if (name.find_first_of("*?") != std::string::npos) {
    fd.filters[fd.filter].patterns = {Lower(name)};
    Refill(d, fd);
    return false;
  }
  std::string path = IsAbsolute(name) ? name : Join(fd.folder, name);
  // Tested before the default extension is added, so typing "save" enters a folder of that name.
  // EnterFolder gets the name as typed, as it does the joining itself.
  if (IsFolder(path)) {
    EnterFolder(d, fd, name);
    return false;
  }
  OPENFILENAME& info = *fd.info;
  std::string file = path.substr(NameStart(path));
  // Only the last component is searched for a dot, so with "dat" the path "v1.2\slot" still
  // becomes "v1.2\slot.dat".
  if (info.lpstrDefExt && *info.lpstrDefExt && file.find('.') == std::string::npos) {
    path += ".";
    path += info.lpstrDefExt;
  }
  std::string folder = NameStart(path) > 0 ? Trimmed(path.substr(0, NameStart(path))) : std::string(".");
  const char* caption = info.lpstrTitle ? info.lpstrTitle : (fd.save ? "名前を付けて保存" : "ファイルを開く");
  // A failed check leaves the dialog open with the name in its box, to be corrected.
  if ((info.Flags & OFN_PATHMUSTEXIST) && !IsFolder(folder)) {
    MessageBox(d, Message("%s\nパスが見つかりません。\nパス名が正しいかどうか確認してください。", path).c_str(),
               caption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!fd.save && (info.Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
    MessageBox(d, Message("%s\nファイルが見つかりません。\nファイル名が正しいかどうか確認してください。", path).c_str(),
               caption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (fd.save && (info.Flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
      MessageBox(d, Message("%s は既に存在します。\n上書きしますか?", path).c_str(), caption,
                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return false;
  }
  // The + 1 is for the null. A path that does not fit still ends the dialog, and RunFileDialog
  // turns the error into FALSE.
  if (path.size() + 1 > info.nMaxFile) {
    t_lastError = FNERR_BUFFERTOOSMALL;
    if (info.lpstrFile && info.nMaxFile >= 2) {
      // The size needed goes into the first two bytes of the buffer, capped at 0xFFFF: a path of
      // 300 bytes gives 301.
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(info.lpstrFile, &need, sizeof need);
    }
    return true;
  }
  std::memcpy(info.lpstrFile, path.c_str(), path.size() + 1);
  size_t offset = NameStart(path);
  // Offsets count bytes in lpstrFile: "C:\save\a.dat" gives 8 for the name and 10 for the
  // extension.
  info.nFileOffset = static_cast<WORD>(offset);
  size_t dot = path.rfind('.');
  // A name without a dot, or with one only at its start such as ".cfg", gets the offset of the
  // final null.
  info.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > offset ? dot + 1 : path.size());
  if (info.lpstrFileTitle && info.nMaxFileTitle > 0) {
    std::string title = path.substr(offset);
    // One byte is kept for the null; the test above keeps the subtraction from wrapping below
    // zero.
    size_t n = SjisPrefixLength(title, info.nMaxFileTitle - 1);
    std::memcpy(info.lpstrFileTitle, title.data(), n);
    info.lpstrFileTitle[n] = '\0';
  }
  info.nFilterIndex = static_cast<DWORD>(fd.filter + 1);
  return true;
}

INT_PTR FileDialogProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* fd = reinterpret_cast<FileDialog*>(GetWindowLongPtr(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      // Points into the stack frame of RunFileDialog, so it is valid while the modal call runs.
      fd = reinterpret_cast<FileDialog*>(lParam);
      SetWindowLongPtr(d, DWLP_USER, lParam);
      HWND types = GetDlgItem(d, kTypes);
      for (const Filter& f : fd->filters)
        SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
      SendMessage(types, CB_SETCURSEL, fd->filter, 0);
      // Leaves room for the null. The max avoids a limit of 0, which an edit control takes as its
      // default maximum.
      SendDlgItemMessage(d, kName, EM_LIMITTEXT, std::max<DWORD>(fd->info->nMaxFile, 2) - 1, 0);
      std::string initial = fd->info->lpstrFile ? fd->info->lpstrFile : "";
      // The folder in the caller's name counts only when no initial folder was given: "data\a.dat"
      // then shows the folder data and the name a.dat.
      if (NameStart(initial) > 0 && !fd->info->lpstrInitialDir)
        fd->folder = Trimmed(initial.substr(0, NameStart(initial)));
      SetDlgItemText(d, kName, initial.substr(NameStart(initial)).c_str());
      Refill(d, *fd);
      SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, kName)), TRUE);  // the name has the focus
      // FALSE keeps the focus set above; TRUE would let the dialog manager choose.
      return FALSE;
    }
    case WM_COMMAND: {
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDOK) {
        if (Accept(d, *fd)) EndDialog(d, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(d, IDCANCEL);
      } else if (id == kFiles && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        HWND list = GetDlgItem(d, kFiles);
        int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        if (i >= 0) {
          std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
          SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
          // The name box is filled first because Accept reads the choice from there, typed or
          // clicked.
          SetDlgItemText(d, kName, text.c_str());
          if (code == LBN_DBLCLK && Accept(d, *fd)) EndDialog(d, IDOK);
        }
      } else if (id == kFolders && code == LBN_DBLCLK) {
        HWND list = GetDlgItem(d, kFolders);
        int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        if (i >= 0) {
          std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
          SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
          // c_str() drops the extra null at the end of the buffer; with it the name would not
          // compare equal to "..".
          EnterFolder(d, *fd, text.c_str());
        }
      } else if (id == kTypes && code == CBN_SELCHANGE) {
        int i = static_cast<int>(SendDlgItemMessage(d, kTypes, CB_GETCURSEL, 0, 0));
        if (i >= 0 && static_cast<size_t>(i) < fd->filters.size()) {
          fd->filter = static_cast<size_t>(i);
          Refill(d, *fd);
        }
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

DialogTemplateInfo FileDialogTemplate(bool save, LPCSTR title) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kChild | WS_TABSTOP;
  DialogTemplateInfo t{};
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.caption = title ? title : (save ? "名前を付けて保存" : "ファイルを開く");
  t.pointSize = 9;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.cx = 280;
  t.cy = 168;
  auto add = [&](const char* cls, const char* text, WORD id, short x, short y, short cx, short cy, DWORD style,
                 DWORD ex = 0) {
    t.controls.push_back(DialogControlInfo{cls, text, id, x, y, cx, cy, style, ex});
  };
  // Each label stands right before its control, since an Alt mnemonic on a static text goes to the
  // next control; the order is also the tab order.
  add("STATIC", "ファイルの場所:", 0xFFFF, 7, 7, 50, 10, kChild);
  add("STATIC", "", kFolderText, 60, 7, 213, 10, kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  add("STATIC", "フォルダ(&D):", 0xFFFF, 7, 21, 100, 10, kChild);
  add("LISTBOX", "", kFolders, 7, 32, 100, 92, kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
  add("STATIC", "ファイル(&F):", 0xFFFF, 114, 21, 100, 10, kChild);
  add("LISTBOX", "", kFiles, 114, 32, 159, 92, kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
  add("STATIC", "ファイル名(&N):", 0xFFFF, 7, 132, 60, 10, kChild);
  add("EDIT", "", kName, 70, 130, 145, 13, kTab | WS_BORDER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  add("STATIC", "ファイルの種類(&T):", 0xFFFF, 7, 150, 60, 10, kChild);
  add("COMBOBOX", "", kTypes, 70, 148, 145, 60, kTab | CBS_DROPDOWNLIST | WS_VSCROLL);
  add("BUTTON", save ? "保存(&S)" : "開く(&O)", IDOK, 223, 129, 50, 14, kTab | BS_DEFPUSHBUTTON);
  add("BUTTON", "キャンセル", IDCANCEL, 223, 147, 50, 14, kTab | BS_PUSHBUTTON);
  return t;
}

BOOL RunFileDialog(LPOPENFILENAME info, bool save) {
  t_lastError = 0;
  if (!info || info->lStructSize != sizeof(OPENFILENAME) || !info->lpstrFile || info->nMaxFile == 0) {
    t_lastError = info && info->lStructSize != sizeof(OPENFILENAME) ? CDERR_STRUCTSIZE : CDERR_INITIALIZATION;
    return FALSE;
  }
  if (NobodyToAnswer()) {
    std::fprintf(stderr, "file dialog cancelled: nothing scripted to answer it on the headless desktop\n");
    return FALSE;
  }
  FileDialog fd{info, save, ReadFilters(info->lpstrFilter), 0, {}};
  // 0 or an index past the end falls back to the first filter; 2 of 3 gives index 1.
  fd.filter = info->nFilterIndex >= 1 && info->nFilterIndex <= fd.filters.size() ? info->nFilterIndex - 1 : 0;
  fd.folder = info->lpstrInitialDir && *info->lpstrInitialDir ? Trimmed(info->lpstrInitialDir) : std::string(".");
  INT_PTR r = RunModalDialog(nullptr, FileDialogTemplate(save, info->lpstrTitle), info->hwndOwner, FileDialogProc,
                             reinterpret_cast<LPARAM>(&fd), false, nullptr);
  // Accept also ends with IDOK when the buffer is too small, so the error is tested as well.
  return r == IDOK && t_lastError == 0;
}

}  // namespace
}  // namespace platform

BOOL GetOpenFileName(LPOPENFILENAME info) { return platform::RunFileDialog(info, false); }
BOOL GetSaveFileName(LPOPENFILENAME info) { return platform::RunFileDialog(info, true); }
DWORD CommDlgExtendedError() { return platform::t_lastError; }

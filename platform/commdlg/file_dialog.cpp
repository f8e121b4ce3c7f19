// GetOpenFileName: the file name field over the files of the directory
// shown, the directory path with its subdirectories, the filter list and
// the drives; OK checks the name against the flags and hands back the
// full DOS path. The process's current directory is left as it is.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "commdlg/common.h"
#include "commdlg/file_lists.h"
#include "commdlg/file_paths.h"
#include "commdlg/template_writer.h"
#include "kernel/dos_path.h"

namespace zt::cdlg {

namespace {

// Result of the dialog when the caller's buffer cannot take the path.
constexpr int kBufferTooSmall = 100;

// Lives in GetOpenFileName's stack frame while the dialog runs. The files list is built from dir
// and pattern, so both must be set before FillFiles.
struct FileState {
  OPENFILENAME* ofn = nullptr;
  CallerParts parts;
  std::vector<FilterPair> filters;  // the custom filter first when there is one
  bool hasCustom = false;
  std::string dir;      // the directory shown, "C:\..."
  std::string pattern;  // the patterns the files list uses now
  // Counts the root, so "C:\A\B" gives 3. A list index below it is a folder of the path, any other
  // a subdirectory.
  int dirDepth = 0;     // entries of the directory list up to the shown one
  std::string title;
};

// Item order is tab order, and a label's mnemonic moves the focus to the next control that can
// take it, so a label has to stay in front of its field.
void WriteTemplate(TemplateWriter& t, DWORD flags) {
  t.Item(Cls::Static, "File &Name:", -1, SS_LEFT, 6, 6, 76, 9);
  t.Item(Cls::Edit, "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12);
  t.Item(Cls::ListBox, "", lst1,
         LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 32, 90, 68);
  t.Item(Cls::Static, "&Directories:", -1, SS_LEFT, 110, 6, 92, 9);
  t.Item(Cls::Static, "", stc1, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 110, 18, 92, 9);
  // No LBS_SORT here, unlike the files list: OpenDirectoryEntry takes its meaning from the index,
  // so entries must keep the order they were added in. LBS_HASSTRINGS makes the owner-drawn list
  // hold the texts that LB_GETTEXT fetches.
  t.Item(Cls::ListBox, "", lst2,
         LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
             WS_GROUP,
         110, 32, 92, 68);
  t.Item(Cls::Static, "List Files of &Type:", -1, SS_LEFT, 6, 104, 90, 9);
  t.Item(Cls::ComboBox, "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         6, 114, 90, 60);
  t.Item(Cls::Static, "Dri&ves:", -1, SS_LEFT, 110, 104, 92, 9);
  t.Item(Cls::ComboBox, "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
         110, 114, 92, 68);
  t.Item(Cls::Button, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14);
  t.Item(Cls::Button, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 24, 50, 14);
  if (flags & OFN_SHOWHELP)
    t.Item(Cls::Button, "&Help", psh15, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 46, 50, 14);
  if (!(flags & OFN_HIDEREADONLY))
    t.Item(Cls::Button, "&Read Only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 208, 68, 50,
           12);
}

void Lowered(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The directory list: the path from the root down to the shown directory
// (open folders), then its subdirectories (closed folders). Item data is
// the indent level; children carry 0x100 besides.
void FillDirectories(HWND dialog, FileState& s) {
  HWND list = GetDlgItem(dialog, lst2);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  // The first three characters are the root, so dir must be at least "C:\". For "C:\A\B" the path
  // becomes "c:\", "A", "B" at levels 0, 1, 2; dirDepth is 3, index 2 is selected, and a
  // subdirectory gets item data 0x103.
  std::string root = s.dir.substr(0, 3);
  Lowered(root);
  std::vector<std::string> path{root};
  std::string rest = s.dir.size() > 3 ? s.dir.substr(3) : "";
  size_t at = 0;
  while (at < rest.size()) {
    size_t cut = rest.find('\\', at);
    if (cut == std::string::npos) cut = rest.size();
    path.push_back(rest.substr(at, cut - at));
    at = cut + 1;
  }
  int level = 0;
  for (const std::string& part : path) {
    LRESULT i = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(part.c_str()));
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), level++);
  }
  s.dirDepth = level;
  for (const std::string& child : Subdirectories(s.dir)) {
    LRESULT i = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(child.c_str()));
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0x100 | level);
  }
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(level - 1), 0);
  std::string shown = s.dir;
  Lowered(shown);
  SetDlgItemText(dialog, stc1, shown.c_str());
}

// A pattern such as "*.txt;*.doc" is split and each part searched on its own; a file that matches
// several parts is listed once.
void FillFiles(HWND dialog, const FileState& s) {
  HWND list = GetDlgItem(dialog, lst1);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : MatchingFiles(s.dir, SplitPatterns(s.pattern)))
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void SelectDrive(HWND dialog, const FileState& s) {
  HWND combo = GetDlgItem(dialog, cmb2);
  // Item data is the drive number with A: as 0, so a path on C: looks for 2. Selecting from code
  // sends no CBN_SELCHANGE, so DriveChosen is not entered again.
  int drive = std::toupper(static_cast<unsigned char>(s.dir[0])) - 'A';
  LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i)
    if (SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == drive)
      SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Brings both lists, the path text and the drive into step. dir is stored first because the calls
// after it read it from the state.
void ShowDirectory(HWND dialog, FileState& s, const std::string& dir) {
  s.dir = dir;
  FillDirectories(dialog, s);
  FillFiles(dialog, s);
  SelectDrive(dialog, s);
}

void ShowPatternInField(HWND dialog, const FileState& s) {
  SetDlgItemText(dialog, edt1, s.pattern.c_str());
  // Start 0 in the low word and end -1 in the high word select the whole text, so typing replaces
  // it.
  SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

std::string CurrentDirOf(int drive) {
  return DriveCurrentDir(drive);
}

// The dialog stays open, with the focus in the name field and its text selected for correction.
void Message(HWND dialog, const FileState& s, const std::string& text) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(dialog, text.c_str(), s.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
  HWND edit = GetDlgItem(dialog, edt1);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// The path with its existing names spelled as on the disk.
std::string Spelled(const std::string& full) {
  kernel::DosPath dos;
  kernel::HostLocation host;
  if (kernel::LocateDosText(full, dos, host) != 0) return full;
  return kernel::SpelledDosPath(dos, host);
}

void HandBack(HWND dialog, FileState& s, const std::string& full) {
  OPENFILENAME& ofn = *s.ofn;
  // The NUL counts too: a path of 13 characters does not fit when nMaxFile is 13. The second test
  // keeps the offsets below within a WORD.
  if (full.size() + 1 > ofn.nMaxFile || full.size() > 0xFFFF) {
    // The caller learns the size it needs from the first two bytes.
    if (ofn.nMaxFile >= 2) {
      WORD needed = static_cast<WORD>(std::min<size_t>(full.size() + 1, 0xFFFF));
      std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
    }
    EndDialog(dialog, kBufferTooSmall);
    return;
  }
  std::memcpy(ofn.lpstrFile, full.c_str(), full.size() + 1);
  std::string name;
  SplitDos(full, &name);
  // For "C:\DOCS\A.TXT" nFileOffset is 8 and nFileExtension 10, just after the dot. "C:\DOCS\A"
  // gives 9, the index of the NUL, and a name that ends in a dot gives 0.
  ofn.nFileOffset = static_cast<WORD>(full.size() - name.size());
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) ofn.nFileExtension = static_cast<WORD>(full.size());
  else if (dot + 1 == name.size()) ofn.nFileExtension = 0;
  else ofn.nFileExtension = static_cast<WORD>(ofn.nFileOffset + dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    lstrcpyn(ofn.lpstrFileTitle, name.c_str(), static_cast<int>(ofn.nMaxFileTitle));
  }
  LRESULT f = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
  // Reverses the mapping in FillCombos: list index 0 is filter 1 without a custom filter and 0
  // with one. With nothing selected the caller's value stays.
  if (f >= 0) ofn.nFilterIndex = static_cast<DWORD>(f) + (s.hasCustom ? 0 : 1);
  // Cleared first, so that the flag the caller set for the initial state does not survive an
  // unchecked box.
  ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
  if (!(ofn.Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(dialog, chx1))
    ofn.Flags |= OFN_READONLY;
  EndDialog(dialog, IDOK);
}

// What OK does with the text of the file name field.
void Accept(HWND dialog, FileState& s) {
  // A pattern relists, a directory is opened, and only what remains is taken as a file name that
  // can end the dialog through HandBack. A refusal goes through Message and leaves directory and
  // pattern as they were.
  std::string typed = ItemText(dialog, edt1);
  std::string full;
  if (typed.find_first_not_of(' ') == std::string::npos) return;
  if (!ResolveTyped(s.dir, typed, CurrentDirOf, full))
    return Message(dialog, s, typed + "\nThe above file name is invalid.");
  std::string name;
  std::string dir = SplitDos(full, &name);
  // With "C:\DOCS" shown, "*.txt" resolves to "C:\DOCS\*.txt" and splits into that directory and
  // the new pattern. A wildcard in the directory part is refused.
  if (HasWildcards(full)) {
    // A pattern: list with it, in its directory when that exists.
    if (HasWildcards(dir) || !IsDirectory(dir))
      return Message(dialog, s,
                     dir + "\nPath not found.\nPlease verify the correct path was given.");
    s.pattern = name;
    ShowDirectory(dialog, s, dir);
    return ShowPatternInField(dialog, s);
  }
  if (name.empty() || IsDirectory(full)) {
    ShowDirectory(dialog, s, full);
    return ShowPatternInField(dialog, s);
  }
  OPENFILENAME& ofn = *s.ofn;
  // An existing file without a dot is kept as typed. Otherwise at most three characters are added:
  // "REPORT" with "text" becomes "REPORT.tex".
  if (ofn.lpstrDefExt && *ofn.lpstrDefExt && name.find('.') == std::string::npos && !IsFile(full))
    full += std::string(".") + std::string(ofn.lpstrDefExt).substr(0, 3);
  // Either flag demands that the directory exists; with neither, a path in a missing directory is
  // accepted.
  if (!IsDirectory(dir)) {
    if (ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))
      return Message(dialog, s,
                     dir + "\nPath not found.\nPlease verify the correct path was given.");
  } else if ((ofn.Flags & OFN_FILEMUSTEXIST) && !IsFile(full)) {
    // Split again, because full may have gained the default extension since name was taken.
    SplitDos(full, &name);
    return Message(dialog, s,
                   name + "\nFile not found.\nPlease verify the correct filename was given.");
  }
  HandBack(dialog, s, Spelled(full));
}

// A directory list entry chosen: a folder of the path or a child.
void OpenDirectoryEntry(HWND dialog, FileState& s) {
  // For a folder of the path, entries 1 to i are joined to the root again: with "C:\A\B" shown, i
  // = 1 gives "C:\A" and i = 0 the root. Later entries are joined to the shown directory.
  LRESULT i = SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0);
  if (i < 0) return;
  std::string dir = s.dir.substr(0, 3);
  char text[260] = {0};
  if (i < s.dirDepth) {
    for (LRESULT k = 1; k <= i; ++k) {
      SendDlgItemMessage(dialog, lst2, LB_GETTEXT, static_cast<WPARAM>(k),
                         reinterpret_cast<LPARAM>(text));
      dir = JoinDos(dir, text);
    }
  } else {
    SendDlgItemMessage(dialog, lst2, LB_GETTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    dir = JoinDos(s.dir, text);
  }
  ShowDirectory(dialog, s, dir);
  ShowPatternInField(dialog, s);
}

void DriveChosen(HWND dialog, FileState& s) {
  LRESULT i = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
  if (i < 0) return;
  int drive =
      static_cast<int>(SendDlgItemMessage(dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  // Tries the drive's own current directory, then its root, so drive 3 falls back to "D:\".
  std::string dir = DriveCurrentDir(drive);
  if (dir.empty() || !IsDirectory(dir))
    dir = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  if (!IsDirectory(dir)) {
    Message(dialog, s,
            std::string(1, static_cast<char>('a' + drive)) + ":\nThe drive cannot be read.");
    // The combo box already shows the drive that failed; this returns it to the drive of s.dir,
    // which has not changed.
    return SelectDrive(dialog, s);
  }
  ShowDirectory(dialog, s, dir);
}

void FilterChosen(HWND dialog, FileState& s) {
  LRESULT i = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
  if (i < 0 || static_cast<size_t>(i) >= s.filters.size()) return;
  s.pattern = s.filters[static_cast<size_t>(i)].patterns;
  FillFiles(dialog, s);
  ShowPatternInField(dialog, s);
}

void DrawDirectory(const DRAWITEMSTRUCT& d) {
  if (d.itemID == static_cast<UINT>(-1)) return;
  bool selected = (d.itemState & ODS_SELECTED) != 0;
  HDC dc = d.hDC;
  HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &d.rcItem, back);
  DeleteObject(back);
  // Unpacks what FillDirectories stored: 0x103 is a subdirectory at level 3.
  int level = static_cast<int>(d.itemData & 0xFF);
  bool child = (d.itemData & 0x100) != 0;
  int h = d.rcItem.bottom - d.rcItem.top;
  // A level shifts the folder by half the row height plus 2: in a row 16 high, level 2 starts 22
  // pixels from the left edge.
  int x = d.rcItem.left + 2 + level * (h / 2 + 2);
  // A small folder: open (a lighter front) for the path, closed for children.
  int top = d.rcItem.top + h / 4, bottom = d.rcItem.bottom - h / 5, right = x + h;
  HBRUSH body = CreateSolidBrush(child ? RGB(192, 192, 0) : RGB(255, 255, 128));
  RECT tab{x, top - 1, x + h / 2, top + 1};
  RECT folder{x, top + 1, right, bottom};
  FillRect(dc, &tab, body);
  FillRect(dc, &folder, body);
  FrameRect(dc, &folder, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteObject(body);
  char text[260] = {0};
  SendMessage(d.hwndItem, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(text));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT r = d.rcItem;
  r.left = right + 3;
  DrawText(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if ((d.itemState & ODS_FOCUS)) DrawFocusRect(dc, &d.rcItem);
}

void FillCombos(HWND dialog, FileState& s) {
  HWND filters = GetDlgItem(dialog, cmb1);
  for (const FilterPair& f : s.filters)
    SendMessage(filters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
  OPENFILENAME& ofn = *s.ofn;
  // With a custom filter it is entry 0 and the pairs count from 1.
  size_t index = s.hasCustom ? ofn.nFilterIndex : (ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0);
  // An index past the end falls back to the first entry. With two pairs and no custom filter,
  // nFilterIndex 2 selects entry 1, while 3 is out of range and selects entry 0.
  if (index >= s.filters.size()) index = 0;
  if (!s.filters.empty()) {
    SendMessage(filters, CB_SETCURSEL, index, 0);
    s.pattern = s.filters[index].patterns;
  } else {
    s.pattern = "*.*";
  }
  HWND drives = GetDlgItem(dialog, cmb2);
  for (const DriveEntry& d : MappedDrives()) {
    LRESULT i = SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.label.c_str()));
    // The list skips drives that do not exist, so an index says nothing about the drive;
    // SelectDrive and DriveChosen go by this number.
    SendMessage(drives, CB_SETITEMDATA, static_cast<WPARAM>(i), d.drive);
  }
}

// The directory to start in: the initial directory when it is one, else
// the directory of the initial name, else the current directory.
std::string StartDirectory(const OPENFILENAME& ofn, std::string& name) {
  // Also decides the text the name field starts with. When the directories exist, "C:\DOCS\A.TXT"
  // without an initial directory returns "C:\DOCS" and leaves "A.TXT" in name; with the initial
  // directory "C:\WORK" name stays the whole path.
  std::string given = ofn.lpstrFile;
  std::string current = DriveCurrentDir(DosGetCurrentDrive());
  std::string full;
  name = given;
  if (!given.empty() && ResolveTyped(current, given, CurrentDirOf, full)) {
    std::string dir = SplitDos(full, &name);
    if (!IsDirectory(dir)) name = given;
    else if (!ofn.lpstrInitialDir || !*ofn.lpstrInitialDir) return dir;
  }
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir &&
      ResolveTyped(current, ofn.lpstrInitialDir, CurrentDirOf, full) && IsDirectory(full)) {
    std::string dir;
    if (!given.empty() && ResolveTyped(current, given, CurrentDirOf, dir)) {
      std::string own;
      std::string givenDir = SplitDos(dir, &own);
      // A name in another directory than the initial one stays whole.
      name = strcasecmp(givenDir.c_str(), full.c_str()) == 0 ? own : given;
    }
    return full;
  }
  return current.empty() ? "C:\\" : current;
}

void Init(HWND dialog, FileState& s) {
  KeepState(dialog, &s);
  SetWindowText(dialog, s.title.c_str());
  SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, 259, 0);
  // The order matters: FillCombos sets the default pattern and adds the drives, a wildcard in the
  // initial name then replaces the pattern, and after that ShowDirectory can fill the files list
  // and select the drive.
  FillCombos(dialog, s);
  std::string name;
  std::string dir = StartDirectory(*s.ofn, name);
  if (HasWildcards(name)) s.pattern = name, name.clear();
  ShowDirectory(dialog, s, dir);
  if (name.empty()) ShowPatternInField(dialog, s);
  else SetDlgItemText(dialog, edt1, name.c_str());
  if (!(s.ofn->Flags & OFN_HIDEREADONLY))
    CheckDlgButton(dialog, chx1, (s.ofn->Flags & OFN_READONLY) ? 1 : 0);
  CentreOver(dialog, s.ofn->hwndOwner);
}

bool Command(HWND dialog, FileState& s, int id, int code) {
  switch (id) {
    case IDOK:
      // OK with the directory list focused opens the directory chosen there.
      if (GetFocus() == GetDlgItem(dialog, lst2)) OpenDirectoryEntry(dialog, s);
      else Accept(dialog, s);
      return true;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return true;
    case psh15: SendHelp(s.ofn->hwndOwner, dialog, s.ofn); return true;
    case lst1:
      // The clicked name goes into the field first, because Accept reads the field and not the
      // list.
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        LRESULT i = SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0);
        char text[260] = {0};
        if (i >= 0 &&
            SendDlgItemMessage(dialog, lst1, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 260) {
          SendDlgItemMessage(dialog, lst1, LB_GETTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(text));
          SetDlgItemText(dialog, edt1, text);
        }
        if (code == LBN_DBLCLK) Accept(dialog, s);
      }
      return true;
    case lst2:
      if (code == LBN_DBLCLK) OpenDirectoryEntry(dialog, s);
      return true;
    case cmb1:
      if (code == CBN_SELCHANGE) FilterChosen(dialog, s);
      return true;
    case cmb2:
      if (code == CBN_SELCHANGE) DriveChosen(dialog, s);
      return true;
  }
  return false;
}

INT_PTR FileMessage(HWND dialog, FileState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Uses only the dialog and lParam, since an owner-drawn list asks for its item height while it
    // is being created, before WM_INITDIALOG. A font 16 pixels high gives rows of 18; the least is
    // 12.
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      TEXTMETRIC tm{};
      HDC dc = GetDC(dialog);
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0)));
      GetTextMetrics(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(dialog, dc);
      m->itemHeight = static_cast<UINT>(std::max(12, static_cast<int>(tm.tmHeight) + 2));
      return TRUE;
    }
    case WM_DRAWITEM:
      if (wParam == lst2) DrawDirectory(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: return Command(dialog, *s, LOWORD(wParam), HIWORD(lParam));
  }
  return FALSE;
}

// Only the first pair of the custom block is taken. It goes in front because FillCombos and
// HandBack treat entry 0 as the custom filter when hasCustom is set.
std::vector<FilterPair> FiltersOf(const OPENFILENAME& ofn, bool& hasCustom) {
  std::vector<FilterPair> filters;
  hasCustom = false;
  if (ofn.lpstrCustomFilter && ofn.nMaxCustFilter > 0) {
    std::vector<FilterPair> custom = ParseFilters(ofn.lpstrCustomFilter, ofn.nMaxCustFilter);
    if (!custom.empty()) {
      filters.push_back(custom.front());
      hasCustom = true;
    }
  }
  std::vector<FilterPair> given = ParseFilters(ofn.lpstrFilter);
  filters.insert(filters.end(), given.begin(), given.end());
  return filters;
}

}  // namespace

}  // namespace zt::cdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  using namespace zt::cdlg;
  // Cancel also returns FALSE; this function sets no error for it, which tells it from the
  // failures below.
  SetError(0);
  if (!ofn) return SetError(CDERR_INITIALIZATION), FALSE;
  if (ofn->lStructSize != sizeof(OPENFILENAME)) return SetError(CDERR_STRUCTSIZE), FALSE;
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) return SetError(CDERR_INITIALIZATION), FALSE;
  // The initial name must end inside its buffer.
  if (!std::memchr(ofn->lpstrFile, 0, ofn->nMaxFile)) return SetError(FNERR_INVALIDFILENAME), FALSE;
  // Relies on the check above to find the NUL within nMaxFile. Wildcards pass, since Init turns an
  // initial "*.txt" into the pattern.
  for (const char* c = ofn->lpstrFile; *c; ++c)
    if (static_cast<unsigned char>(*c) < 32 || std::strchr("<>|\"", *c))
      return SetError(FNERR_INVALIDFILENAME), FALSE;
  FileState s;
  s.ofn = ofn;
  s.parts = CallerPartsOf(*ofn, OFN_ENABLEHOOK, OFN_ENABLETEMPLATE, OFN_ENABLETEMPLATEHANDLE);
  if (DWORD error = CheckCallerParts(s.parts)) return SetError(error), FALSE;
  s.filters = FiltersOf(*ofn, s.hasCustom);
  s.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : "Open";
  TemplateWriter t(264, 134, s.title);
  WriteTemplate(t, ofn->Flags);
  // The handlers work on s through this pointer, so s must outlive the dialog; RunDialog gives
  // back the value passed to EndDialog, or -1 on failure.
  int result = RunDialog(ofn->hwndOwner, s.parts, t.Data(),
                         DialogProc<FileState, &FileState::ofn, Init, FileMessage>,
                         reinterpret_cast<LPARAM>(&s));
  if (result == -1) return SetError(CDERR_DIALOGFAILURE), FALSE;
  if (result == kBufferTooSmall) return SetError(FNERR_BUFFERTOOSMALL), FALSE;
  return result == IDOK;
}

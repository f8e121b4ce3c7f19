// ChooseFont: the installed families, their styles and the sizes in three
// lists with fields, the effects (strikeout, underline, a colour of the 16
// basic colours), and a sample drawn in the chosen font and colour.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "commdlg/common.h"
#include "commdlg/font_list.h"
#include "commdlg/template_writer.h"
#include "gdi/font_match.h"

namespace zt::cdlg {

namespace {

constexpr int kMinPoints = 1, kMaxPoints = 999;
constexpr const char* kSampleText = "AaBbYyZz";

// Lives in ChooseFont's stack frame while the dialog runs. families is filled before the dialog
// opens and not changed afterwards, so an index in the face list is also an index in families, and
// pointers from FamilyAt stay valid.
struct FontState {
  CHOOSEFONT* cf = nullptr;
  CallerParts parts;
  std::vector<Family> families;
  // The accepted sizes. ChooseFont makes sure that low does not exceed high, which std::clamp in
  // Init requires.
  int low = kMinPoints, high = kMaxPoints;
  HFONT sampleFont = nullptr;
  int weight = FW_NORMAL;  // of the style chosen last, kept across families
  bool italic = false;
};

void WriteTemplate(TemplateWriter& t, DWORD flags) {
  // CBS_SIMPLE keeps the list open below its field, so a value can be typed or picked. There is no
  // CBS_SORT, because the handlers use a list index directly as an index into families or styles.
  DWORD simple = CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
  t.Item(Cls::Static, "&Font:", -1, SS_LEFT, 6, 3, 94, 9);
  t.Item(Cls::ComboBox, "", cmb1, simple, 6, 13, 94, 54);
  t.Item(Cls::Static, "Font St&yle:", -1, SS_LEFT, 108, 3, 64, 9);
  t.Item(Cls::ComboBox, "", cmb2, simple, 108, 13, 64, 54);
  t.Item(Cls::Static, "&Size:", -1, SS_LEFT, 179, 3, 32, 9);
  t.Item(Cls::ComboBox, "", cmb3, simple, 179, 13, 32, 54);
  t.Item(Cls::Button, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 6, 40, 14);
  t.Item(Cls::Button, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 23, 40, 14);
  if (flags & CF_SHOWHELP)
    t.Item(Cls::Button, "&Help", psh15, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 40, 40, 14);
  // These controls exist only with the flag, which is why ChosenColour, CurrentLogFont and Init
  // test it before touching them.
  if (flags & CF_EFFECTS) {
    t.Item(Cls::Button, "Effects", grp1, BS_GROUPBOX | WS_GROUP, 6, 72, 84, 64);
    t.Item(Cls::Button, "Stri&keout", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 82, 60, 10);
    t.Item(Cls::Button, "&Underline", chx2, BS_AUTOCHECKBOX, 10, 94, 60, 10);
    t.Item(Cls::Static, "&Color:", -1, SS_LEFT, 10, 108, 40, 9);
    t.Item(Cls::ComboBox, "", cmb4, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 10, 118,
           74, 100);
  }
  t.Item(Cls::Button, "Sample", -1, BS_GROUPBOX | WS_GROUP, 98, 72, 160, 64);
  // The sample: a button drawn by the dialog, disabled so it takes no
  // focus or clicks, above the group box around it.
  t.Item(Cls::Button, "", stc5, BS_OWNERDRAW | WS_DISABLED, 104, 82, 148, 50);
}

// Null when nothing is selected. The result points into s.families, so Finish and FaceTyped can
// compare it by address.
const Family* FamilyAt(const FontState& s, HWND dialog) {
  LRESULT i = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
  if (i < 0 || static_cast<size_t>(i) >= s.families.size()) return nullptr;
  return &s.families[static_cast<size_t>(i)];
}

int FindFamily(const FontState& s, const std::string& name) {
  for (size_t i = 0; i < s.families.size(); ++i)
    if (strcasecmp(s.families[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

int FindStyle(const Family& f, const std::string& name) {
  for (size_t i = 0; i < f.styles.size(); ++i)
    if (strcasecmp(f.styles[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

// The size field as points; 0 when it holds no number.
int TypedPoints(HWND dialog) {
  std::string text = ItemText(dialog, cmb3);
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // A space may follow the digits: "12 pt" gives 12, while "12pt" and "12.5" give 0. The upper
  // bound only keeps the value small enough for an int; the dialog's own limits are tested in
  // Finish.
  if (text.empty() || (end && *end && *end != ' ') || v <= 0 || v > 10000) return 0;
  return static_cast<int>(v);
}

COLORREF ChosenColour(const FontState& s, HWND dialog) {
  if (!(s.cf->Flags & CF_EFFECTS)) return s.cf->rgbColors;
  LRESULT i = SendDlgItemMessage(dialog, cmb4, CB_GETCURSEL, 0, 0);
  if (i < 0) return s.cf->rgbColors;
  return static_cast<COLORREF>(
      SendDlgItemMessage(dialog, cmb4, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}

// The font the dialog shows now, from the lists' choices.
LOGFONT CurrentLogFont(const FontState& s, HWND dialog, int points) {
  LOGFONT lf{};
  // Starting from the caller's structure keeps what the dialog does not set, such as underline
  // when the effects are hidden.
  if (s.cf->Flags & CF_INITTOLOGFONTSTRUCT) lf = *s.cf->lpLogFont;
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height without internal leading, which is what a
  // point size measures: 12 points at 96 dots per inch give -16.
  lf.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  // A width or rotation taken over from the caller would distort the chosen face, so these return
  // to the defaults.
  lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
  const Family* f = FamilyAt(s, dialog);
  LRESULT st = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
  if (f) {
    // Clearing the whole field first guarantees the NUL, since strncpy adds none when the name
    // fills all the characters it may copy.
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(lf.lfFaceName, f->name.c_str(), LF_FACESIZE - 1);
    lf.lfPitchAndFamily =
        static_cast<BYTE>((f->fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_DONTCARE);
    if (st >= 0 && static_cast<size_t>(st) < f->styles.size()) {
      lf.lfWeight = f->styles[static_cast<size_t>(st)].weight;
      lf.lfItalic = f->styles[static_cast<size_t>(st)].italic;
    }
  }
  if (s.cf->Flags & CF_EFFECTS) {
    lf.lfStrikeOut = IsDlgButtonChecked(dialog, chx1) ? 1 : 0;
    lf.lfUnderline = IsDlgButtonChecked(dialog, chx2) ? 1 : 0;
  }
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  return lf;
}

void UpdateSample(HWND dialog, FontState& s) {
  // An unusable size falls back to 10 points, so the sample stays visible while the user is still
  // typing.
  int points = TypedPoints(dialog);
  if (points <= 0) points = 10;
  points = std::min(points, 200);  // the sample box shows no more anyway
  LOGFONT lf = CurrentLogFont(s, dialog, points);
  // Can be deleted here because PaintSample does not leave the font selected in a DC when it
  // returns.
  if (s.sampleFont) DeleteObject(s.sampleFont);
  s.sampleFont = CreateFontIndirect(&lf);
  InvalidateRect(GetDlgItem(dialog, stc5), nullptr, TRUE);
}

void PaintSample(HWND dialog, FontState& s, const DRAWITEMSTRUCT& d) {
  HDC dc = d.hDC;
  RECT r = d.rcItem;
  // Asks the dialog for its background brush the way a control would. That brush belongs to the
  // dialog and is not deleted; only the fallback made here is.
  auto face = reinterpret_cast<HBRUSH>(
      SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                  MAKELPARAM(static_cast<WORD>(HandleValue(d.hwndItem)), CTLCOLOR_DLG)));
  HBRUSH own = face ? nullptr : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, face ? face : own);
  if (own) DeleteObject(own);
  if (!s.sampleFont || !FamilyAt(s, dialog)) return;
  // RestoreDC undoes clip, font and text colours in one call. The clip keeps large glyphs inside
  // the box.
  SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, s.sampleFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ChosenColour(s, dialog));
  DrawText(dc, kSampleText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(dc, -1);
}

// weight and italic are a wish: NearestStyle picks from what the family has, and s.weight and
// s.italic stay as they are. Bold chosen once is therefore asked for again after passing through a
// family without it.
void FillStyles(HWND dialog, FontState& s, int weight, bool italic) {
  HWND list = GetDlgItem(dialog, cmb2);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  const Family* f = FamilyAt(s, dialog);
  if (!f) return;
  for (const StyleChoice& c : f->styles)
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name.c_str()));
  SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(NearestStyle(*f, weight, italic)), 0);
}

// The style the list shows now, to keep it when the family changes.
void CurrentStyle(HWND dialog, const FontState& s, int& weight, bool& italic) {
  // Defaults first, so a list without a selection gives normal upright. The outputs may be fields
  // of s itself, as in Command; nothing below reads those.
  weight = FW_NORMAL;
  italic = false;
  const Family* f = FamilyAt(s, dialog);
  LRESULT st = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
  if (!f || st < 0 || static_cast<size_t>(st) >= f->styles.size()) return;
  weight = f->styles[static_cast<size_t>(st)].weight;
  italic = f->styles[static_cast<size_t>(st)].italic;
}

void FillFamilies(HWND dialog, const FontState& s) {
  HWND list = GetDlgItem(dialog, cmb1);
  for (const Family& f : s.families)
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
}

void FillSizes(HWND dialog, const FontState& s, int points) {
  HWND list = GetDlgItem(dialog, cmb3);
  char text[16];
  for (int size : StandardSizes(s.low, s.high)) {
    wsprintf(text, "%d", size);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  wsprintf(text, "%d", points);
  // The starting size need not be in the list. It then goes into the field as plain text, and
  // TypedPoints reads it from there all the same.
  LRESULT i = SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(text));
  if (i >= 0) SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  else SetWindowText(list, text);
}

void FillColours(HWND dialog, const FontState& s) {
  HWND list = GetDlgItem(dialog, cmb4);
  // Only the three colour bytes are compared, so bits in the high byte do not turn a basic colour
  // into a custom one.
  COLORREF given = s.cf->rgbColors & 0xFFFFFF;
  int chosen = -1;
  for (int i = 0; i < 16; ++i) {
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kBasicSixteen[i].name));
    SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(i),
                static_cast<LPARAM>(kBasicSixteen[i].colour));
    if (kBasicSixteen[i].colour == given) chosen = i;
  }
  // A colour outside the sixteen stays choosable as it was given.
  if (chosen < 0) {
    chosen = 16;
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom"));
    SendMessage(list, CB_SETITEMDATA, 16, static_cast<LPARAM>(given));
  }
  SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int PointsOf(const LOGFONT& lf) {
  if (lf.lfHeight == 0) return 10;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // The inverse of the height in CurrentLogFont: -16 at 96 dots per inch gives 12.
  return std::max(1, MulDiv(std::abs(static_cast<int>(lf.lfHeight)), 72, dpi));
}

void Init(HWND dialog, FontState& s) {
  KeepState(dialog, &s);
  CHOOSEFONT& cf = *s.cf;
  FillFamilies(dialog, s);
  LOGFONT start{};
  start.lfWeight = FW_NORMAL;
  std::strcpy(start.lfFaceName, "MS Sans Serif");
  if (cf.Flags & CF_INITTOLOGFONTSTRUCT) start = *cf.lpLogFont;
  int family = FindFamily(s, start.lfFaceName);
  // A face that is not listed gives way to the one the font matcher names, and failing that to the
  // first. ChooseFont has refused an empty list, so entry 0 exists.
  if (family < 0) family = FindFamily(s, gdi::MatchFace(start).family);
  if (family < 0) family = 0;
  SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(family), 0);
  s.weight = start.lfWeight ? static_cast<int>(start.lfWeight) : FW_NORMAL;
  s.italic = start.lfItalic != 0;
  FillStyles(dialog, s, s.weight, s.italic);
  if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle) {
    // A style name from the caller beats the weight in the LOGFONT; an unknown name leaves the
    // nearest style selected above. CurrentStyle then records what the list shows.
    int style = FindStyle(s.families[static_cast<size_t>(family)], cf.lpszStyle);
    if (style >= 0) SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
    CurrentStyle(dialog, s, s.weight, s.italic);
  }
  int points = std::clamp(PointsOf(start), s.low, s.high);
  FillSizes(dialog, s, points);
  if (cf.Flags & CF_EFFECTS) {
    CheckDlgButton(dialog, chx1, start.lfStrikeOut ? 1 : 0);
    CheckDlgButton(dialog, chx2, start.lfUnderline ? 1 : 0);
    FillColours(dialog, s);
  }
  // Comes after the lists and boxes are filled, because it reads its font from them.
  UpdateSample(dialog, s);
  CentreOver(dialog, cf.hwndOwner);
}

void Complain(HWND dialog, int focus, const char* text) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(dialog, text, "Font", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, focus));
}

// OK: the fields must name a listed face, one of its styles and a size.
void Finish(HWND dialog, FontState& s) {
  int family = FindFamily(s, ItemText(dialog, cmb1));
  if (family < 0)
    return Complain(dialog, cmb1,
                    "There is no font with that name.\nChoose a font from the list of fonts.");
  const Family& f = s.families[static_cast<size_t>(family)];
  // Read before FillStyles can run, which refills the list and replaces the typed text.
  std::string styleText = ItemText(dialog, cmb2);
  if (FamilyAt(s, dialog) != &f) {
    // A face typed but not yet taken: its styles replace the old ones.
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(family), 0);
    FillStyles(dialog, s, s.weight, s.italic);
  }
  int style = FindStyle(f, styleText);
  if (style < 0)
    return Complain(dialog, cmb2,
                    "There is no style of this font by that name.\nChoose a style from the list "
                    "of styles.");
  // CurrentLogFont reads the list selection and not the text, so a style that was only typed has
  // to be selected first.
  SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
  int points = TypedPoints(dialog);
  if (points <= 0) return Complain(dialog, cmb3, "Size must be a number.");
  if (points < s.low || points > s.high) {
    char text[80];
    wsprintf(text, "Size must be between %d and %d points.", s.low, s.high);
    return Complain(dialog, cmb3, text);
  }
  CHOOSEFONT& cf = *s.cf;
  *cf.lpLogFont = CurrentLogFont(s, dialog, points);
  // In tenths of a point: 12 points are stored as 120.
  cf.iPointSize = points * 10;
  const StyleChoice& c = f.styles[static_cast<size_t>(style)];
  WORD type = SCREEN_FONTTYPE;
  type |= c.weight >= FW_SEMIBOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE;
  if (c.italic) type |= ITALIC_FONTTYPE;
  if (c.simulated) type |= SIMULATED_FONTTYPE;
  cf.nFontType = type;
  if (cf.Flags & CF_EFFECTS) cf.rgbColors = ChosenColour(s, dialog);
  if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle) {
    // The caller's style buffer must hold LF_FACESIZE bytes: strncpy fills all but the last, and
    // that one takes the NUL.
    std::strncpy(cf.lpszStyle, c.name.c_str(), LF_FACESIZE - 1);
    cf.lpszStyle[LF_FACESIZE - 1] = '\0';
  }
  EndDialog(dialog, IDOK);
}

// A typed face that names a family selects it.
void FaceTyped(HWND dialog, FontState& s) {
  int family = FindFamily(s, ItemText(dialog, cmb1));
  const Family* now = FamilyAt(s, dialog);
  // Text that names no family yet, as in the middle of typing, changes nothing. A family already
  // selected is not filled in again, which would reset the style list.
  if (family < 0 || (now && now == &s.families[static_cast<size_t>(family)])) return;
  SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(family), 0);
  FillStyles(dialog, s, s.weight, s.italic);
  UpdateSample(dialog, s);
}

bool Command(HWND dialog, FontState& s, int id, int code) {
  switch (id) {
    case IDOK: Finish(dialog, s); return true;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return true;
    case psh15: SendHelp(s.cf->hwndOwner, dialog, s.cf); return true;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        // The new family's style nearest to the one chosen before.
        FillStyles(dialog, s, s.weight, s.italic);
        UpdateSample(dialog, s);
      } else if (code == CBN_EDITCHANGE) {
        FaceTyped(dialog, s);
      }
      return true;
    case cmb2:
      // Recorded when a style is picked, so that a later change of family can ask for it again.
      if (code == CBN_SELCHANGE) CurrentStyle(dialog, s, s.weight, s.italic);
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) UpdateSample(dialog, s);
      return true;
    case cmb3:
    case cmb4:
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) UpdateSample(dialog, s);
      return true;
    case chx1:
    case chx2: UpdateSample(dialog, s); return true;
  }
  return false;
}

INT_PTR FontMessage(HWND dialog, FontState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM:
      if (wParam != stc5) return FALSE;
      PaintSample(dialog, *s, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    // Hands out the choices as they stand, before OK. An unusable size counts as 10 points, as in
    // the sample, but the sample's cap of 200 does not apply.
    case WM_CHOOSEFONT_GETLOGFONT: {
      int points = TypedPoints(dialog);
      *reinterpret_cast<LOGFONT*>(lParam) = CurrentLogFont(*s, dialog, points > 0 ? points : 10);
      return TRUE;
    }
    case WM_COMMAND: return Command(dialog, *s, LOWORD(wParam), HIWORD(lParam));
    // The state outlives the window, so the handle is cleared once the font is deleted. FALSE
    // leaves the message to the default handling.
    case WM_DESTROY:
      if (s->sampleFont) DeleteObject(s->sampleFont);
      s->sampleFont = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

}  // namespace zt::cdlg

BOOL ChooseFont(CHOOSEFONT* cf) {
  using namespace zt::cdlg;
  SetError(0);
  if (!cf) return SetError(CDERR_INITIALIZATION), FALSE;
  if (cf->lStructSize != sizeof(CHOOSEFONT)) return SetError(CDERR_STRUCTSIZE), FALSE;
  if (!cf->lpLogFont) return SetError(CDERR_INITIALIZATION), FALSE;
  if (!(cf->Flags & CF_BOTH)) return SetError(CFERR_NOFONTS), FALSE;
  FontState s;
  s.cf = cf;
  s.parts = CallerPartsOf(*cf, CF_ENABLEHOOK, CF_ENABLETEMPLATE, CF_ENABLETEMPLATEHANDLE);
  if (DWORD error = CheckCallerParts(s.parts)) return SetError(error), FALSE;
  if (cf->Flags & CF_LIMITSIZE) {
    if (cf->nSizeMax < cf->nSizeMin) return SetError(CFERR_MAXLESSTHANMIN), FALSE;
    // The caller's range is cut to the dialog's own: 0 to 2000 becomes 1 to 999. 1200 to 1500
    // becomes 1200 to 999, which is why the order is tested a second time.
    s.low = std::max(kMinPoints, cf->nSizeMin);
    s.high = std::min(kMaxPoints, cf->nSizeMax);
    if (s.high < s.low) return SetError(CFERR_MAXLESSTHANMIN), FALSE;
  }
  s.families = ListFamilies((cf->Flags & CF_FIXEDPITCHONLY) != 0, !(cf->Flags & CF_NOSIMULATIONS));
  if (s.families.empty()) return SetError(CFERR_NOFONTS), FALSE;
  TemplateWriter t(264, 142, "Font");
  WriteTemplate(t, cf->Flags);
  int result = RunDialog(cf->hwndOwner, s.parts, t.Data(),
                         DialogProc<FontState, &FontState::cf, Init, FontMessage>,
                         reinterpret_cast<LPARAM>(&s));
  if (result == -1) return SetError(CDERR_DIALOGFAILURE), FALSE;
  return result == IDOK;
}

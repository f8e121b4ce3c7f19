// DIALOG templates, written in the 16-bit layout:
//   DWORD style, BYTE item count, WORD x, y, cx, cy,
//   menu (NUL-terminated name, or 0xFF and a WORD id), class name, caption,
//   and with DS_SETFONT: WORD point size, face name;
// then per item: WORD x, y, cx, cy, WORD id, DWORD style, class (one byte
// 0x80-0x85 for the predefined classes, else a NUL-terminated name), text
// (a NUL-terminated string, or 0xFF and a WORD resource id), BYTE count of
// creation data and the data. Extended styles, which this layout has no
// room for, follow the last item when any is set: "ZX", WORD count, and
// that many DWORDs (the dialog's, then each item's).
#include <strings.h>

#include "parser.h"
#include "winapi/styles.h"

namespace zt::rc {

// One control statement after parsing: Parser::Control fills it and WriteDialog turns it into an
// item. The class is either classByte or className, and the text is either textOrdinal or text,
// never both in the output.
struct ControlSpec {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  uint32_t style = 0, exStyle = 0;
  // Zero means the class is not a predefined one and className is written instead; the predefined
  // bytes start at 0x80, so zero is free for this.
  uint8_t classByte = 0;
  std::string className;
  bool textIsOrdinal = false;
  uint16_t textOrdinal = 0;
  std::string text;
};

// Collects the whole template before a byte is written, because the header needs the item count
// and the final style, which are known only after END.
struct DialogSpec {
  uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  bool styleGiven = false;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  ResName menu;
  bool hasMenu = false;
  std::string className, caption;
  bool hasCaption = false, hasFont = false;
  uint16_t pointSize = 0;
  std::string face;
  std::vector<ControlSpec> controls;
};

namespace {

// Which operands a statement takes before its coordinates: Text has text and id, NoText only the
// id, Icon is like Text but may leave out the size, and Generic adds a class name and a style
// after the id.
enum class Form { Text, NoText, Icon, Generic };

struct ControlKind {
  const char* keyword;
  Form form;
  uint8_t classByte;
  uint32_t defaultStyle;
};

constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
                  kComboBox = 0x85;

// The control statements and their default styles (WS_CHILD | WS_VISIBLE
// is added to every one).
const ControlKind kControlKinds[] = {
    {"LTEXT", Form::Text, kStatic, SS_LEFT | WS_GROUP},
    {"RTEXT", Form::Text, kStatic, SS_RIGHT | WS_GROUP},
    {"CTEXT", Form::Text, kStatic, SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", Form::Text, kButton, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", Form::Text, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", Form::Text, kButton, BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", Form::Text, kButton, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"STATE3", Form::Text, kButton, BS_3STATE | WS_TABSTOP},
    {"AUTO3STATE", Form::Text, kButton, BS_AUTO3STATE | WS_TABSTOP},
    {"RADIOBUTTON", Form::Text, kButton, BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", Form::Text, kButton, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"GROUPBOX", Form::Text, kButton, BS_GROUPBOX},
    {"EDITTEXT", Form::NoText, kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", Form::NoText, kListBox, LBS_NOTIFY | WS_BORDER},
    {"COMBOBOX", Form::NoText, kComboBox, CBS_SIMPLE | WS_TABSTOP},
    {"SCROLLBAR", Form::NoText, kScrollBar, SBS_HORZ},
    {"ICON", Form::Icon, kStatic, SS_ICON},
    {"CONTROL", Form::Generic, 0, 0},
};

// Class names that a CONTROL statement can give; the other statements take their byte from
// kControlKinds.
const struct {
  const char* name;
  uint8_t classByte;
} kPredefinedClasses[] = {{"BUTTON", kButton},       {"EDIT", kEdit},
                          {"STATIC", kStatic},       {"LISTBOX", kListBox},
                          {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};

// Ignores case, so "button" gives 0x80. The result 0 for any other name tells WriteDialog to store
// the name itself.
uint8_t PredefinedClassByte(const std::string& name) {
  for (const auto& c : kPredefinedClasses)
    if (strcasecmp(c.name, name.c_str()) == 0) return c.classByte;
  return 0;
}

void WriteText(ByteWriter& out, const ControlSpec& c) {
  if (c.textIsOrdinal) {
    out.U8(0xFF);
    out.U16(c.textOrdinal);
  } else {
    out.Str(c.text);
  }
}

std::vector<uint8_t> WriteDialog(const DialogSpec& d) {
  ByteWriter out;
  out.U32(d.style);
  // The count has one byte, so Dialog must refuse more than 255 controls before it calls this.
  out.U8(static_cast<uint32_t>(d.controls.size()));
  // The cast keeps the bits of a negative coordinate: -1 is stored as 0xFFFF.
  for (int16_t v : {d.x, d.y, d.cx, d.cy}) out.U16(static_cast<uint16_t>(v));
  // Without a menu the field is still present, as a single zero byte, which reads as an empty
  // name.
  if (!d.hasMenu) {
    out.U8(0);
  } else if (d.menu.isNumber) {
    out.U8(0xFF);
    out.U16(d.menu.number);
  } else {
    out.Str(d.menu.text);
  }
  out.Str(d.className);
  out.Str(d.caption);
  // The font fields exist only when the style bit says so. Dialog makes the bit agree with hasFont
  // first; otherwise a reader would take the first item for font data, or the reverse.
  if (d.style & DS_SETFONT) {
    out.U16(d.pointSize);
    out.Str(d.face);
  }
  bool anyExStyle = d.exStyle != 0;
  for (const ControlSpec& c : d.controls) {
    for (int16_t v : {c.x, c.y, c.cx, c.cy}) out.U16(static_cast<uint16_t>(v));
    out.U16(c.id);
    out.U32(c.style);
    if (c.classByte) out.U8(c.classByte);
    else out.Str(c.className);
    WriteText(out, c);
    out.U8(0);  // no creation data
    anyExStyle = anyExStyle || c.exStyle != 0;
  }
  if (anyExStyle) {
    out.U8('Z');
    out.U8('X');
    // The count includes the dialog's own entry. Three controls, one of them with an extended
    // style, give count 4 and four DWORDs, with zeros for the items that have none; the position
    // alone ties a value to its item.
    out.U16(static_cast<uint32_t>(d.controls.size() + 1));
    out.U32(d.exStyle);
    for (const ControlSpec& c : d.controls) out.U32(c.exStyle);
  }
  return std::move(out.Data());
}

}  // namespace

// Reads memory options, four coordinates, then the optional statements in any order up to BEGIN,
// and the controls up to END. A repeated statement replaces the earlier value. The style is
// settled only after END, so CAPTION, FONT and STYLE may come in any order.
void Parser::Dialog(ResName name, const SourceLocation& where) {
  DialogSpec d;
  uint16_t flags = MemoryOptions(kDefaultMemoryFlags);
  d.x = Coordinate("the dialog's x");
  ExpectComma("the dialog's y");
  d.y = Coordinate("the dialog's y");
  ExpectComma("the dialog's width");
  d.cx = Coordinate("the dialog's width");
  ExpectComma("the dialog's height");
  d.cy = Coordinate("the dialog's height");
  while (!AtBegin()) {
    Token t = in_.Next();
    if (IsKeyword(t, "STYLE")) {
      // The base is 0, not d.style, so a STYLE statement replaces the default bits instead of
      // adding to them.
      d.style = Style(0, "a style after STYLE");
      d.styleGiven = true;
    } else if (IsKeyword(t, "EXSTYLE")) {
      d.exStyle = static_cast<uint32_t>(Number("an extended style after EXSTYLE"));
    } else if (IsKeyword(t, "CAPTION")) {
      d.caption = ExpectString("the caption text after CAPTION");
      d.hasCaption = true;
    } else if (IsKeyword(t, "FONT")) {
      d.pointSize = Word("a point size after FONT");
      ExpectComma("the font's face name");
      d.face = ExpectString("the font's face name");
      d.hasFont = true;
    } else if (IsKeyword(t, "CLASS")) {
      if (in_.Peek().kind == TokenKind::String || in_.Peek().kind == TokenKind::Identifier) {
        d.className = in_.Next().text;
      } else {
        Unexpected(in_.Peek(), "a class name after CLASS");
      }
    } else if (IsKeyword(t, "MENU")) {
      d.menu = Name("a menu name after MENU");
      d.hasMenu = true;
    } else if (IsKeyword(t, "LANGUAGE") || IsKeyword(t, "VERSION") ||
               IsKeyword(t, "CHARACTERISTICS")) {
      SkipOptionalArguments();
    } else {
      Unexpected(t, "STYLE, EXSTYLE, CAPTION, FONT, CLASS, MENU or BEGIN");
    }
  }
  // AtBegin only looks at the token, so BEGIN must be consumed here before the first control is
  // read; END is handled the same way below.
  in_.Next();
  while (!AtEnd()) Control(d);
  in_.Next();
  if (d.controls.size() > 255) throw CompileError(where, "a dialog holds at most 255 controls");
  // Without a STYLE statement the default style takes a caption bar when
  // the dialog has a caption; FONT always sets DS_SETFONT.
  if (!d.styleGiven && d.hasCaption) d.style |= WS_CAPTION;
  // Clearing the bit matters when STYLE names DS_SETFONT but there is no FONT statement:
  // WriteDialog would otherwise emit a zero point size and an empty face name.
  if (d.hasFont) d.style |= DS_SETFONT;
  else d.style &= ~static_cast<uint32_t>(DS_SETFONT);
  // Type 5 is RT_DIALOG. WriteDialog must run after the style changes above, since it copies
  // d.style into the header.
  Add(ResName::Number(5), std::move(name), flags, WriteDialog(d), where);
}

// Reads one statement and appends it to the dialog. For example, PUSHBUTTON "OK", 1, 10, 10, 50,
// 14 gives class byte 0x80, text OK, id 1 and the default button style with WS_CHILD and
// WS_VISIBLE.
void Parser::Control(DialogSpec& dialog) {
  Token keyword = in_.Next();
  const ControlKind* kind = nullptr;
  for (const ControlKind& k : kControlKinds)
    if (IsKeyword(keyword, k.keyword)) kind = &k;
  if (!kind) Unexpected(keyword, "a control statement or END");

  ControlSpec c;
  c.classByte = kind->classByte;
  // Serves as the starting value for an explicit style, which is why NOT WS_VISIBLE or NOT
  // WS_TABSTOP in the script can take a default bit away.
  uint32_t base = WS_CHILD | WS_VISIBLE | kind->defaultStyle;
  if (kind->form != Form::NoText) {
    const Token& text = in_.Peek();
    if (text.kind == TokenKind::String) {
      c.text = in_.Next().text;
    } else if (kind->form == Form::Icon && text.kind == TokenKind::Identifier) {
      c.text = ResName::Text(in_.Next().text).text;  // an icon named in the script
    } else {
      // Anything else is read as a numeric expression, so ICON 101 stores the ordinal 101. A bare
      // name outside ICON also ends up here and is not taken as text.
      c.textIsOrdinal = true;
      c.textOrdinal = Word("the control's text");
    }
    ExpectComma("the control's id");
  }
  c.id = Word("the control's id");
  if (kind->form == Form::Generic) {
    ExpectComma("the control's class");
    const Token& cls = in_.Peek();
    if (cls.kind != TokenKind::String && cls.kind != TokenKind::Identifier)
      Unexpected(cls, "a class name");
    c.className = in_.Next().text;
    // Replaces the 0 from kControlKinds when the name is predefined; className is then kept but
    // not written.
    c.classByte = PredefinedClassByte(c.className);
    ExpectComma("the control's style");
    base = Style(base, "the control's style");
  }
  ExpectComma("the control's x");
  c.x = Coordinate("the control's x");
  ExpectComma("the control's y");
  c.y = Coordinate("the control's y");
  // ICON may end after y, leaving width and height 0. A comma there always starts the size, so an
  // ICON style can only follow a size.
  bool sized = kind->form != Form::Icon || IsPunct(in_.Peek(), ",");
  if (sized) {
    ExpectComma("the control's width");
    c.cx = Coordinate("the control's width");
    ExpectComma("the control's height");
    c.cy = Coordinate("the control's height");
  }
  c.style = base;
  // CONTROL has already read its style before the coordinates, so its next optional operand is the
  // extended style. The other statements take a style first and then an extended one.
  if (kind->form == Form::Generic) {
    if (SkipComma()) c.exStyle = static_cast<uint32_t>(Number("the control's extended style"));
  } else if (sized && SkipComma()) {
    c.style = Style(base, "the control's style");
    if (kind->form != Form::Icon && SkipComma())
      c.exStyle = static_cast<uint32_t>(Number("the control's extended style"));
  }
  // Statement order is kept, and it fixes both the item order and the order of the trailing
  // extended styles.
  dialog.controls.push_back(std::move(c));
}

}  // namespace zt::rc

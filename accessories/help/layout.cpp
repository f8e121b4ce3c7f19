/*
 * Breaks a help topic into pieces, each a word or a picture with its place, font and jump, for a
 * given width. LayOutTopic goes from top to bottom: each helper takes the y where its part begins,
 * appends to the same Layout and returns the y below it. LineBuilder does the wrapping inside a
 * part. The fonts are shared by the whole file, so CreateHelpFonts has to run before anything is
 * measured, and DeleteHelpFonts ends their use.
 */
#include "layout.h"

namespace {

HFONT fonts[kFontCount] = {};

constexpr int kMargin = 10;
constexpr int kBulletIndent = 18;
constexpr int kParagraphGap = 8;
constexpr int kPictureGap = 4;  // between a picture and its caption

// A negative height asks Windows for the height of the characters themselves, without the internal
// leading of the cell.
HFONT MakeFont(int height, int weight, bool italic) {
  return CreateFont(-height, 0, 0, 0, weight, italic, FALSE, 0, ANSI_CHARSET, 0, 0, 0,
                    VARIABLE_PITCH | FF_SWISS, "Arial");
}

// The order decides: a jump looks like a jump even in a heading, and a bold or italic run in a
// heading takes the heading font.
FontKind FontOf(help::BlockKind block, help::RunStyle style) {
  if (style == help::RunStyle::Jump) return kFontJump;
  if (block == help::BlockKind::Heading) return kFontHeading;
  if (style == help::RunStyle::Bold) return kFontBold;
  if (style == help::RunStyle::Italic) return kFontItalic;
  return kFontBody;
}

// Leaves its font selected in `dc`; LayOutTopic puts the caller's font back at the end.
int LineHeight(HDC dc, FontKind font) {
  SelectObject(dc, HelpFont(font));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return metrics.tmHeight + metrics.tmExternalLeading + 2;
}

// Places words one after another, wrapping at the right edge.
class LineBuilder {
 public:
  LineBuilder(HDC dc, Layout& out, int left, int right, int y, int lineHeight)
      : dc_(dc), out_(out), left_(left), right_(right), x_(left), y_(y), lineHeight_(lineHeight) {}

  void Word(const std::string& word, FontKind font, int jump, uint32_t context) {
    SelectObject(dc_, HelpFont(font));
    SIZE size{};
    GetTextExtentPoint(dc_, word.c_str(), static_cast<int>(word.size()), &size);
    // Wraps only if something stands on the line already, so a word wider than the line is placed
    // anyway instead of wrapping forever. With right_ at 190, a word 50 wide at x 150 would end at
    // 200 and goes to the next line. Blanks after the word count in its width.
    if (x_ + size.cx > right_ && x_ > left_) NewLine();
    out_.pieces.push_back(
        Piece{x_, y_, static_cast<int>(size.cx), lineHeight_, font, word, jump, context});
    x_ += size.cx;
  }
  void NewLine() {
    x_ = left_;
    y_ += lineHeight_;
  }
  // A line that holds nothing takes no height, so an empty block ends where it began.
  int Bottom() const { return x_ == left_ ? y_ : y_ + lineHeight_; }

 private:
  HDC dc_;
  Layout& out_;
  int left_, right_, x_, y_, lineHeight_;
};

// The words of a run with the blanks after them, so that the pieces of a
// line join up to its text.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    // "Open  the file" gives "Open  ", "the " and "file". The end always lies past `at`, even when
    // the text starts with a blank, so the loop moves on.
    end = end == std::string::npos ? text.size() : text.find_first_not_of(' ', end);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

int LayOutBlock(HDC dc, Layout& out, const help::Block& block, int y, int width);

// Places the picture at its own size, without scaling or wrapping. A picture 100 high at y 50 puts
// its caption at y 154.
int LayOutPicture(HDC dc, Layout& out, const help::Block& block,
                  const std::vector<help::Picture>& pictures, int y, int width) {
  if (block.picture < pictures.size()) {
    const help::Picture& picture = pictures[block.picture];
    Piece piece;
    piece.x = kMargin;
    piece.y = y;
    piece.width = picture.width;
    piece.height = picture.height;
    piece.picture = block.picture;
    out.pieces.push_back(piece);
    y += picture.height + kPictureGap;
  }
  if (block.runs.empty()) return y;
  // Works on a copy because the topic is const. Jumps keep their style, so a link in a caption
  // still gets a jump number.
  help::Block caption = block;
  for (help::Run& run : caption.runs)
    if (run.style != help::RunStyle::Jump) run.style = help::RunStyle::Italic;
  caption.kind = help::BlockKind::Paragraph;
  return LayOutBlock(dc, out, caption, y, width);
}

int LayOutBlock(HDC dc, Layout& out, const help::Block& block, int y, int width) {
  const FontKind mainFont = block.kind == help::BlockKind::Heading ? kFontHeading : kFontBody;
  int left = kMargin;
  if (block.kind == help::BlockKind::Bullet) {
    // The bullet has a builder of its own on the same y, and the text starts 18 pixels further
    // right, so wrapped lines align with the text and not with the bullet.
    LineBuilder bullet(dc, out, left, width, y, LineHeight(dc, mainFont));
    bullet.Word("\x95", kFontBody, -1, 0);
    left += kBulletIndent;
  }
  LineBuilder line(dc, out, left, width - kMargin, y, LineHeight(dc, mainFont));
  for (const help::Run& run : block.runs) {
    const bool isJump = run.style == help::RunStyle::Jump;
    // Numbered once per run, so the words of one jump share a number even across lines, and
    // numbering goes on from block to block.
    const int jump = isJump ? out.jumpCount++ : -1;
    for (const std::string& word : SplitWords(run.text))
      line.Word(word, FontOf(block.kind, run.style), jump, run.jump);
  }
  return line.Bottom();
}

int LayOutLine(HDC dc, Layout& out, const std::string& text, FontKind font, int y, int width) {
  LineBuilder line(dc, out, kMargin, width - kMargin, y, LineHeight(dc, font));
  for (const std::string& word : SplitWords(text)) line.Word(word, font, -1, 0);
  return line.Bottom();
}

}  // namespace

void CreateHelpFonts() {
  fonts[kFontTitle] = MakeFont(20, FW_BOLD, false);
  fonts[kFontBody] = MakeFont(14, 400, false);
  fonts[kFontBold] = MakeFont(14, FW_BOLD, false);
  // Headings are bold body text standing alone, and a jump is the body
  // font with an underline the view draws itself: every font realised
  // holds a face and its glyphs, so the engine keeps to four.
  fonts[kFontHeading] = fonts[kFontBold];
  fonts[kFontItalic] = MakeFont(14, 400, true);
  fonts[kFontJump] = fonts[kFontBody];
}

void DeleteHelpFonts() {
  // Without this, the loop would delete the two shared fonts twice.
  fonts[kFontHeading] = fonts[kFontJump] = nullptr;  // deleted as the bold and body fonts
  for (HFONT& font : fonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

HFONT HelpFont(FontKind kind) {
  return fonts[kind];
}

Layout LayOutTopic(HDC dc, const help::Topic& topic, const std::vector<help::Picture>& pictures,
                   const std::string& notice, int width) {
  Layout out;
  HGDIOBJ previous = SelectObject(dc, HelpFont(kFontBody));
  int y = kMargin;
  if (!notice.empty()) y = LayOutLine(dc, out, notice, kFontItalic, y, width) + kParagraphGap;
  y = LayOutLine(dc, out, topic.title, kFontTitle, y, width) + kParagraphGap;
  // Any kind but Bullet would do: the first block must not count as going on with a list.
  help::BlockKind before = help::BlockKind::Heading;
  for (const help::Block& block : topic.blocks) {
    // Bullets of one list stand close together.
    const bool listGoesOn = block.kind == help::BlockKind::Bullet && before == block.kind;
    // The first block gets no gap here, as the one below the title is already in y.
    if (!listGoesOn && &block != &topic.blocks.front()) y += kParagraphGap;
    y = block.kind == help::BlockKind::Picture ? LayOutPicture(dc, out, block, pictures, y, width)
                                               : LayOutBlock(dc, out, block, y, width);
    before = block.kind;
  }
  out.height = y + kMargin;
  SelectObject(dc, previous);
  return out;
}

// A topic laid out for a width: words wrap inside it, in the fonts of
// their styles, and every piece of a jump knows its jump.
#include <gtest/gtest.h>

#include <algorithm>

#include "layout.h"

namespace {

// Lays out one sample topic at several widths and checks the pieces that come back: where they
// stand, their fonts and their jumps. The topic has a heading, a paragraph with plain, jump and
// bold runs, and an italic bullet, so one layout shows the fonts side by side. The fixture makes
// the fonts before a test asks for a layout through At() and deletes them afterwards.
help::Topic SampleTopic() {
  using help::BlockKind;
  using help::RunStyle;
  help::Topic topic{200, "Getting started", {}};
  topic.blocks.push_back({BlockKind::Heading, {{RunStyle::Plain, 0, "What the strip shows"}}});
  topic.blocks.push_back(
      {BlockKind::Paragraph,
       {{RunStyle::Plain, 0, "Hold the mouse button down on an empty part of the ruler until the "},
        {RunStyle::Jump, 210, "main dialog of the program"},
        {RunStyle::Plain, 0, " opens; a quick click does "},
        {RunStyle::Bold, 0, "nothing"},
        {RunStyle::Plain, 0, " at all."}}});
  topic.blocks.push_back({BlockKind::Bullet, {{RunStyle::Italic, 0, "A bulleted item."}}});
  return topic;
}

class HelpLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateHelpFonts(); }
  void TearDown() override {
    DeleteHelpFonts();
    DeleteDC(dc_);
  }
  Layout At(int width, const std::string& notice = "") {
    return LayOutTopic(dc_, SampleTopic(), {}, notice, width);
  }
  // A memory device context, so text can be measured without a window. Tests get a fresh fixture
  // and so their own context, which TearDown deletes.
  HDC dc_ = CreateCompatibleDC(nullptr);
};

TEST_F(HelpLayoutTest, WordsWrapInsideTheWidth) {
  for (int width : {600, 300, 160}) {
    const Layout layout = At(width);
    // A piece is a word with the blank after it. At width 160, one ending in a blank may reach
    // 166, while others must end by 160.
    for (const Piece& piece : layout.pieces) {
      const bool blanks = piece.text.back() == ' ';
      // A word's trailing blank may hang past the edge, as in any text.
      EXPECT_LE(piece.x + piece.width - (blanks ? 6 : 0), width) << width << ": " << piece.text;
      EXPECT_LT(piece.y, layout.height);
    }
  }
  EXPECT_GT(At(160).height, At(600).height) << "a narrower window has more lines";
}

TEST_F(HelpLayoutTest, PiecesHaveTheFontsOfTheirStylesAndReadInOrder) {
  const Layout layout = At(300);
  std::string text;
  for (const Piece& piece : layout.pieces) text += piece.text;
  // Pieces carry no separators between blocks, so the title runs straight into the heading.
  EXPECT_EQ(text.rfind("Getting startedWhat the strip showsHold the mouse", 0), 0u) << text;
  // Finds the first piece that starts with `word`. kFontCount stands for "not found", as it is
  // none of the fonts expected below.
  auto fontOf = [&](const std::string& word) {
    for (const Piece& piece : layout.pieces)
      if (piece.text.rfind(word, 0) == 0) return piece.font;
    return kFontCount;
  };
  EXPECT_EQ(fontOf("Getting"), kFontTitle);
  EXPECT_EQ(fontOf("What"), kFontHeading);
  EXPECT_EQ(fontOf("Hold"), kFontBody);
  EXPECT_EQ(fontOf("nothing"), kFontBold);
  EXPECT_EQ(fontOf("bulleted"), kFontItalic);
  // Pieces on one line share their y, which the strict comparison accepts; only a step back up
  // would fail.
  EXPECT_TRUE(std::is_sorted(layout.pieces.begin(), layout.pieces.end(),
                             [](const Piece& a, const Piece& b) { return a.y < b.y; }));
}

TEST_F(HelpLayoutTest, EveryPieceOfAJumpLeadsToItsContext) {
  const Layout layout = At(160);
  EXPECT_EQ(layout.jumpCount, 1);
  std::string jumpText;
  std::vector<int> lines;
  for (const Piece& piece : layout.pieces) {
    // A negative number marks text outside jumps; jumps themselves are numbered from 0.
    if (piece.jump < 0) continue;
    EXPECT_EQ(piece.jump, 0);
    EXPECT_EQ(piece.jumpContext, 210u);
    EXPECT_EQ(piece.font, kFontJump);
    jumpText += piece.text;
    lines.push_back(piece.y);
  }
  // No blank at the end: the one after "program" belongs to the plain run that follows.
  EXPECT_EQ(jumpText, "main dialog of the program");
  EXPECT_NE(lines.front(), lines.back()) << "a jump wraps like other words";
}

TEST_F(HelpLayoutTest, ANoticeStandsAboveTheTitle) {
  const Layout layout = At(400, "The topic asked for is not in this help file.");
  ASSERT_FALSE(layout.pieces.empty());
  // The notice is split into words like other text, so the first piece is just its first word.
  EXPECT_EQ(layout.pieces.front().text, "The ");
  EXPECT_EQ(layout.pieces.front().font, kFontItalic);
}

TEST_F(HelpLayoutTest, BulletsAreIndented) {
  const Layout layout = At(400);
  int bulletX = -1, itemX = -1, paragraphX = -1;
  for (const Piece& piece : layout.pieces) {
    // The bullet sign in the Windows-1252 character set. It is a piece of its own at the
    // paragraphs' left edge, and the item's text begins further right.
    if (piece.text == "\x95") bulletX = piece.x;
    if (piece.text.rfind("A ", 0) == 0) itemX = piece.x;
    if (piece.text.rfind("Hold", 0) == 0) paragraphX = piece.x;
  }
  EXPECT_EQ(bulletX, paragraphX);
  EXPECT_GT(itemX, bulletX);
}

}  // namespace

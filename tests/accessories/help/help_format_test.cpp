// The help compiler on small sources, and the compiled format's reader on
// whole, damaged and cut files.
#include <gtest/gtest.h>

#include <functional>

#include "help_format.h"
#include "help_source.h"

namespace {

// Takes small help sources through three stages: ParseSource makes a help::File, WriteFile turns
// it into bytes, and ReadFile makes a File of them again, so that a test can look at whichever
// stage it needs. The damage tests change or cut good bytes and compare the reader's error text.
// This source has two topics that jump to each other, contexts 8 and 300, at positions 0 and 1 of
// file.topics. Expected topic lists such as {0, 1} hold those positions, not the contexts.
const char kSource[] =
    "% Small Help\n"
    "// the first topic is the contents\n"
    "== 8 Contents\n"
    "keywords: Index; contents\n"
    "Start with [the editor](300) or\n"
    "**read** *on*.\n"
    "\n"
    "== 300 The reminder editor\n"
    "keywords: editor; index\n"
    "## Fields\n"
    "- The **date** of the reminder.\n"
    "- Its time.\n"
    "Back to the [contents](8).\n";

// Uses EXPECT, since a fatal ASSERT cannot stand in a function that returns a value; after a
// failed parse the caller goes on with whatever `file` holds. The message looks at errors[0] only
// when there is one.
help::File Compiled(const std::string& source) {
  help::File file;
  std::vector<std::string> errors;
  EXPECT_TRUE(help::ParseSource(source, file, errors)) << (errors.empty() ? "" : errors[0]);
  return file;
}

std::vector<uint8_t> Bytes() {
  return help::WriteFile(Compiled(kSource));
}

// Declared early because the byte-changing test needs a file with a picture, while the picture
// helpers stand further down.
help::File WithPictures();

// Gives an empty string when the file was read, so a table of cases can hold "" for bytes that
// must be accepted.
std::string ReadError(const std::vector<uint8_t>& bytes) {
  help::File file;
  std::string error;
  return help::ReadFile(bytes.data(), bytes.size(), file, error) ? "" : error;
}

TEST(HelpCompiler, TopicsKeepTheirContextsBlocksAndJumps) {
  const help::File file = Compiled(kSource);
  EXPECT_EQ(file.title, "Small Help");
  ASSERT_EQ(file.topics.size(), 2u);
  EXPECT_EQ(file.topics[0].context, 8u);
  const help::Block& first = file.topics[0].blocks.at(0);
  // The seven runs are "Start with ", "the editor", " or ", "read", " ", "on" and ".". The line
  // end after "or" became the blank that closes the third run.
  ASSERT_EQ(first.runs.size(), 7u) << "lines of a paragraph join";
  EXPECT_EQ(first.runs[1].style, help::RunStyle::Jump);
  EXPECT_EQ(first.runs[1].jump, 300u);
  EXPECT_EQ(first.runs[1].text, "the editor");
  EXPECT_EQ(first.runs[2].text, " or ");
  EXPECT_EQ(first.runs[3].style, help::RunStyle::Bold);
  const help::Topic& editor = file.topics[1];
  ASSERT_EQ(editor.blocks.size(), 4u);
  EXPECT_EQ(editor.blocks[0].kind, help::BlockKind::Heading);
  EXPECT_EQ(editor.blocks[1].kind, help::BlockKind::Bullet);
  EXPECT_EQ(editor.blocks[2].kind, help::BlockKind::Bullet);
  EXPECT_EQ(editor.blocks[3].kind, help::BlockKind::Paragraph);
}

TEST(HelpCompiler, KeywordsAreSortedAndMergedWithoutRegardToCase) {
  const help::File file = Compiled(kSource);
  ASSERT_EQ(file.keywords.size(), 3u);
  // The order disregards case: by plain byte values the capital of "Index" would put it before
  // "contents".
  EXPECT_EQ(file.keywords[0].word, "contents");
  EXPECT_EQ(file.keywords[1].word, "editor");
  EXPECT_EQ(file.keywords[2].word, "Index");
  // One topic says "Index" and the other "index". They share one entry, which keeps the spelling
  // met first and lists both positions.
  EXPECT_EQ(file.keywords[2].topics, (std::vector<uint16_t>{0, 1}));
}

TEST(HelpCompiler, EveryWordOfTheTextIsIndexed) {
  const help::File file = Compiled(kSource);
  // Gives an empty list for a word that is not indexed. That return names its vector type because
  // both returns of the lambda must deduce the same one.
  auto topicsOf = [&](const std::string& word) {
    for (const help::IndexEntry& entry : file.words)
      if (entry.word == word) return entry.topics;
    return std::vector<uint16_t>{};
  };
  EXPECT_EQ(topicsOf("date"), (std::vector<uint16_t>{1}));
  EXPECT_EQ(topicsOf("reminder"), (std::vector<uint16_t>{1})) << "titles count";
  // The second topic has this word in its title, its first bullet and its last paragraph, yet
  // position 1 is listed once.
  EXPECT_EQ(topicsOf("the"), (std::vector<uint16_t>{0, 1})) << "lower case, each topic once";
}

TEST(HelpSearch, KeywordsFollowWhatIsTypedAndWordsFindTopics) {
  const help::File file = Compiled(kSource);
  // Joins the matches with ";" so that one comparison checks both which keywords are found and
  // their order.
  auto keywords = [&](const std::string& typed) {
    std::string list;
    for (const help::IndexEntry* entry : help::KeywordsStartingWith(file, typed))
      list += entry->word + ";";
    return list;
  };
  // With nothing typed, the whole list is offered.
  EXPECT_EQ(keywords(""), "contents;editor;Index;");
  EXPECT_EQ(keywords("IN"), "Index;") << "without regard to case";
  EXPECT_EQ(keywords("inx"), "");
  EXPECT_EQ(help::TopicsWithAllWords(file, "the"), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(help::TopicsWithAllWords(file, "The DATE"), (std::vector<uint16_t>{1}))
      << "every word, without regard to case";
  // "date" is only in topic 1 and "read" only in topic 0, so no topic has both words and the
  // result is empty.
  EXPECT_EQ(help::TopicsWithAllWords(file, "date read"), (std::vector<uint16_t>{}));
  EXPECT_EQ(help::TopicsWithAllWords(file, "nowhere"), (std::vector<uint16_t>{}));
}

TEST(HelpCompiler, FaultsInTheSourceNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"% T\n== 1 A\n== 1 B\n", "line 3: context 1 is given to two topics"},
      {"% T\n== 1 A\nSee [there](5).\n", "line 3: a jump to context 5, which no topic has"},
      {"% T\n== 1 A\nSee [there](five).\n",
       "line 3: the jump to \"five\" does not name a context number"},
      {"% T\n== 1 A\nA **bold start.\n", "line 3: \"**\" is not closed"},
      {"% T\n== A\n", "line 2: a topic line is \"== <context> <title>\""},
      {"% T\nText.\n== 1 A\n", "line 2: text before the first topic"},
      {"== 1 A\n", "line 1: the file has no title line \"% <title>\""},
  };
  for (const Case& c : cases) {
    help::File file;
    std::vector<std::string> errors;
    EXPECT_FALSE(help::ParseSource(c.source, file, errors)) << c.source;
    // Fatal, because the next line reads errors[0].
    ASSERT_FALSE(errors.empty()) << c.source;
    EXPECT_EQ(errors[0], c.error) << c.source;
  }
}

TEST(HelpCompiler, TheGuideHasTheTopicsWithLinksToTheirAnchors) {
  // Topic titles take the "##" level in the guide, so a "##" heading inside a topic moves down to
  // "###". Anchors are made from the context: 300 gives "topic-300", and jumps to it become
  // "#topic-300".
  const std::string guide = help::MarkdownOf(Compiled(kSource));
  EXPECT_NE(guide.find("# Small Help\n"), std::string::npos);
  EXPECT_NE(guide.find("<a id=\"topic-300\"></a>\n\n## The reminder editor\n"), std::string::npos);
  EXPECT_NE(guide.find("[the editor](#topic-300) or **read** *on*."), std::string::npos);
  EXPECT_NE(guide.find("### Fields\n\n- The **date** of the reminder.\n- Its time.\n"),
            std::string::npos);
}

TEST(HelpFile, WhatIsWrittenReadsBack) {
  const help::File written = Compiled(kSource);
  const std::vector<uint8_t> bytes = help::WriteFile(written);
  help::File read;
  std::string error;
  ASSERT_TRUE(help::ReadFile(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_EQ(read.title, written.title);
  ASSERT_EQ(read.topics.size(), 2u);
  // Block 0 is the heading, so block 1 is the first bullet; its runs are "The ", "date" and " of
  // the reminder.".
  EXPECT_EQ(read.topics[1].blocks[1].runs[1].text, "date");
  EXPECT_EQ(read.keywords.size(), written.keywords.size());
  EXPECT_EQ(read.words.size(), written.words.size());
  // Plain text drops the styles and jumps, keeps "- " before bullets, and ends its lines with CR
  // LF. Only the title has an empty line after it.
  EXPECT_EQ(help::PlainText(read.topics[1]),
            "The reminder editor\r\n\r\nFields\r\n- The date of the reminder.\r\n- Its time.\r\n"
            "Back to the contents.\r\n");
}

TEST(HelpFile, DamagedFilesGiveAClearError) {
  const std::vector<uint8_t> good = Bytes();
  // Copies the good bytes and replaces one, so that a case differs from a readable file in a
  // single place. at() throws if the offset lies outside the file.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes.at(at) = value;
    return bytes;
  };
  // One byte more than the length that the header gives at offset 8.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // The first topic's context begins after the header (12 bytes), the
  // title section (4 + 2 + 10) and the topic section's size and count (6).
  const size_t firstContext = 12 + 16 + 6;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Offset 6 holds the format number, so 9 there shows up in the message. At firstContext, 12 + 16
  // + 6 = 34, the value 99 replaces the 8 that the second topic jumps to, which leaves that jump
  // without a topic. Offset 12 is the low byte of the title section's size, which was 2 + 10 = 12.
  const Case cases[] = {
      {"empty", {}, "is not a help file"},
      {"another kind of file", std::vector<uint8_t>(good.size(), 'x'), "is not a help file"},
      {"another version", with(6, 9),
       "was made for another version of the help program (format 9)"},
      {"longer than it says", longer, "is damaged"},
      {"a topic's context no jump finds", with(firstContext, 99), "is damaged"},
      {"a section larger than the file", with(12, 0xFF), "is damaged"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes), c.error) << c.what;
}

TEST(HelpFile, AFileCutAnywhereIsRefused) {
  const std::vector<uint8_t> good = Bytes();
  // Runs from no bytes at all to one byte short; the whole length is left out because that file
  // reads well.
  for (size_t size = 0; size < good.size(); ++size) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    const std::string error = ReadError(cut);
    // Two answers are allowed, since a very short piece may not yet be recognisable as a help
    // file. rfind with position 0 tests only the start of the message, so text may follow "is cut
    // short".
    EXPECT_TRUE(error == "is not a help file" || error.rfind("is cut short", 0) == 0)
        << size << " bytes: " << error;
  }
}

TEST(HelpFile, NoByteChangedMakesTheReaderGoOutOfBounds) {
  // Under the sanitizers this finds any read past the buffer.
  for (const std::vector<uint8_t>& good : {Bytes(), help::WriteFile(WithPictures())})
    for (size_t at = 0; at < good.size(); ++at) {
      // The smallest byte, the largest signed one and the largest unsigned one, put in turn at
      // each offset, push sizes, counts and indexes to their extremes.
      for (uint8_t value : {uint8_t{0}, uint8_t{0x7F}, uint8_t{0xFF}}) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        help::File file;
        std::string error;
        // Success is no failure here: a changed letter of a text, or a byte that already had the
        // value, leaves a readable file. Only a refusal must come with a message.
        if (!help::ReadFile(bytes.data(), bytes.size(), file, error)) {
          EXPECT_FALSE(error.empty());
        }
      }
    }
}

// ------------------------------------------------------------ pictures

// A 3 x 2 picture of three colours, which the loader gives for "Dots".
help::Picture Dots() {
  help::Picture picture;
  picture.width = 3;
  picture.height = 2;
  picture.colours = {0x000000, 0xFF0000, 0xFFFFFF};
  // Indexes into `colours`, row after row, width times height of them. The second row is the first
  // one reversed, so swapped rows would be noticed.
  picture.pixels = {0, 1, 2, 2, 1, 0};
  return picture;
}

// The picture loader handed to ParseSource. On false, the parser puts `error` behind the picture's
// name in its own message, as the case of "Nothing" further down shows.
bool LoadDots(const std::string& name, help::Picture& picture, std::string& error) {
  if (name != "Dots") {
    error = "no such picture";
    return false;
  }
  picture = Dots();
  return true;
}

// Shows the same picture twice, with a caption and without one, to test sharing and the empty
// caption together.
const char kPictureSource[] =
    "% Pictures\n"
    "== 1 Contents\n"
    "![Three dots in a row](Dots)\n"
    "== 2 Again\n"
    "Above.\n"
    "![](Dots)\n";

help::File WithPictures() {
  help::File file;
  std::vector<std::string> errors;
  EXPECT_TRUE(help::ParseSource(kPictureSource, file, errors, LoadDots))
      << (errors.empty() ? "" : errors[0]);
  return file;
}

TEST(HelpPictures, APictureIsStoredOnceAndReadBackWithItsCaption) {
  const help::File written = WithPictures();
  ASSERT_EQ(written.pictures.size(), 1u) << "two topics show one picture";
  const std::vector<uint8_t> bytes = help::WriteFile(written);
  help::File read;
  std::string error;
  ASSERT_TRUE(help::ReadFile(bytes.data(), bytes.size(), read, error)) << error;
  ASSERT_EQ(read.pictures.size(), 1u);
  EXPECT_EQ(read.pictures[0].name, "Dots");
  EXPECT_EQ(read.pictures[0].colours, Dots().colours);
  // Pixels take four bits, so a row of 3 fills 2 bytes with half a byte left over; the reader must
  // drop that half.
  EXPECT_EQ(read.pictures[0].pixels, Dots().pixels) << "odd widths pad their rows";
  const help::Block& block = read.topics[0].blocks.at(0);
  EXPECT_EQ(block.kind, help::BlockKind::Picture);
  // An index into file.pictures, not a count.
  EXPECT_EQ(block.picture, 0);
  EXPECT_EQ(help::PlainText(read.topics[0]), "Contents\r\n\r\n[Picture: Three dots in a row]\r\n");
  EXPECT_EQ(read.topics[1].blocks.at(1).runs.size(), 0u) << "a picture without caption";
  EXPECT_EQ(help::PlainText(read.topics[1]), "Again\r\n\r\nAbove.\r\n[Picture]\r\n");
  // The second topic shows the picture too, but without a caption, so it is not found: the
  // picture's name "Dots" is not indexed.
  EXPECT_EQ(help::TopicsWithAllWords(read, "dots"), (std::vector<uint16_t>{0}))
      << "captions are searched";
}

TEST(HelpPictures, TheGuideShowsThePictureWithItsCaption) {
  // The second argument is the folder that the picture links point to; the file name is the
  // picture's name with ".png". A caption is used twice, as the link's text and as an italic line
  // below.
  const std::string guide = help::MarkdownOf(WithPictures(), "pics");
  EXPECT_NE(guide.find("![Three dots in a row](pics/Dots.png)\n\n*Three dots in a row*\n"),
            std::string::npos)
      << guide;
  EXPECT_NE(guide.find("Above.\n\n![](pics/Dots.png)\n"), std::string::npos) << guide;
}

TEST(HelpPictures, FaultsOfPictureLinesNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"% T\n== 1 A\n![A](Nothing)\n", "line 3: the picture \"Nothing\": no such picture"},
      {"% T\n== 1 A\n![A](Dots\n", "line 3: a picture needs the form ![caption](name)"},
      {"% T\n![A](Dots)\n== 1 A\n", "line 2: a picture before the first topic"},
  };
  for (const Case& c : cases) {
    help::File file;
    std::vector<std::string> errors;
    EXPECT_FALSE(help::ParseSource(c.source, file, errors, LoadDots)) << c.source;
    ASSERT_FALSE(errors.empty()) << c.source;
    EXPECT_EQ(errors[0], c.error) << c.source;
  }
  help::File file;
  std::vector<std::string> errors;
  // Without a loader as fourth argument, even a well-formed picture line is an error.
  EXPECT_FALSE(help::ParseSource("% T\n== 1 A\n![A](Dots)\n", file, errors));
  EXPECT_EQ(errors.at(0), "line 3: the picture \"Dots\": pictures cannot be read here");
}

// The bytes of the help file with its one picture changed by `change`,
// which gets the offset of the picture's width in the file.
std::vector<uint8_t> PictureChanged(
    const std::function<void(std::vector<uint8_t>&, size_t)>& change) {
  // The offsets hold only while the picture section comes last and Dots() keeps its size and name:
  // the section takes 26 bytes, and the width stands 8 bytes after its start.
  std::vector<uint8_t> bytes = help::WriteFile(WithPictures());
  // The picture section ends the file: its count (2), the name (2 + 4),
  // width, height, colour count, 3 colours and 2 rows of 2 bytes.
  const size_t section = bytes.size() - (2 + 6 + 2 + 2 + 1 + 9 + 4);
  change(bytes, section + 2 + 6);
  return bytes;
}

TEST(HelpPictures, DamagedPictureDataGivesAClearError) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, size_t)> change;
    const char* error;
  };
  // From the width at w, the height is at w + 2, the colour count at w + 4, the colours at w + 5
  // and the pixels at w + 14. The bytes 0x01, 0x04 make a width of 0x0401 = 1025. A height of 3
  // needs 6 pixel bytes where 4 are left. The pixel byte 0x0F names colour 15 of a picture that
  // has 3.
  const Case cases[] = {
      {"as it was", [](std::vector<uint8_t>&, size_t) {}, ""},
      {"no width", [](std::vector<uint8_t>& b, size_t w) { b[w] = 0; }, "has a damaged picture"},
      {"wider than a picture may be",
       [](std::vector<uint8_t>& b, size_t w) { b[w] = 0x01, b[w + 1] = 0x04; },
       "has a damaged picture"},
      {"taller than its pixels", [](std::vector<uint8_t>& b, size_t w) { b[w + 2] = 3; },
       "has a damaged picture"},
      {"no colours", [](std::vector<uint8_t>& b, size_t w) { b[w + 4] = 0; },
       "has a damaged picture"},
      {"seventeen colours", [](std::vector<uint8_t>& b, size_t w) { b[w + 4] = 17; },
       "has a damaged picture"},
      {"a pixel of a colour it lacks",
       [](std::vector<uint8_t>& b, size_t w) { b[w + 5 + 9] = 0x0F; }, "has a damaged picture"},
      {"a block showing a picture the file lacks",
       [](std::vector<uint8_t>& b, size_t w) {
         // The section holds only its count, 0; the sizes say so.
         const size_t section = w - 8;
         b.resize(section + 2);
         b[section] = b[section + 1] = 0;
         auto put32 = [&](size_t at, size_t value) {
           // Low byte first, the order in which the format keeps its numbers.
           for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
         };
         // The section's size stands in the 4 bytes before it and does not count itself, so a lone
         // count makes it 2.
         put32(section - 4, 2);
         // The header's total length, taken after the resize. With both sizes right, the only
         // thing wrong is the block that still asks for picture 0.
         put32(8, b.size());
       },
       "is damaged"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadError(PictureChanged(c.change)), c.error) << c.what;
}

}  // namespace

// The help compiler on small sources, and the compiled format's reader on
// whole, damaged and cut files.
#include <gtest/gtest.h>

#include "help_format.h"
#include "help_source.h"

namespace {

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

help::File Compiled(const std::string& source) {
  help::File file;
  std::vector<std::string> errors;
  EXPECT_TRUE(help::ParseSource(source, file, errors)) << (errors.empty() ? "" : errors[0]);
  return file;
}

std::vector<uint8_t> Bytes() {
  return help::WriteFile(Compiled(kSource));
}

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
  EXPECT_EQ(file.keywords[0].word, "contents");
  EXPECT_EQ(file.keywords[1].word, "editor");
  EXPECT_EQ(file.keywords[2].word, "Index");
  EXPECT_EQ(file.keywords[2].topics, (std::vector<uint16_t>{0, 1}));
}

TEST(HelpCompiler, EveryWordOfTheTextIsIndexed) {
  const help::File file = Compiled(kSource);
  auto topicsOf = [&](const std::string& word) {
    for (const help::IndexEntry& entry : file.words)
      if (entry.word == word) return entry.topics;
    return std::vector<uint16_t>{};
  };
  EXPECT_EQ(topicsOf("date"), (std::vector<uint16_t>{1}));
  EXPECT_EQ(topicsOf("reminder"), (std::vector<uint16_t>{1})) << "titles count";
  EXPECT_EQ(topicsOf("the"), (std::vector<uint16_t>{0, 1})) << "lower case, each topic once";
}

TEST(HelpSearch, KeywordsFollowWhatIsTypedAndWordsFindTopics) {
  const help::File file = Compiled(kSource);
  auto keywords = [&](const std::string& typed) {
    std::string list;
    for (const help::IndexEntry* entry : help::KeywordsStartingWith(file, typed))
      list += entry->word + ";";
    return list;
  };
  EXPECT_EQ(keywords(""), "contents;editor;Index;");
  EXPECT_EQ(keywords("IN"), "Index;") << "without regard to case";
  EXPECT_EQ(keywords("inx"), "");
  EXPECT_EQ(help::TopicsWithAllWords(file, "the"), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(help::TopicsWithAllWords(file, "The DATE"), (std::vector<uint16_t>{1}))
      << "every word, without regard to case";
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
    ASSERT_FALSE(errors.empty()) << c.source;
    EXPECT_EQ(errors[0], c.error) << c.source;
  }
}

TEST(HelpCompiler, TheGuideHasTheTopicsWithLinksToTheirAnchors) {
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
  EXPECT_EQ(read.topics[1].blocks[1].runs[1].text, "date");
  EXPECT_EQ(read.keywords.size(), written.keywords.size());
  EXPECT_EQ(read.words.size(), written.words.size());
  EXPECT_EQ(help::PlainText(read.topics[1]),
            "The reminder editor\r\n\r\nFields\r\n- The date of the reminder.\r\n- Its time.\r\n"
            "Back to the contents.\r\n");
}

TEST(HelpFile, DamagedFilesGiveAClearError) {
  const std::vector<uint8_t> good = Bytes();
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes.at(at) = value;
    return bytes;
  };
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
  for (size_t size = 0; size < good.size(); ++size) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    const std::string error = ReadError(cut);
    EXPECT_TRUE(error == "is not a help file" || error.rfind("is cut short", 0) == 0)
        << size << " bytes: " << error;
  }
}

TEST(HelpFile, NoByteChangedMakesTheReaderGoOutOfBounds) {
  // Under the sanitizers this finds any read past the buffer.
  const std::vector<uint8_t> good = Bytes();
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t value : {uint8_t{0}, uint8_t{0x7F}, uint8_t{0xFF}}) {
      std::vector<uint8_t> bytes = good;
      bytes[at] = value;
      help::File file;
      std::string error;
      if (!help::ReadFile(bytes.data(), bytes.size(), file, error)) {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace

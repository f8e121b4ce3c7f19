// The compiled help file: what it holds, and its reading and writing.
//
// Layout (all numbers little-endian): the header "ZTHELP", a 16-bit
// version, the 32-bit size of the whole file, then five sections, each a
// 32-bit byte count and its bytes: the title, the topic table, the keyword
// index, the full-text index and the pictures. The first topic is the
// contents. Texts are a 16-bit length and their characters (Windows-1252).
//   topic:  context (32), title, block count (16), blocks
//   block:  kind (8), picture number (16, pictures only), run count (16),
//           runs (a picture's runs are its caption)
//   run:    style (8), jump context (32, jumps only), text
//   index:  entry count (32); per entry its word, a topic count (16) and
//           that many topic numbers (16)
//   pictures: count (16); per picture its name, width and height (16
//           each, 1 to kLargestPicture), a colour count (8, 1 to 16), that
//           many colours (red, green, blue), then the rows top first, two
//           pixels a byte (high half first), each row padded to a byte
// The reader trusts nothing: every count and length is checked against
// what is left, so a damaged or cut file gives an error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace help {

constexpr uint16_t kFormatVersion = 2;
// The widest and tallest picture a help file may hold, in pixels.
constexpr uint16_t kLargestPicture = 1024;

enum class BlockKind : uint8_t { Heading = 1, Paragraph = 2, Bullet = 3, Picture = 4 };
enum class RunStyle : uint8_t { Plain = 0, Bold = 1, Italic = 2, Jump = 3 };

struct Run {
  RunStyle style = RunStyle::Plain;
  uint32_t jump = 0;  // the context a jump leads to
  std::string text;
};

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  std::vector<Run> runs;
  uint16_t picture = 0;  // pictures only: the number of the picture
};

// A picture of up to 16 colours.
struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> colours;  // 0x00RRGGBB
  std::vector<uint8_t> pixels;    // a colour number per pixel, top row first
};

struct Topic {
  uint32_t context = 0;
  std::string title;
  std::vector<Block> blocks;
};

// A word (or keyword) and the topics, by number, that have it; entries
// sorted by word, without regard to case.
struct IndexEntry {
  std::string word;
  std::vector<uint16_t> topics;
};

struct File {
  std::string title;
  std::vector<Topic> topics;
  std::vector<IndexEntry> keywords;
  std::vector<IndexEntry> words;
  std::vector<Picture> pictures;
};

// The bytes of `file`; empty when it cannot be written (more than 65,535
// topics, a text longer than 65,535 characters).
std::vector<uint8_t> WriteFile(const File& file);
// Reads a compiled file. On failure `error` says what is wrong in words a
// user can read ("is not a help file", "is damaged", "is cut short", "has
// a damaged picture", ...).
bool ReadFile(const uint8_t* data, size_t size, File& out, std::string& error);

// The topic of a context, or -1.
int FindTopic(const File& file, uint32_t context);
// The topic's text without markup: title, then a line per block.
std::string PlainText(const Topic& topic);
// The words of a text as the full-text index keeps them: runs of letters
// and digits, in lower case.
std::vector<std::string> WordsOf(const std::string& text);

// The keyword entries that begin with `typed` (without regard to case),
// in index order.
std::vector<const IndexEntry*> KeywordsStartingWith(const File& file, const std::string& typed);
// The topics, by number, whose text has every word of `typed`.
std::vector<uint16_t> TopicsWithAllWords(const File& file, const std::string& typed);

}  // namespace help

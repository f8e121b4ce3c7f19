/*
 * Turns a help::File into the bytes of a compiled help file and back, and answers look-ups in a
 * File. WriteFile builds each section in a Writer of its own and joins them behind the header,
 * since a section's length is known only once it is complete. ReadFile checks the header, cuts the
 * body into one Reader per section and expects each parser to use up its section exactly. Topics
 * are read before the two indexes, whose topic numbers are checked against them. The look-ups at
 * the end work on the File passed in and keep no state.
 */
#include "help_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace help {
namespace {

constexpr char kMagic[6] = {'Z', 'T', 'H', 'E', 'L', 'P'};
// 6 characters, 2 bytes of version and 4 of size make 12, so the first section starts at offset
// 12.
constexpr size_t kHeaderSize = sizeof kMagic + 2 + 4;
// The most a 16-bit count or text length can hold. More must be refused before the cast to
// uint16_t, which would drop the high bits and write 65,536 as 0.
constexpr size_t kMaxCount = 0xFFFF;

// ------------------------------------------------------------ writing

class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  // Low byte first: 0x1234 goes out as 34 12. U32 sends its low half first in the same way.
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Refuses a text that is too long before writing any of it. What was written earlier stays in
  // the Writer, so on false the whole section has to be dropped, as WriteFile does.
  bool Text(const std::string& text) {
    if (text.size() > kMaxCount) return false;
    U16(static_cast<uint16_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return true;
  }
  void Section(const Writer& section) {
    U32(static_cast<uint32_t>(section.bytes_.size()));
    bytes_.insert(bytes_.end(), section.bytes_.begin(), section.bytes_.end());
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The picture number and the jump context are written only for the kinds that have them. ReadBlock
// tests the same kinds in the same order, so the two must change together.
bool WriteBlock(Writer& w, const Block& block) {
  if (block.runs.size() > kMaxCount) return false;
  w.U8(static_cast<uint8_t>(block.kind));
  if (block.kind == BlockKind::Picture) w.U16(block.picture);
  w.U16(static_cast<uint16_t>(block.runs.size()));
  for (const Run& run : block.runs) {
    w.U8(static_cast<uint8_t>(run.style));
    if (run.style == RunStyle::Jump) w.U32(run.jump);
    if (!w.Text(run.text)) return false;
  }
  return true;
}

// Relies on WriteFile having refused an empty list and more than kMaxCount topics, so the count
// fits its 16 bits.
bool WriteTopics(Writer& w, const std::vector<Topic>& topics) {
  w.U16(static_cast<uint16_t>(topics.size()));
  for (const Topic& topic : topics) {
    if (topic.blocks.size() > kMaxCount) return false;
    w.U32(topic.context);
    if (!w.Text(topic.title)) return false;
    w.U16(static_cast<uint16_t>(topic.blocks.size()));
    for (const Block& block : topic.blocks) {
      if (!WriteBlock(w, block)) return false;
    }
  }
  return true;
}

// The entry count has 32 bits; only the topics of a single entry are held to kMaxCount.
bool WriteIndex(Writer& w, const std::vector<IndexEntry>& entries) {
  w.U32(static_cast<uint32_t>(entries.size()));
  for (const IndexEntry& entry : entries) {
    if (entry.topics.size() > kMaxCount || !w.Text(entry.word)) return false;
    w.U16(static_cast<uint16_t>(entry.topics.size()));
    for (uint16_t topic : entry.topics) w.U16(topic);
  }
  return true;
}

// Holds a picture to the size and colour limits that ReadPicture enforces, and wants exactly one
// pixel for each place, which lets WritePictures index whole rows.
bool PictureFits(const Picture& p) {
  return p.width >= 1 && p.width <= kLargestPicture && p.height >= 1 &&
         p.height <= kLargestPicture && !p.colours.empty() && p.colours.size() <= 16 &&
         p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
}

bool WritePictures(Writer& w, const std::vector<Picture>& pictures) {
  if (pictures.size() > kMaxCount) return false;
  w.U16(static_cast<uint16_t>(pictures.size()));
  for (const Picture& p : pictures) {
    if (!PictureFits(p) || !w.Text(p.name)) return false;
    w.U16(static_cast<uint16_t>(p.width));
    w.U16(static_cast<uint16_t>(p.height));
    w.U8(static_cast<uint8_t>(p.colours.size()));
    for (uint32_t colour : p.colours) {
      // Red first, and the top 8 bits are dropped: 0x00FF8000 becomes FF 80 00.
      w.U8(static_cast<uint8_t>(colour >> 16));
      w.U8(static_cast<uint8_t>(colour >> 8));
      w.U8(static_cast<uint8_t>(colour));
    }
    for (int y = 0; y < p.height; ++y) {
      const uint8_t* row = &p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width)];
      for (int x = 0; x < p.width; x += 2) {
        // With an odd width the last low half is filled with 0: a row of the colours 1, 2, 3
        // becomes the two bytes 0x12 0x30.
        const uint8_t right = x + 1 < p.width ? row[x + 1] : 0;
        w.U8(static_cast<uint8_t>((row[x] & 0x0F) << 4 | (right & 0x0F)));
      }
    }
  }
  return true;
}

// ------------------------------------------------------------ reading

class Reader {
 public:
  // Borrows the bytes without copying them, so they must outlive this Reader and the section
  // Readers cut from it. at_ never passes size_, so size_ - at_ cannot wrap around.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U8(uint8_t& v) {
    if (size_ - at_ < 1) return false;
    v = data_[at_++];
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t lo = 0, hi = 0;
    // A failed read may still use up bytes: with one byte left, the low one is taken before the
    // high one fails. Callers give up at the first false and do not try again.
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | hi << 8);
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo = 0, hi = 0;
    if (!U16(lo) || !U16(hi)) return false;
    // Widened before the shift, because a uint16_t is promoted to a signed int and a high half of
    // 0x8000 or more would run into its sign bit.
    v = lo | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  bool Text(std::string& text) {
    uint16_t length = 0;
    // The length is compared with what is left instead of being added to at_, so no sum can
    // overflow.
    if (!U16(length) || size_ - at_ < length) return false;
    text.assign(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return true;
  }
  // A section: its bytes as a reader of their own.
  bool Section(Reader& section) {
    uint32_t length = 0;
    if (!U32(length) || size_ - at_ < length) return false;
    // The new Reader ends where the section ends, so a wrong count inside it cannot run on into
    // the next section.
    section = Reader(data_ + at_, length);
    at_ += length;
    return true;
  }
  bool AtEnd() const { return at_ == size_; }
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool ReadBlock(Reader& r, Block& block) {
  uint8_t kind = 0;
  uint16_t runs = 0;
  // Numbers outside the enum are refused before the cast, here and for the run style below, so
  // later code meets only named values.
  if (!r.U8(kind) || kind < 1 || kind > 4) return false;
  block.kind = static_cast<BlockKind>(kind);
  if (block.kind == BlockKind::Picture && !r.U16(block.picture)) return false;
  if (!r.U16(runs)) return false;
  for (uint16_t i = 0; i < runs; ++i) {
    Run run;
    uint8_t style = 0;
    if (!r.U8(style) || style > 3) return false;
    run.style = static_cast<RunStyle>(style);
    if (run.style == RunStyle::Jump && !r.U32(run.jump)) return false;
    if (!r.Text(run.text)) return false;
    block.runs.push_back(std::move(run));
  }
  return true;
}

bool ReadTopics(Reader& r, std::vector<Topic>& topics) {
  uint16_t count = 0;
  // A file without topics is refused, so a file that was read has at least topic 0.
  if (!r.U16(count) || count == 0) return false;
  for (uint16_t i = 0; i < count; ++i) {
    Topic topic;
    uint16_t blocks = 0;
    if (!r.U32(topic.context) || !r.Text(topic.title) || !r.U16(blocks)) return false;
    for (uint16_t b = 0; b < blocks; ++b) {
      Block block;
      if (!ReadBlock(r, block)) return false;
      topic.blocks.push_back(std::move(block));
    }
    topics.push_back(std::move(topic));
  }
  // Bytes left over mean that the counts and the section's length disagree, and the section is
  // refused.
  return r.AtEnd();
}

// Reads the keyword index and the word index alike. A topic number must be below topicCount, so it
// can be used directly as an index into the topics; entries keep the order of the file.
bool ReadIndex(Reader& r, size_t topicCount, std::vector<IndexEntry>& entries) {
  uint32_t count = 0;
  if (!r.U32(count)) return false;
  // Each entry takes at least four bytes, so a count beyond that is a lie.
  if (count > r.Left() / 4) return false;
  for (uint32_t i = 0; i < count; ++i) {
    IndexEntry entry;
    uint16_t topics = 0;
    if (!r.Text(entry.word) || !r.U16(topics)) return false;
    for (uint16_t t = 0; t < topics; ++t) {
      uint16_t topic = 0;
      if (!r.U16(topic) || topic >= topicCount) return false;
      entry.topics.push_back(topic);
    }
    entries.push_back(std::move(entry));
  }
  return r.AtEnd();
}

// One picture; its size is checked before any pixel is kept, so a damaged
// size cannot ask for more memory than the largest picture takes.
bool ReadPicture(Reader& r, Picture& p) {
  uint16_t width = 0, height = 0;
  uint8_t colours = 0;
  if (!r.Text(p.name) || !r.U16(width) || !r.U16(height) || !r.U8(colours)) return false;
  if (width < 1 || width > kLargestPicture || height < 1 || height > kLargestPicture ||
      colours < 1 || colours > 16)
    return false;
  p.width = width;
  p.height = height;
  for (uint8_t i = 0; i < colours; ++i) {
    uint8_t red = 0, green = 0, blue = 0;
    if (!r.U8(red) || !r.U8(green) || !r.U8(blue)) return false;
    p.colours.push_back(static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
                        blue);
  }
  // Half a byte per pixel, rounded up for each row: a width of 5 takes 3 bytes.
  const size_t rowBytes = (static_cast<size_t>(width) + 1) / 2;
  // Once this holds, the U8 in the loop below cannot fail, which is why its result is not tested.
  if (r.Left() < rowBytes * height) return false;
  p.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (size_t b = 0; b < rowBytes; ++b) {
      uint8_t two = 0;
      r.U8(two);
      const uint8_t halves[2] = {static_cast<uint8_t>(two >> 4), static_cast<uint8_t>(two & 0x0F)};
      // Skips the padding of an odd width: with width 3, b = 1 and h = 1 give place 3, which is
      // neither kept nor checked as a colour number.
      for (int h = 0; h < 2 && b * 2 + h < width; ++h) {
        // A pixel that is kept is below the colour count, so MakePictureBitmaps can look it up in
        // the colours without a test.
        if (halves[h] >= colours) return false;
        p.pixels.push_back(halves[h]);
      }
    }
  }
  return true;
}

bool ReadPictures(Reader& r, std::vector<Picture>& pictures) {
  uint16_t count = 0;
  if (!r.U16(count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    Picture picture;
    if (!ReadPicture(r, picture)) return false;
    pictures.push_back(std::move(picture));
  }
  return r.AtEnd();
}

// Every jump leads to a topic and every picture block to a picture.
bool ReferencesHold(const File& file) {
  for (const Topic& topic : file.topics)
    for (const Block& block : topic.blocks) {
      // Picture numbers start at 0, so in a file with 2 pictures the number 2 is already refused.
      if (block.kind == BlockKind::Picture && block.picture >= file.pictures.size()) return false;
      for (const Run& run : block.runs)
        if (run.style == RunStyle::Jump && FindTopic(file, run.jump) < 0) return false;
    }
  return true;
}

constexpr char kDamaged[] = "is damaged";
constexpr char kDamagedPicture[] = "has a damaged picture";

// The body after the header; the error names what is wrong, or is empty.
std::string ReadBody(Reader& r, File& out) {
  Reader title(nullptr, 0), topics(nullptr, 0), keywords(nullptr, 0), words(nullptr, 0),
      pictures(nullptr, 0);
  // Sections carry no mark of their own and are told apart by order alone, which must be the order
  // in WriteFile. Anything after the fifth is refused.
  if (!r.Section(title) || !r.Section(topics) || !r.Section(keywords) || !r.Section(words) ||
      !r.Section(pictures) || !r.AtEnd())
    return kDamaged;
  if (!title.Text(out.title) || !title.AtEnd()) return kDamaged;
  if (!ReadTopics(topics, out.topics)) return kDamaged;
  if (!ReadIndex(keywords, out.topics.size(), out.keywords)) return kDamaged;
  if (!ReadIndex(words, out.topics.size(), out.words)) return kDamaged;
  if (!ReadPictures(pictures, out.pictures)) return kDamagedPicture;
  // Has to come last, as a jump may lead to a later topic and the pictures are the final section.
  return ReferencesHold(out) ? "" : kDamaged;
}

}  // namespace

// An empty result can only mean a refusal, since a written file has at least its header.
std::vector<uint8_t> WriteFile(const File& file) {
  if (file.topics.empty() || file.topics.size() > kMaxCount) return {};
  Writer title, topics, keywords, words, pictures;
  if (!title.Text(file.title) || !WriteTopics(topics, file.topics) ||
      !WriteIndex(keywords, file.keywords) || !WriteIndex(words, file.words) ||
      !WritePictures(pictures, file.pictures))
    return {};
  Writer out;
  for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
  out.U16(kFormatVersion);
  out.U32(0);  // the file's size, filled in below
  out.Section(title);
  out.Section(topics);
  out.Section(keywords);
  out.Section(words);
  out.Section(pictures);
  std::vector<uint8_t>& bytes = out.bytes();
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // The size field follows the 6 characters and 2 bytes of version, at offset 8. A size of 300
  // (0x12C) is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  // `bytes` is a reference to the Writer's vector, so without the move the whole file would be
  // copied.
  return std::move(bytes);
}

// Empties `out` at the start and again when the body is refused, so a failed read leaves no
// half-filled File. On success `error` is not touched, and a caller that reuses the string must
// clear it.
bool ReadFile(const uint8_t* data, size_t size, File& out, std::string& error) {
  out = File();
  if (data == nullptr || size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    error = "is not a help file";
    return false;
  }
  Reader header(data + sizeof kMagic, kHeaderSize - sizeof kMagic);
  uint16_t version = 0;
  uint32_t declared = 0;
  // Neither read can fail, as the size check above has made sure of all 12 header bytes.
  header.U16(version);
  header.U32(declared);
  if (version != kFormatVersion) {
    error =
        "was made for another version of the help program (format " + std::to_string(version) + ")";
    return false;
  }
  if (declared > size) {
    error = "is cut short (" + std::to_string(size) + " of " + std::to_string(declared) + " bytes)";
    return false;
  }
  // A declared size below 12 would wrap the subtraction around. It also differs from `size`, which
  // is at least 12 here, so the empty body is then not parsed.
  Reader body(data + kHeaderSize, declared < kHeaderSize ? 0 : declared - kHeaderSize);
  // Trailing bytes count as damage too: the body is parsed only when the declared size matches
  // exactly.
  const std::string wrong = declared != size ? kDamaged : ReadBody(body, out);
  if (!wrong.empty()) {
    out = File();
    error = wrong;
    return false;
  }
  return true;
}

// Searches from the front, so if two topics share a context the first one is found.
int FindTopic(const File& file, uint32_t context) {
  for (size_t i = 0; i < file.topics.size(); ++i)
    if (file.topics[i].context == context) return static_cast<int>(i);
  return -1;
}

// Each block starts with a line break, which leaves a blank line after the title only: "Printing"
// with a bullet "Fast" gives "Printing", an empty line and "- Fast".
std::string PlainText(const Topic& topic) {
  std::string text = topic.title + "\r\n";
  for (const Block& block : topic.blocks) {
    text += "\r\n";
    if (block.kind == BlockKind::Bullet) text += "- ";
    if (block.kind == BlockKind::Picture) text += block.runs.empty() ? "[Picture" : "[Picture: ";
    for (const Run& run : block.runs) text += run.text;
    if (block.kind == BlockKind::Picture) text += "]";
  }
  return text + "\r\n";
}

// "Save-As 2" gives "save", "as" and "2". Repeated words are kept, in the order of the text.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // std::isalnum and std::tolower are undefined for negative values, which a plain char may have
    // from 0x80 up.
    unsigned char u = static_cast<unsigned char>(c);
    // In Windows-1252 the accented letters lie from 0xC0 up. They belong to words but keep their
    // case, as only ASCII is put in lower case.
    if (std::isalnum(u) || u >= 0xC0) {
      word += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is emptied before the next word.
      word.clear();
    }
  }
  // A text that ends in a letter or digit has no separator to close its last word.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The pointers lead into file.keywords and hold only while that vector is unchanged. An empty
// `typed` matches every entry.
std::vector<const IndexEntry*> KeywordsStartingWith(const File& file, const std::string& typed) {
  std::vector<const IndexEntry*> found;
  for (const IndexEntry& entry : file.keywords)
    if (entry.word.size() >= typed.size() &&
        strncasecmp(entry.word.c_str(), typed.c_str(), typed.size()) == 0)
      found.push_back(&entry);
  return found;
}

// Narrows the result word by word: topics 1, 3, 5 for one word and 3, 5, 9 for the next leave 3
// and 5. Text without any words finds nothing.
std::vector<uint16_t> TopicsWithAllWords(const File& file, const std::string& typed) {
  std::vector<uint16_t> found;
  bool first = true;
  for (const std::string& word : WordsOf(typed)) {
    auto entry = std::find_if(file.words.begin(), file.words.end(),
                              [&](const IndexEntry& e) { return e.word == word; });
    // A word missing from the index can be in no topic, so the rest need not be looked up.
    if (entry == file.words.end()) return {};
    std::vector<uint16_t> these = entry->topics;
    // std::set_intersection needs both lists in ascending order; the reader does not check the
    // order in the file.
    std::sort(these.begin(), these.end());
    // A flag is needed because an empty `found` could also mean that earlier words had no topic in
    // common.
    if (first) {
      found = these;
    } else {
      std::vector<uint16_t> both;
      std::set_intersection(found.begin(), found.end(), these.begin(), these.end(),
                            std::back_inserter(both));
      found = both;
    }
    first = false;
  }
  return found;
}

}  // namespace help

#include "help_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace help {
namespace {

constexpr char kMagic[6] = {'Z', 'T', 'H', 'E', 'L', 'P'};
constexpr size_t kHeaderSize = sizeof kMagic + 2 + 4;
constexpr size_t kMaxCount = 0xFFFF;

// ------------------------------------------------------------ writing

class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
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

bool WriteBlock(Writer& w, const Block& block) {
  if (block.runs.size() > kMaxCount) return false;
  w.U8(static_cast<uint8_t>(block.kind));
  w.U16(static_cast<uint16_t>(block.runs.size()));
  for (const Run& run : block.runs) {
    w.U8(static_cast<uint8_t>(run.style));
    if (run.style == RunStyle::Jump) w.U32(run.jump);
    if (!w.Text(run.text)) return false;
  }
  return true;
}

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

bool WriteIndex(Writer& w, const std::vector<IndexEntry>& entries) {
  w.U32(static_cast<uint32_t>(entries.size()));
  for (const IndexEntry& entry : entries) {
    if (entry.topics.size() > kMaxCount || !w.Text(entry.word)) return false;
    w.U16(static_cast<uint16_t>(entry.topics.size()));
    for (uint16_t topic : entry.topics) w.U16(topic);
  }
  return true;
}

// ------------------------------------------------------------ reading

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U8(uint8_t& v) {
    if (size_ - at_ < 1) return false;
    v = data_[at_++];
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t lo = 0, hi = 0;
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | hi << 8);
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo = 0, hi = 0;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  bool Text(std::string& text) {
    uint16_t length = 0;
    if (!U16(length) || size_ - at_ < length) return false;
    text.assign(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return true;
  }
  // A section: its bytes as a reader of their own.
  bool Section(Reader& section) {
    uint32_t length = 0;
    if (!U32(length) || size_ - at_ < length) return false;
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
  if (!r.U8(kind) || !r.U16(runs)) return false;
  if (kind < 1 || kind > 3) return false;
  block.kind = static_cast<BlockKind>(kind);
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
  return r.AtEnd();
}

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

bool JumpsLeadSomewhere(const File& file) {
  for (const Topic& topic : file.topics)
    for (const Block& block : topic.blocks)
      for (const Run& run : block.runs)
        if (run.style == RunStyle::Jump && FindTopic(file, run.jump) < 0) return false;
  return true;
}

bool ReadBody(Reader& r, File& out) {
  Reader title(nullptr, 0), topics(nullptr, 0), keywords(nullptr, 0), words(nullptr, 0);
  if (!r.Section(title) || !r.Section(topics) || !r.Section(keywords) || !r.Section(words))
    return false;
  if (!title.Text(out.title) || !title.AtEnd()) return false;
  if (!ReadTopics(topics, out.topics)) return false;
  if (!ReadIndex(keywords, out.topics.size(), out.keywords)) return false;
  if (!ReadIndex(words, out.topics.size(), out.words)) return false;
  return r.AtEnd() && JumpsLeadSomewhere(out);
}

}  // namespace

std::vector<uint8_t> WriteFile(const File& file) {
  if (file.topics.empty() || file.topics.size() > kMaxCount) return {};
  Writer title, topics, keywords, words;
  if (!title.Text(file.title) || !WriteTopics(topics, file.topics) ||
      !WriteIndex(keywords, file.keywords) || !WriteIndex(words, file.words))
    return {};
  Writer out;
  for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
  out.U16(kFormatVersion);
  out.U32(0);  // the file's size, filled in below
  out.Section(title);
  out.Section(topics);
  out.Section(keywords);
  out.Section(words);
  std::vector<uint8_t>& bytes = out.bytes();
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  return std::move(bytes);
}

bool ReadFile(const uint8_t* data, size_t size, File& out, std::string& error) {
  out = File();
  if (data == nullptr || size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    error = "is not a help file";
    return false;
  }
  Reader header(data + sizeof kMagic, kHeaderSize - sizeof kMagic);
  uint16_t version = 0;
  uint32_t declared = 0;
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
  Reader body(data + kHeaderSize, declared < kHeaderSize ? 0 : declared - kHeaderSize);
  if (declared != size || !ReadBody(body, out)) {
    out = File();
    error = "is damaged";
    return false;
  }
  return true;
}

int FindTopic(const File& file, uint32_t context) {
  for (size_t i = 0; i < file.topics.size(); ++i)
    if (file.topics[i].context == context) return static_cast<int>(i);
  return -1;
}

std::string PlainText(const Topic& topic) {
  std::string text = topic.title + "\r\n";
  for (const Block& block : topic.blocks) {
    text += "\r\n";
    if (block.kind == BlockKind::Bullet) text += "- ";
    for (const Run& run : block.runs) text += run.text;
  }
  return text + "\r\n";
}

std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u >= 0xC0) {
      word += static_cast<char>(u < 0x80 ? std::tolower(u) : u);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<const IndexEntry*> KeywordsStartingWith(const File& file, const std::string& typed) {
  std::vector<const IndexEntry*> found;
  for (const IndexEntry& entry : file.keywords)
    if (entry.word.size() >= typed.size() &&
        strncasecmp(entry.word.c_str(), typed.c_str(), typed.size()) == 0)
      found.push_back(&entry);
  return found;
}

std::vector<uint16_t> TopicsWithAllWords(const File& file, const std::string& typed) {
  std::vector<uint16_t> found;
  bool first = true;
  for (const std::string& word : WordsOf(typed)) {
    auto entry = std::find_if(file.words.begin(), file.words.end(),
                              [&](const IndexEntry& e) { return e.word == word; });
    if (entry == file.words.end()) return {};
    std::vector<uint16_t> these = entry->topics;
    std::sort(these.begin(), these.end());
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

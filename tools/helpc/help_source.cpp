/*
 * Compiles the help markup into a File of topics, pictures, keywords and words, and renders such a
 * File as Markdown. ParseSource feeds the source line by line to ParseLine, which gathers
 * paragraph text in the Parser and hands other lines to the function for their kind. Blocks,
 * keywords and pictures go to the newest topic, so a topic line must come before them. Mistakes
 * are collected while parsing goes on, and jumps are checked and the indexes filled only after the
 * last line. MarkdownOf works from the finished File alone.
 */
#include "help_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <strings.h>

namespace help {
namespace {

// A jump waits here until the whole source is read, since it may lead to a topic further down.
struct PendingJump {
  uint32_t context;
  int line;
};

// Makes "Ruler" and "ruler" one keyword, which keeps the spelling met first.
bool CaseLess(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// The state shared by the line functions during one ParseSource call. It refers to the caller's
// file and error list and owns neither.
struct Parser {
  Parser(File& f, std::vector<std::string>& e) : file(f), errors(e) {}
  File& file;
  std::vector<std::string>& errors;
  std::vector<PendingJump> jumps;
  std::map<std::string, std::set<uint16_t>, bool (*)(const std::string&, const std::string&)>
      keywords{CaseLess};
  // The joined lines of the paragraph being read; empty means that none is open.
  std::string paragraph;
  int paragraphLine = 0;
  int line = 0;
  const PictureLoader* loadPicture = nullptr;

  // Records the mistake and lets parsing go on, so that one run can report several. A single entry
  // is enough to make ParseSource return false.
  void Error(int at, const std::string& what) {
    errors.push_back("line " + std::to_string(at) + ": " + what);
  }
  Topic* Current() { return file.topics.empty() ? nullptr : &file.topics.back(); }
};

// Takes off the '\r' as well, so sources with CRLF line ends parse alike.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Joins text to the previous run when the style is the same. Jumps are never joined, because two
// in a row may have different targets.
void AddRun(Block& block, RunStyle style, const std::string& text, uint32_t jump = 0) {
  if (text.empty()) return;
  if (style != RunStyle::Jump && !block.runs.empty() && block.runs.back().style == style) {
    block.runs.back().text += text;
    return;
  }
  block.runs.push_back(Run{style, jump, text});
}

// Splits a line of text into runs by its **bold**, *italic* and [jump](n).
Block InlineRuns(Parser& p, BlockKind kind, const std::string& text, int at) {
  Block block;
  block.kind = kind;
  size_t i = 0;
  std::string plain;
  // Plain text gathers until markup is met and must be added before the styled run, or the runs
  // would change order.
  auto flush = [&] {
    AddRun(block, RunStyle::Plain, plain);
    plain.clear();
  };
  while (i < text.size()) {
    // The double star is tried first, or bold text would be read as an empty italic. In "a **b**
    // c" the mark is at 2, the closing one is found at 5, the run is the one character at 4, and
    // reading goes on at 7. The text between marks is taken as it is, so marks do not nest.
    if (text.compare(i, 2, "**") == 0 || text[i] == '*') {
      const std::string mark = text.compare(i, 2, "**") == 0 ? "**" : "*";
      size_t end = text.find(mark, i + mark.size());
      if (end == std::string::npos) {
        p.Error(at, "\"" + mark + "\" is not closed");
        return block;
      }
      flush();
      AddRun(block, mark.size() == 2 ? RunStyle::Bold : RunStyle::Italic,
             text.substr(i + mark.size(), end - i - mark.size()));
      i = end + mark.size();
    } else if (text[i] == '[') {
      size_t close = text.find("](", i);
      // A missing "](" passes its npos on, so the one test below covers both missing parts.
      size_t end = close == std::string::npos ? close : text.find(')', close);
      if (end == std::string::npos) {
        p.Error(at, "a jump needs the form [text](context)");
        return block;
      }
      std::string target = text.substr(close + 2, end - close - 2);
      char* rest = nullptr;
      unsigned long context = std::strtoul(target.c_str(), &rest, 10);
      // The conversion stops at the first character that is no digit, so "12a" leaves "a" and is
      // refused. The upper limit matters where unsigned long has 64 bits, as contexts are kept in
      // 32.
      if (target.empty() || *rest != '\0' || context > 0xFFFFFFFFUL) {
        p.Error(at, "the jump to \"" + target + "\" does not name a context number");
        return block;
      }
      flush();
      AddRun(block, RunStyle::Jump, text.substr(i + 1, close - i - 1),
             static_cast<uint32_t>(context));
      p.jumps.push_back({static_cast<uint32_t>(context), at});
      i = end + 1;
    } else {
      plain += text[i++];
    }
  }
  flush();
  return block;
}

void AddBlock(Parser& p, BlockKind kind, const std::string& text, int at) {
  Topic* topic = p.Current();
  if (topic == nullptr) {
    p.Error(at, "text before the first topic");
    return;
  }
  topic->blocks.push_back(InlineRuns(p, kind, text, at));
}

// Does nothing when no paragraph is open, so callers need not check first.
void EndParagraph(Parser& p) {
  if (!p.paragraph.empty()) AddBlock(p, BlockKind::Paragraph, p.paragraph, p.paragraphLine);
  p.paragraph.clear();
}

// The line "== 200 Getting started" arrives as "200 Getting started": the first word is the
// context and the trimmed remainder the title. A refused topic is not added, so the lines after it
// go to the previous topic, but the recorded error already makes the parse fail.
void StartTopic(Parser& p, const std::string& rest) {
  std::istringstream in(rest);
  std::string number;
  in >> number;
  char* end = nullptr;
  unsigned long context = std::strtoul(number.c_str(), &end, 10);
  std::string title;
  std::getline(in, title);
  title = Trim(title);
  if (number.empty() || *end != '\0' || title.empty() || context > 0xFFFFFFFFUL) {
    p.Error(p.line, "a topic line is \"== <context> <title>\"");
    return;
  }
  if (FindTopic(p.file, static_cast<uint32_t>(context)) >= 0) {
    p.Error(p.line, "context " + number + " is given to two topics");
    return;
  }
  p.file.topics.push_back(Topic{static_cast<uint32_t>(context), title, {}});
}

void AddKeywords(Parser& p, const std::string& list) {
  if (p.Current() == nullptr) {
    p.Error(p.line, "keywords before the first topic");
    return;
  }
  std::istringstream in(list);
  std::string keyword;
  // Empty pieces are skipped, so "strip; ruler;" gives two keywords. Each maps to the topic's
  // position in the file, not its context, and the set keeps a repeated keyword from listing the
  // topic twice.
  while (std::getline(in, keyword, ';')) {
    keyword = Trim(keyword);
    if (!keyword.empty())
      p.keywords[keyword].insert(static_cast<uint16_t>(p.file.topics.size() - 1));
  }
}

// A picture line "![caption](Name)": the picture is loaded once, however
// many topics show it.
void AddPicture(Parser& p, const std::string& text) {
  const size_t close = text.find("](");
  if (close == std::string::npos || text.back() != ')') {
    p.Error(p.line, "a picture needs the form ![caption](name)");
    return;
  }
  // In "![The strip](HelpStrip)", 23 characters long, "](" is at 11: the name is the 23 - 11 - 3 =
  // 9 characters from 13, the caption the 9 from 2.
  const std::string name = text.substr(close + 2, text.size() - close - 3);
  const std::string caption = Trim(text.substr(2, close - 2));
  Topic* topic = p.Current();
  if (topic == nullptr) return p.Error(p.line, "a picture before the first topic");
  int number = -1;
  for (size_t i = 0; i < p.file.pictures.size(); ++i)
    if (p.file.pictures[i].name == name) number = static_cast<int>(i);
  if (number < 0) {
    Picture picture;
    std::string error = "pictures cannot be read here";
    // The tests run in this order so that an empty loader, the default of ParseSource, is not
    // called; the message set above then stands.
    if (name.empty() || !*p.loadPicture || !(*p.loadPicture)(name, picture, error))
      return p.Error(p.line, "the picture \"" + name + "\": " + error);
    picture.name = name;
    number = static_cast<int>(p.file.pictures.size());
    p.file.pictures.push_back(std::move(picture));
  }
  Block block = InlineRuns(p, BlockKind::Picture, caption, p.line);
  block.picture = static_cast<uint16_t>(number);
  topic->blocks.push_back(std::move(block));
}

// Tells the kinds of line apart by their first characters; what matches none of them is paragraph
// text.
void ParseLine(Parser& p, const std::string& raw) {
  const std::string text = Trim(raw);
  // Returns without closing the paragraph, so the text before and after a comment line is joined.
  if (text.rfind("//", 0) == 0) return;
  if (text.empty()) return EndParagraph(p);
  // Only a title before the first topic; later such a line is ordinary text.
  if (text.rfind("% ", 0) == 0 && p.file.topics.empty()) {
    p.file.title = Trim(text.substr(2));
  } else if (text.rfind("== ", 0) == 0) {
    EndParagraph(p);
    StartTopic(p, text.substr(3));
  } else if (text.rfind("keywords:", 0) == 0) {
    EndParagraph(p);
    AddKeywords(p, text.substr(9));
  } else if (text.rfind("## ", 0) == 0) {
    EndParagraph(p);
    AddBlock(p, BlockKind::Heading, Trim(text.substr(3)), p.line);
  } else if (text.rfind("![", 0) == 0) {
    EndParagraph(p);
    AddPicture(p, text);
  } else if (text.rfind("- ", 0) == 0) {
    EndParagraph(p);
    AddBlock(p, BlockKind::Bullet, Trim(text.substr(2)), p.line);
  } else {
    // Errors found in a paragraph name its first line, because its markup is read only once the
    // whole is joined.
    if (p.paragraph.empty()) p.paragraphLine = p.line;
    p.paragraph += (p.paragraph.empty() ? "" : " ") + text;
  }
}

// Needs the finished topics. The map and sets give the words in sorted order, each with its topic
// positions ascending and without repeats.
void BuildWordIndex(File& file) {
  std::map<std::string, std::set<uint16_t>> words;
  for (size_t t = 0; t < file.topics.size(); ++t) {
    const uint16_t number = static_cast<uint16_t>(t);
    for (const std::string& w : WordsOf(file.topics[t].title)) words[w].insert(number);
    for (const Block& block : file.topics[t].blocks)
      for (const Run& run : block.runs)
        for (const std::string& w : WordsOf(run.text)) words[w].insert(number);
  }
  for (auto& [word, topics] : words) file.words.push_back({word, {topics.begin(), topics.end()}});
}

// The Markdown of a run of text: the characters Markdown would read as
// markup are escaped.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '*' || c == '_' || c == '[' || c == ']' || c == '`' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The "#topic-" links must match the anchors that MarkdownOf writes before each topic.
std::string MarkdownRuns(const Block& block) {
  std::string out;
  for (const Run& run : block.runs) {
    switch (run.style) {
      case RunStyle::Plain: out += Escaped(run.text); break;
      // Appended piece by piece: g++ 12 at -O3 misreads a literal added
      // to a temporary string as an overlapping copy.
      case RunStyle::Bold: out.append("**").append(Escaped(run.text)).append("**"); break;
      case RunStyle::Italic: out.append("*").append(Escaped(run.text)).append("*"); break;
      case RunStyle::Jump:
        out.append("[").append(Escaped(run.text)).append("](#topic-");
        out.append(std::to_string(run.jump)).append(")");
        break;
    }
  }
  return out;
}

}  // namespace

bool ParseSource(const std::string& source, File& out, std::vector<std::string>& errors,
                 const PictureLoader& pictures) {
  out = File();
  errors.clear();
  Parser p(out, errors);
  // The caller's loader outlives the parser, which exists only during this call.
  p.loadPicture = &pictures;
  std::istringstream in(source);
  std::string raw;
  while (std::getline(in, raw)) {
    ++p.line;
    ParseLine(p, raw);
  }
  // The last paragraph may have no empty line after it to close it.
  EndParagraph(p);
  if (out.title.empty()) p.Error(1, "the file has no title line \"% <title>\"");
  if (out.topics.empty()) p.Error(p.line, "the file has no topic");
  for (const PendingJump& jump : p.jumps)
    if (FindTopic(out, jump.context) < 0)
      p.Error(jump.line,
              "a jump to context " + std::to_string(jump.context) + ", which no topic has");
  for (auto& [keyword, topics] : p.keywords)
    out.keywords.push_back({keyword, {topics.begin(), topics.end()}});
  BuildWordIndex(out);
  return errors.empty();
}

std::string PictureFileName(const Picture& picture) {
  return picture.name + ".png";
}

std::string MarkdownOf(const File& file, const std::string& pictureFolder) {
  std::string out = "<!-- Made from the help source by the help compiler: edit the source. -->\n\n";
  out += "# " + Escaped(file.title) + "\n";
  for (const Topic& topic : file.topics) {
    out += "\n<a id=\"topic-" + std::to_string(topic.context) + "\"></a>\n\n";
    out += "## " + Escaped(topic.title) + "\n";
    BlockKind previous = BlockKind::Heading;
    for (const Block& block : topic.blocks) {
      // Bullets in a row get no empty line between them and so form one list. Starting from
      // Heading gives the first block its empty line even when it is a bullet.
      if (!(block.kind == BlockKind::Bullet && previous == BlockKind::Bullet)) out += "\n";
      if (block.kind == BlockKind::Heading) out += "### ";
      if (block.kind == BlockKind::Bullet) out += "- ";
      if (block.kind == BlockKind::Picture) {
        const Picture& picture = file.pictures.at(block.picture);
        out.append("![").append(MarkdownRuns(block)).append("](").append(pictureFolder);
        out.append("/").append(PictureFileName(picture)).append(")\n");
        // The help window sets the caption under the picture, in italics.
        if (!block.runs.empty()) out.append("\n*").append(MarkdownRuns(block)).append("*\n");
      } else {
        out += MarkdownRuns(block) + "\n";
      }
      previous = block.kind;
    }
  }
  return out;
}

}  // namespace help

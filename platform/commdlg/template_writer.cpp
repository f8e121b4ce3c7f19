/*
 * Builds a dialog template as a run of bytes. The constructor fills the header, each Item call
 * appends one control to a separate buffer, and Data joins the two and writes in the item count,
 * which is known only then. Word and Text do the encoding, and the order of their calls is the
 * layout itself, so a field moved or widened shifts everything after it.
 */
#include "commdlg/template_writer.h"

#include "winapi/styles.h"

namespace zt::cdlg {

namespace {
constexpr int kPointSize = 8;
constexpr const char* kFace = "MS Sans Serif";
}  // namespace

// Low byte first: 0x1234 is written as 34, 12.
void TemplateWriter::Word(std::vector<uint8_t>& to, uint16_t w) {
  to.push_back(static_cast<uint8_t>(w));
  to.push_back(static_cast<uint8_t>(w >> 8));
}

void TemplateWriter::Text(std::vector<uint8_t>& to, const std::string& s) {
  to.insert(to.end(), s.begin(), s.end());
  to.push_back(0);
}

TemplateWriter::TemplateWriter(int cx, int cy, const std::string& caption) {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  Word(header_, static_cast<uint16_t>(style));
  Word(header_, static_cast<uint16_t>(style >> 16));
  header_.push_back(0);  // item count, set by Data()
  Word(header_, 0);      // x, y: the dialog manager places it over the owner
  Word(header_, 0);
  Word(header_, static_cast<uint16_t>(cx));
  Word(header_, static_cast<uint16_t>(cy));
  header_.push_back(0);  // no menu
  header_.push_back(0);  // the dialog class
  Text(header_, caption);
  Word(header_, kPointSize);
  Text(header_, kFace);
}

TemplateWriter& TemplateWriter::Item(Cls cls, const std::string& text, int id, DWORD style, int x,
                                     int y, int cx, int cy) {
  Word(items_, static_cast<uint16_t>(x));
  Word(items_, static_cast<uint16_t>(y));
  Word(items_, static_cast<uint16_t>(cx));
  Word(items_, static_cast<uint16_t>(cy));
  Word(items_, static_cast<uint16_t>(id));
  style |= WS_CHILD | WS_VISIBLE;
  Word(items_, static_cast<uint16_t>(style));
  Word(items_, static_cast<uint16_t>(style >> 16));
  items_.push_back(static_cast<uint8_t>(cls));
  Text(items_, text);
  items_.push_back(0);  // no creation data
  ++count_;
  return *this;
}

// Joins into a third buffer, so items can still be added and Data called again.
const void* TemplateWriter::Data() {
  bytes_ = header_;
  // The count follows the four style bytes, hence index 4; one byte holds at most 255.
  bytes_[4] = static_cast<uint8_t>(count_);
  bytes_.insert(bytes_.end(), items_.begin(), items_.end());
  return bytes_.data();
}

}  // namespace zt::cdlg

// Dialog templates written in memory in the compiled 16-bit layout, for the
// dialogs of this library: they are run by DialogBoxIndirectParam, so they
// look and behave like every other dialog of the dialog manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/types.h"

namespace zt::cdlg {

// The predefined classes, written as their class byte.
enum class Cls : uint8_t {
  Button = 0x80,
  Edit = 0x81,
  Static = 0x82,
  ListBox = 0x83,
  ScrollBar = 0x84,
  ComboBox = 0x85
};

class TemplateWriter {
 public:
  // A modal frame with a caption and the system menu, 8-point dialog font.
  TemplateWriter(int cx, int cy, const std::string& caption);
  // A control, visible and a child; `style` adds the rest.
  TemplateWriter& Item(Cls cls, const std::string& text, int id, DWORD style, int x, int y, int cx,
                       int cy);
  // The finished template; valid until the writer changes or goes.
  const void* Data();

 private:
  void Word(std::vector<uint8_t>& to, uint16_t w);
  void Text(std::vector<uint8_t>& to, const std::string& s);
  std::vector<uint8_t> header_;
  std::vector<uint8_t> items_;
  std::vector<uint8_t> bytes_;
  int count_ = 0;
};

}  // namespace zt::cdlg

// Dialog templates (RT_DIALOG) read back from their 16-bit binary layout;
// docs/architecture/resources.md gives the layout byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zt::rsrc {

// A text of a template that may instead name a resource by number (a
// dialog's menu, an icon control's icon).
struct TemplateText {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::string text;
};

struct DialogItemTemplate {
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint16_t id = 0;                       // 0xFFFF for -1
  uint32_t style = 0;
  uint32_t exStyle = 0;
  // Predefined classes are stored as one byte: 0x80 BUTTON, 0x81 EDIT,
  // 0x82 STATIC, 0x83 LISTBOX, 0x84 SCROLLBAR, 0x85 COMBOBOX. className
  // always holds the name ("BUTTON" for 0x80); classByte is 0 for a class
  // given by name.
  uint8_t classByte = 0;
  std::string className;
  TemplateText text;
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  bool hasMenu = false;
  TemplateText menu;
  std::string className;  // empty: the standard dialog class
  std::string caption;
  bool hasFont = false;  // DS_SETFONT
  uint16_t pointSize = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// nullopt when the bytes are not a complete template.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> bytes);

}  // namespace zt::rsrc

// A topic laid out for a width: words placed in lines, in the fonts of
// their style, each piece of a jump knowing its jump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help_format.h"
#include "winapi.h"

enum FontKind {
  kFontTitle,
  kFontHeading,
  kFontBody,
  kFontBold,
  kFontItalic,
  kFontJump,
  kFontCount
};

struct Piece {
  int x = 0, y = 0, width = 0, height = 0;
  FontKind font = kFontBody;
  std::string text;
  int jump = -1;  // the number of the jump in the topic, or -1
  uint32_t jumpContext = 0;
  int picture = -1;  // a picture piece: the number of the help file's picture
};

struct Layout {
  std::vector<Piece> pieces;
  int height = 0;  // of everything laid out
  int jumpCount = 0;
};

void CreateHelpFonts();
void DeleteHelpFonts();
HFONT HelpFont(FontKind kind);
// Lays out the notice (if any), the title and the blocks within `width`
// pixels, measuring with `dc`; a picture block is its picture (of
// `pictures`) at the left margin with its caption under it in italics.
Layout LayOutTopic(HDC dc, const help::Topic& topic, const std::vector<help::Picture>& pictures,
                   const std::string& notice, int width);

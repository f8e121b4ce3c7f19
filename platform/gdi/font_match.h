// Finding the font file for a logical font, and listing the installed
// faces, through fontconfig (opened for the purpose and closed when idle:
// fontconfig_library.h). Matches are remembered, so asking again for the
// same face opens nothing.
#pragma once

#include <string>
#include <vector>

#include "winapi/gdi.h"

namespace zt::gdi {

struct FaceMatch {
  std::string file;
  int index = 0;
  std::string family;
  std::string style;
  int weight = FW_NORMAL;  // of the face found
  bool italic = false;     // of the face found
  bool fixedPitch = false;
};

FaceMatch MatchFace(const LOGFONT& font);
// Forgets the matches remembered in memory (tests).
void ForgetRememberedMatches();

struct FaceStyle {
  std::string family;
  std::string style;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
};
// Scalable faces with Latin characters, sorted by family then weight.
std::vector<FaceStyle> ListFaces();

}  // namespace zt::gdi

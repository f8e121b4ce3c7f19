// The font dialog's lists: the families of the installed scalable faces
// (from the platform's font code, which asks fontconfig once for all of
// them), each with the styles it offers, and the sizes.
#pragma once

#include <string>
#include <vector>

#include "winapi/gdi.h"

namespace zt::cdlg {

struct StyleChoice {
  std::string name;  // "Regular", "Italic", "Bold", "Bold Italic", or the face's own
  int weight = FW_NORMAL;
  bool italic = false;
  bool simulated = false;  // no face of its own: the renderer slants or thickens
};

struct Family {
  std::string name;
  bool fixedPitch = false;
  std::vector<StyleChoice> styles;
};

// The families in name order. Without simulations only the styles the
// family has faces for are offered.
std::vector<Family> ListFamilies(bool fixedPitchOnly, bool simulations);

// The style of `family` nearest to a weight and slant.
int NearestStyle(const Family& family, int weight, bool italic);

// The sizes offered (points), within [low, high].
std::vector<int> StandardSizes(int low, int high);

}  // namespace zt::cdlg

/*
 * Turns the flat list of installed faces into what the font dialog shows. ListFamilies cuts the
 * sorted faces into one run per family, has StylesOf build the styles of each run, drops families
 * that fail the filters and then sorts by name. NearestStyle works on a finished family, and the
 * index it returns counts in that family's styles.
 */
#include "commdlg/font_list.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "gdi/font_match.h"

namespace zt::cdlg {

namespace {

// These are bands, not exact weights: 500 counts as regular and 600 as bold, while 300 and 900
// fall outside both and are listed under their own names.
bool RegularWeight(int w) {
  return w >= 350 && w < 600;
}
bool BoldWeight(int w) {
  return w >= 600 && w < 800;
}

bool Has(const std::vector<gdi::FaceStyle>& faces, bool bold, bool italic) {
  return std::any_of(faces.begin(), faces.end(), [&](const gdi::FaceStyle& f) {
    return f.italic == italic && (bold ? BoldWeight(f.weight) : RegularWeight(f.weight));
  });
}

std::vector<StyleChoice> StylesOf(const std::vector<gdi::FaceStyle>& faces, bool simulations) {
  std::vector<StyleChoice> styles;
  const StyleChoice standard[] = {{"Regular", FW_NORMAL, false, false},
                                  {"Italic", FW_NORMAL, true, false},
                                  {"Bold", FW_BOLD, false, false},
                                  {"Bold Italic", FW_BOLD, true, false}};
  for (const StyleChoice& s : standard) {
    bool real = Has(faces, s.weight == FW_BOLD, s.italic);
    if (!real && !simulations) continue;
    StyleChoice c = s;
    // With simulations on, a family that has only a Light face still gets all four standard
    // styles, each marked simulated.
    c.simulated = !real;
    styles.push_back(c);
  }
  // Weights beyond regular and bold (light, black...) under their own names.
  for (const gdi::FaceStyle& f : faces) {
    if (RegularWeight(f.weight) || BoldWeight(f.weight) || f.style.empty()) continue;
    bool known = std::any_of(styles.begin(), styles.end(),
                             [&](const StyleChoice& c) { return c.name == f.style; });
    if (!known) styles.push_back(StyleChoice{f.style, f.weight, f.italic, false});
  }
  return styles;
}

}  // namespace

std::vector<Family> ListFamilies(bool fixedPitchOnly, bool simulations) {
  std::vector<gdi::FaceStyle> faces = gdi::ListFaces();  // sorted by family
  std::vector<Family> families;
  size_t i = 0;
  while (i < faces.size()) {
    // Grouping compares neighbours only, so it relies on the sorted order.
    size_t end = i;
    while (end < faces.size() && faces[end].family == faces[i].family) ++end;
    std::vector<gdi::FaceStyle> own(faces.begin() + static_cast<long>(i),
                                    faces.begin() + static_cast<long>(end));
    Family family{faces[i].family, faces[i].fixedPitch, StylesOf(own, simulations)};
    // Step on before the filters below; a continue would otherwise repeat this family forever.
    i = end;
    if (fixedPitchOnly && !family.fixedPitch) continue;
    if (!family.styles.empty()) families.push_back(std::move(family));
  }
  // The list shows them in the order a reader looks them up: without regard
  // to case.
  std::stable_sort(families.begin(), families.end(), [](const Family& a, const Family& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return families;
}

int NearestStyle(const Family& family, int weight, bool italic) {
  int best = 0, bestCost = 1 << 30;
  for (size_t i = 0; i < family.styles.size(); ++i) {
    const StyleChoice& s = family.styles[i];
    // A wrong slant costs 1000, so it outweighs ordinary weight gaps. Asking for 700 italic among
    // Regular 400, Italic 400 and Bold 700 costs 1300, 300 and 1000, so Italic wins; ties go to
    // the earlier style.
    int cost = std::abs(s.weight - weight) + (s.italic != italic ? 1000 : 0);
    if (cost < bestCost) bestCost = cost, best = static_cast<int>(i);
  }
  return best;
}

std::vector<int> StandardSizes(int low, int high) {
  static const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  std::vector<int> sizes;
  for (int s : kSizes)
    if (s >= low && s <= high) sizes.push_back(s);
  return sizes;
}

}  // namespace zt::cdlg

// Font matching opens fontconfig for a match and closes it when the program
// goes idle; what it found is remembered and stays the same.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "gdi/face_cache.h"
#include "gdi/fontconfig_library.h"
#include "gdi/font_match.h"
#include "kernel/idle.h"

namespace {

using zt::gdi::FaceMatch;
using zt::gdi::FontconfigOpen;
using zt::gdi::MatchFace;

bool FontconfigMapped() {
  void* so = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (so) dlclose(so);
  return so != nullptr;
}

void CloseWhenIdle() {
  zt::RunIdleTasks();
  ASSERT_FALSE(FontconfigOpen());
  ASSERT_FALSE(FontconfigMapped());
}

struct Case {
  const char* face;
  BYTE pitchAndFamily;
  int weight;
  bool italic;
  const char* family;  // of the face found
  bool fixedPitch;
};

// Requests no other test makes, so that each one opens fontconfig.
constexpr Case kCases[] = {
    {"Courier New", FIXED_PITCH, FW_SEMIBOLD, true, "Liberation Mono", true},
    {"Tms Rmn", 0, FW_LIGHT, true, "Liberation Serif", false},
    {"", FF_ROMAN, FW_EXTRABOLD, false, "Liberation Serif", false},
    {"Helv", 0, FW_MEDIUM, false, "Liberation Sans", false},
};

LOGFONT Request(const Case& c) {
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfWeight = c.weight;
  lf.lfItalic = c.italic;
  lf.lfPitchAndFamily = c.pitchAndFamily;
  std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
  return lf;
}

bool Same(const FaceMatch& a, const FaceMatch& b) {
  return a.file == b.file && a.index == b.index && a.family == b.family && a.style == b.style &&
         a.weight == b.weight && a.italic == b.italic && a.fixedPitch == b.fixedPitch;
}

TEST(FontMatch, OpensFontconfigForANewRequestAndClosesItWhenIdle) {
  // No faces from earlier runs: every request here is new.
  setenv("ZT_FACE_CACHE", "", 1);
  zt::gdi::ForgetFaceCache();
  CloseWhenIdle();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.face[0] ? c.face : "(no face)");
    FaceMatch found = MatchFace(Request(c));
    EXPECT_TRUE(FontconfigOpen());
    EXPECT_FALSE(found.file.empty());
    EXPECT_EQ(found.family, c.family);
    EXPECT_EQ(found.italic, c.italic);
    EXPECT_EQ(found.fixedPitch, c.fixedPitch);
    CloseWhenIdle();
    // The same request again: the remembered answer, fontconfig stays shut.
    EXPECT_TRUE(Same(MatchFace(Request(c)), found));
    EXPECT_FALSE(FontconfigMapped());
  }
}

TEST(FontMatch, ListingReopensFontconfigAndFindsTheSameFaces) {
  auto first = zt::gdi::ListFaces();
  ASSERT_FALSE(first.empty());
  CloseWhenIdle();
  auto again = zt::gdi::ListFaces();
  EXPECT_TRUE(FontconfigOpen());
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].family, first[i].family);
    EXPECT_EQ(again[i].style, first[i].style);
  }
  CloseWhenIdle();
}

}  // namespace

// Faces resolved in an earlier run are found again without fontconfig while
// its state is unchanged, and not once it or the font file changed.
#include "gdi/face_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gdi/fontconfig_library.h"
#include "gdi/font_match.h"
#include "kernel/idle.h"
#include "temp_dir.h"

namespace {

using zt::gdi::CachedFace;
using zt::gdi::FaceTable;

// A sample entry for the text tests. Its size and time are invented; a test that looks up a real
// file must replace both with the values from stat.
CachedFace Face(const std::string& file) {
  CachedFace face;
  face.match = {file, 1, "Liberation Sans", "Bold", 700, false, false};
  face.fileSize = 1234;
  face.fileTime = 5678;
  return face;
}

TEST(FaceCacheText, ReadsBackWhatWasWrittenForTheSameStateOnly) {
  const FaceTable faces = {{"Arial,sans-serif|700|0", Face("/fonts/a.ttf")},
                           {"Courier|400|1", Face("/fonts/c.ttf")}};
  const std::string text = zt::gdi::FormatFaceCache("0123abcd", faces);
  const FaceTable back = zt::gdi::ParseFaceCache(text, "0123abcd");
  ASSERT_EQ(back.size(), 2u);
  const CachedFace& a = back.at("Arial,sans-serif|700|0");
  EXPECT_EQ(a.match.file, "/fonts/a.ttf");
  EXPECT_EQ(a.match.index, 1);
  EXPECT_EQ(a.match.style, "Bold");
  EXPECT_EQ(a.match.weight, 700);
  EXPECT_EQ(a.fileSize, 1234);
  EXPECT_EQ(a.fileTime, 5678);
  // The state differs in its last character, which is enough to reject the whole text.
  EXPECT_TRUE(zt::gdi::ParseFaceCache(text, "0123abce").empty());
}

TEST(FaceCacheText, DamagedLinesAreLeftOutAndTheRestKept) {
  // Ten fields separated by tabs: key, file, index, family, style, weight, two flags, file size
  // and file time.
  const std::string good = "A|400|0\t/f.ttf\t0\tF\tRegular\t400\t0\t0\t10\t20\n";
  const struct {
    const char* name;
    std::string text;
    size_t kept;
  } cases[] = {
      {"no header", good, 0},
      {"other format", "faces 2 s\n" + good, 0},
      {"good", "faces 1 s\n" + good, 1},
      {"too few fields", "faces 1 s\nA|400|0\t/f.ttf\t0\n" + good, 1},
      {"bad number", "faces 1 s\nB\t/f.ttf\tx\tF\tR\t400\t0\t0\t10\t20\n" + good, 1},
      {"bad flag", "faces 1 s\nB\t/f.ttf\t0\tF\tR\t400\t2\t0\t10\t20\n" + good, 1},
      {"weight out of range", "faces 1 s\nB\t/f.ttf\t0\tF\tR\t4000\t0\t0\t10\t20\n" + good, 1},
      {"no final newline", "faces 1 s\n" + good.substr(0, good.size() - 1), 1},
      {"CR LF", "faces 1 s\r\n" + good, 0},
      {"carriage return in a path", "faces 1 s\nB\t/f\r.ttf\t0\tF\tR\t400\t0\t0\t10\t20\n" + good,
       1},
  };
  // Damaged lines stand before the good one, so a count of 1 shows that reading goes on after
  // them. A missing or wrong header, or a carriage return at its end, loses everything.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zt::gdi::ParseFaceCache(c.text, "s").size(), c.kept);
  }
}

class FaceCacheFile : public ::testing::Test {
 protected:
  // The cache path must be set before any match, so that the test works on its own file. Restart
  // then drops what earlier tests left in memory.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    path_ = (dir_.path() / "faces").string();
    setenv("ZT_FACE_CACHE", path_.c_str(), 1);
    Restart();
  }
  // As a new run of the program: nothing in memory, fontconfig shut.
  static void Restart() {
    // Both in-memory stores must go, or a repeated request would be answered without the file.
    // Running the idle tasks closes fontconfig.
    zt::gdi::ForgetFaceCache();
    zt::gdi::ForgetRememberedMatches();
    zt::RunIdleTasks();
    ASSERT_FALSE(zt::gdi::FontconfigOpen());
  }
  static LOGFONT Request() {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = TRUE;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    return lf;
  }

  zt::test::TempDir dir_;
  std::string path_;
};

TEST_F(FaceCacheFile, AnotherRunFindsTheFaceWithoutFontconfig) {
  const zt::gdi::FaceMatch first = zt::gdi::MatchFace(Request());
  ASSERT_FALSE(first.file.empty());
  EXPECT_TRUE(zt::gdi::FontconfigOpen());
  // Fontconfig is shut from here on; if it is still shut after the second match, the answer came
  // from the cache file.
  Restart();
  const zt::gdi::FaceMatch again = zt::gdi::MatchFace(Request());
  EXPECT_FALSE(zt::gdi::FontconfigOpen());
  EXPECT_EQ(again.file, first.file);
  EXPECT_EQ(again.family, first.family);
  EXPECT_EQ(again.style, first.style);
  EXPECT_EQ(again.italic, first.italic);
}

TEST_F(FaceCacheFile, AnotherFontconfigStateOrAChangedFontFileAsksFontconfig) {
  ASSERT_FALSE(zt::gdi::MatchFace(Request()).file.empty());
  Restart();
  // The same file written for another state: none of it is used.
  std::string text(4096, '\0');
  {
    // Inner braces close the input before the same path is rewritten. The buffer is cut to the
    // bytes actually read.
    std::ifstream in(path_, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  ASSERT_EQ(text.rfind("faces 1 ", 0), 0u);
  // The state is the 16 characters after the 8 of "faces 1 ".
  text.replace(8, 16, "ffffffffffffffff");
  std::ofstream(path_) << text;
  EXPECT_FALSE(zt::gdi::MatchFace(Request()).file.empty());
  EXPECT_TRUE(zt::gdi::FontconfigOpen());

  // A kept face whose file changed since is not used either.
  const std::string font = (dir_.path() / "font.ttf").string();
  std::ofstream(font) << "not yet";
  struct stat info {};
  ASSERT_EQ(stat(font.c_str(), &info), 0);
  FaceTable faces = {{"X|400|0", Face(font)}};
  faces.begin()->second.fileSize = info.st_size;
  // File times are kept in nanoseconds: 2 s and 5 ns become 2000000005.
  faces.begin()->second.fileTime =
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  // The current state is used here, so the font file alone decides whether the entry counts.
  std::ofstream(path_) << zt::gdi::FormatFaceCache(zt::gdi::FontconfigState(), faces);
  Restart();
  EXPECT_TRUE(zt::gdi::CachedFaceFor("X|400|0"));
  Restart();
  // The text grows from 7 to 8 bytes, so the size gives the change away even if the clock has not
  // moved on.
  std::ofstream(font) << "changed!";
  EXPECT_FALSE(zt::gdi::CachedFaceFor("X|400|0"));
}

}  // namespace

// The generated bitmaps and icons: sizes, depths and palettes as the
// programs need them, and the yellow recolouring by flood fill from the
// seed points reaching every yellow pixel.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "dib_reader.h"
#include "picture.h"

namespace zt::art::testing {
namespace {

// Reads the picture files back and checks the properties the programs rely on, down to single
// pixels. LoadBmp checks the file header and hands over a Dib whose pixels are palette indices;
// the tests compare those indices, so the palette's order matters as much as its colours. The
// flood fill changes the Dib it is given, which is why each use loads a fresh one. The last test
// needs no files and gives short texts to the picture parser. The three constants are positions in
// kStandard16.
constexpr int kYellow = 11;
constexpr int kWhite = 15;
constexpr int kBlack = 0;

// Colours are written as 0xRRGGBB. Index 11 is 0xFFFF00, the yellow that gets recoloured, and
// index 7 is the light grey that the fill puts in its place.
const std::array<uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::string ArtPath(const std::string& file) {
  return std::string(ZT_ART_DIR) + "/" + file;
}

Dib LoadBmp(const std::string& file) {
  std::vector<uint8_t> b = ReadFile(ArtPath(file));
  // The two headers take 14 + 40 = 54 bytes. A file that is shorter or lacks the BM mark gives an
  // empty Dib, which the callers notice by its width of 0.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return {};
  EXPECT_EQ(U32(b, 2), b.size()) << file << ": file size field";
  Dib d = ReadDib(b, 14, false);
  // The pixels follow directly after the palette at four bytes an entry: 14 + 40 + 16 * 4 = 118
  // with 16 colours, and 62 with two.
  size_t offset = 14 + 40 + d.palette.size() * 4;
  EXPECT_EQ(U32(b, 10), offset) << file << ": pixel offset";
  return d;
}

struct BitmapCase {
  const char* file;
  int width, height, bits;
};

TEST(Artwork, BitmapsHaveTheirSizeDepthAndPalette) {
  const BitmapCase cases[] = {{"RoundButtons.bmp", 192, 18, 4}, {"CPButtons.bmp", 128, 32, 4},
                              {"QZ.bmp", 126, 28, 4},           {"TICK.bmp", 11, 14, 4},
                              {"TITLE1.bmp", 235, 52, 1},       {"TITLE2.bmp", 342, 20, 1}};
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.file);
    Dib d = LoadBmp(c.file);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.bits, c.bits);
    EXPECT_EQ(d.compression, 0u);
    if (c.bits == 4) {
      EXPECT_EQ(d.palette, std::vector<uint32_t>(kStandard16.begin(), kStandard16.end()));
    } else {
      EXPECT_EQ(d.palette, (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
      // Lettering drawn white on black: some of each, mostly black.
      size_t white = 0;
      // In a picture of one bit per pixel the index is 0 or 1, so the sum is the number of white
      // pixels.
      for (uint8_t v : d.index) white += v;
      // TITLE1 has 235 * 52 = 12220 pixels, so its white ones must number more than 611 and fewer
      // than 6110.
      EXPECT_GT(white, d.index.size() / 20);
      EXPECT_LT(white, d.index.size() / 2);
    }
  }
}

// Fills the 4-connected yellow surface from each seed in turn, as the
// program's recolouring does; returns the yellow left over.
size_t YellowLeftAfterFill(Dib& d, const std::vector<std::pair<int, int>>& seeds) {
  for (auto [sx, sy] : seeds) {
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
      auto [x, y] = todo.front();
      todo.pop_front();
      // Neighbours are queued unchecked and tested here, with the bounds first because At needs a
      // valid position. A pixel queued twice is no longer yellow the second time, which is what
      // brings the loop to an end.
      if (x < 0 || y < 0 || x >= d.width || y >= d.height || d.At(x, y) != kYellow) continue;
      d.index[size_t(y * d.width + x)] = 7;  // the button face
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
  }
  size_t left = 0;
  for (uint8_t v : d.index) left += v == kYellow;
  return left;
}

std::vector<std::pair<int, int>> RoundButtonSeeds() {
  std::vector<std::pair<int, int>> seeds{{0, 0}};
  // The strip holds 12 images, each 16 pixels wide. One seed goes near the middle of each, from x
  // = 7 to 7 + 16 * 11 = 183, and the seed at (0, 0) serves the margin.
  for (int k = 0; k < 12; ++k) seeds.push_back({7 + 16 * k, 9});
  return seeds;
}

TEST(Artwork, EveryYellowAreaReachesASeed) {
  struct Case {
    const char* file;
    std::vector<std::pair<int, int>> seeds;
  };
  const Case cases[] = {{"RoundButtons.bmp", RoundButtonSeeds()},
                        {"QZ.bmp", {{0, 0}, {50, 11}, {71, 11}, {108, 11}}},
                        {"TICK.bmp", {{0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Dib d = LoadBmp(c.file);
    ASSERT_GT(d.width, 0);
    // A fill that starts on another colour stops at once, so a misplaced seed is reported here by
    // its position.
    for (auto [x, y] : c.seeds) EXPECT_EQ(d.At(x, y), kYellow) << "seed " << x << "," << y;
    EXPECT_EQ(YellowLeftAfterFill(d, c.seeds), 0u);
  }
}

TEST(Artwork, LogoSeedsInsideTheLettersEachFillTheirOwnCounter) {
  // Each inner seed of QZ sits in an enclosed counter: filling from (0, 0)
  // alone leaves it yellow, so the seed is needed and the counter is closed.
  Dib d = LoadBmp("QZ.bmp");
  ASSERT_GT(d.width, 0);
  // Called for its change to d; the number of yellow pixels left does not matter here.
  YellowLeftAfterFill(d, {{0, 0}});
  for (auto [x, y] : {std::pair{50, 11}, {71, 11}, {108, 11}}) EXPECT_EQ(d.At(x, y), kYellow);
}

TEST(Artwork, RoundButtonsHaveYellowMarginsAndTheThreeStates) {
  Dib d = LoadBmp("RoundButtons.bmp");
  ASSERT_EQ(d.width, 192);
  for (int x = 0; x < 192; ++x) {
    EXPECT_EQ(d.At(x, 0), kYellow) << x;
    EXPECT_EQ(d.At(x, 17), kYellow) << x;
  }
  // Counts the pixels of one colour in a 16-pixel-wide cell, leaving out the margin rows 0 and 17.
  auto count = [&](int cell, int colour) {
    int n = 0;
    for (int y = 1; y <= 16; ++y)
      for (int x = 16 * cell; x < 16 * cell + 16; ++x) n += d.At(x, y) == colour;
    return n;
  };
  // Cells 0 to 3 hold the raised images, 4 to 7 the pressed and 8 to 11 those with the focus, so
  // k, k + 4 and k + 8 show the same button.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(count(k, kWhite), 10);     // raised: a light edge
    EXPECT_EQ(count(k + 4, kWhite), 0);  // pressed: none
    // The focus image is the raised one plus a few black dots.
    int dots = 0;
    for (int y = 1; y <= 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        int raised = d.At(16 * k + x, y), focus = d.At(16 * (k + 8) + x, y);
        // A pixel may differ between the two images in one way: yellow in the raised one and black
        // in the other.
        if (raised != focus) {
          EXPECT_EQ(raised, kYellow);
          EXPECT_EQ(focus, kBlack);
          ++dots;
        }
      }
    }
    EXPECT_GE(dots, 4);
    EXPECT_LE(dots, 24);
  }
}

TEST(Artwork, ControlPanelPicturesHaveNoYellow) {
  // CPButtons is not recoloured: any yellow would stay yellow on screen.
  Dib d = LoadBmp("CPButtons.bmp");
  ASSERT_EQ(d.width, 128);
  // ASSERT stops at the first yellow pixel instead of reporting one failure for each.
  for (uint8_t v : d.index) ASSERT_NE(v, kYellow);
}

TEST(Artwork, IconsAre32By32In16ColoursWithAMask) {
  for (const char* file : {"CLOCK.ico", "INSTALL.ico"}) {
    SCOPED_TRACE(file);
    std::vector<uint8_t> b = ReadFile(ArtPath(file));
    // An icon file starts with a 6-byte header and a 16-byte entry for each image, 22 bytes in all
    // with a single image.
    ASSERT_GE(b.size(), 22u);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u);  // icon
    EXPECT_EQ(U16(b, 4), 1u);  // one image
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    EXPECT_EQ(b[8], 16);
    uint32_t bytes = U32(b, 14), offset = U32(b, 18);
    // The one image must reach exactly to the end of the file, with nothing missing or left over.
    EXPECT_EQ(offset + bytes, b.size());
    Dib d = ReadDib(b, offset, true);
    // The height field in an icon counts the colour image and the mask together, 32 + 32 = 64,
    // while ReadDib gives the height of the picture alone.
    EXPECT_EQ(S32(b, offset + 8), 64);  // colour image and mask
    EXPECT_EQ(d.width, 32);
    EXPECT_EQ(d.height, 32);
    EXPECT_EQ(d.bits, 4);
    EXPECT_EQ(d.palette, std::vector<uint32_t>(kStandard16.begin(), kStandard16.end()));
    size_t clear = 0;
    for (size_t i = 0; i < d.mask.size(); ++i) {
      clear += d.mask[i];
      // Drawing an icon combines the colour image with the screen by XOR, so a transparent pixel
      // of any other colour would alter the background.
      if (d.mask[i]) {
        EXPECT_EQ(d.index[i], 0) << "transparent pixels are black";
      }
    }
    // Of the 32 * 32 = 1024 pixels at least one must be transparent, and fewer than 768.
    EXPECT_GT(clear, 0u);
    EXPECT_LT(clear, d.mask.size() * 3 / 4);
  }
}

TEST(ArtworkSource, MalformedPicturesAreRejectedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"format bmp4\nsize 3 2\npixels\n...\n..\n", "line 5: row of 2 pixels"},
      {"format bmp4\nsize 3 2\npixels\n...\n.x.\n", "line 5: unknown pixel 'x'"},
      {"format bmp4\nsize 3 2\npixels\n...\n", "1 rows, height is 2"},
      {"format bmp4\nsize 3 1\npixels\n...\n...\n", "more rows than the height"},
      {"format bmp8\nsize 3 1\npixels\n...\n", "line 1: bad header"},
      {"format ico4\nsize 3 1\npixels\n__.\n", "icons are 32 x 32"},
      {"format bmp1\nsize 2 1\npixels\n.W\n", "unknown pixel 'W'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Picture p;
    std::string error;
    EXPECT_FALSE(ParsePicture(c.text, p, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  Picture p;
  std::string error;
  // A # opens a comment at the start of the text, but within a row of pixels it stands for index
  // 1.
  EXPECT_TRUE(ParsePicture("# a comment\nformat bmp1\nsize 2 1\npixels\n.#\n", p, error)) << error;
  EXPECT_EQ(p.index, (std::vector<uint8_t>{0, 1}));
}

}  // namespace
}  // namespace zt::art::testing

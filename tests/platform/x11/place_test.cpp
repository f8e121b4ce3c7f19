// Which geometry reports of the display the program must hear of: not the
// echoes of its own requests, not reports overtaken by a later request of
// its own, and every other change.
#include <gtest/gtest.h>

#include <vector>

#include "x11/x11_place.h"

namespace zt::x11 {
namespace {

struct Step {
  bool request;  // the program's request, else the display's report
  ScreenRect rect;
  unsigned long serial;
  bool positionKnown = true;
  bool reported = false;  // for a report: the program must hear of it
};

constexpr ScreenRect kStart{5, 578, 795, 600};
constexpr ScreenRect kA{100, 100, 300, 122};
constexpr ScreenRect kB{200, 150, 400, 172};
constexpr ScreenRect kWide{5, 578, 919, 655};  // kStart's position, another size

TEST(PlaceTracker, ReportsOnlyWhatTheProgramDidNotAskFor) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    ScreenRect end;
  };
  const unsigned long kHigh = ~0ul - 1;  // serials about to wrap
  const Case cases[] = {
      {"a window manager's move", {{false, kA, 10, true, true}}, kA},
      {"the same place again", {{false, kStart, 10}}, kStart},
      {"the echo of a request", {{true, kA, 10}, {false, kA, 10}}, kA},
      {"echoes of two requests in a row",
       {{true, kA, 10}, {true, kB, 11}, {false, kA, 11}, {false, kB, 11}},
       kB},
      {"a move made before the last request",
       {{true, kA, 10}, {false, kB, 9}, {false, kA, 10}},
       kA},
      {"a move after the request's echo",
       {{true, kA, 10}, {false, kA, 10}, {false, kB, 12, true, true}},
       kB},
      {"a request the manager changed", {{true, kA, 10}, {false, kB, 10, true, true}}, kB},
      {"a resize seen inside a frame", {{false, kWide, 10, false, true}}, kWide},
      {"the size echo inside a frame, then the place",
       {{true, kB, 10}, {false, {0, 0, 200, 22}, 10, false}, {false, kB, 10}},
       kB},
      {"serials that wrap",
       {{true, kA, kHigh},
        {false, kB, kHigh - 1},
        {false, kA, kHigh + 3},
        {false, kB, kHigh + 4, true, true}},
       kB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceTracker place(kStart);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.request) {
        place.Requested(s.rect, s.serial);
        continue;
      }
      EXPECT_EQ(place.Observed(s.rect, s.positionKnown, s.serial), s.reported) << "step " << i;
    }
    EXPECT_EQ(place.rect().left, c.end.left);
    EXPECT_EQ(place.rect().top, c.end.top);
    EXPECT_EQ(place.rect().right, c.end.right);
    EXPECT_EQ(place.rect().bottom, c.end.bottom);
  }
}

}  // namespace
}  // namespace zt::x11

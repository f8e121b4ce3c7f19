// Dragging a held reminder along the ruler with the drag popup.
#include <fstream>

#include "ruler/entry/wiring.h"
#include "data/datetext.h"
#include "data/settings.h"
#include "reminder_fixture.h"
#include "ruler/drag.h"
#include "ruler/geometry.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

namespace {

// State bits that live in memory only: a saved record is expected to come back without them.
constexpr BYTE kRunTime = Flashing | EarlyWarningGiven | AlarmGiven;

// Drives the pick-up, drag and drop functions directly instead of through mouse input, on a single
// reminder at 12:00 that starts with all the run-time bits set.
class DragTest : public ReminderTest {
 protected:
  void SetUp() override {
    ReminderTest::SetUp();
    WireDragPopup();
    StartWith("Granularity=15\n");
    slot = Add(Today(), 12 * 60, Once, SoundAlarm | kRunTime, "Lunch");
    zt::headless::PumpUntilIdle();
  }
  void PickUp() {
    // Set by hand because no mouse press took place; small moves are judged by their distance from
    // this x.
    pressX = ReminderSymbolX(slot);
    PickUpReminder(rulerWindow, slot);
  }
  // The ruler x of a minute of the day.
  static int XOf(int minute) {
    // With a span of 8 to 22 on a ruler 1006 wide, 13:08 is 308 minutes in and lies MulDiv(308,
    // 1006, 840) = 369 pixels past the left margin.
    return leftMargin + MulDiv(minute - StartHour * 60, RulerWidth(), SpanHours() * 60);
  }
  static std::string Caption(HWND window) {
    char text[128];
    GetWindowText(window, text, sizeof text);
    return text;
  }
  ReminderRecord SavedRecord() const {
    std::ifstream in(root_ / "ZT" / "ZENTRAVE.DAT", std::ios::binary);
    // Zeroed first, so a missing file gives an empty record. Reading the first record is enough,
    // as the test has only one reminder.
    ReminderRecord r{};
    in.read(reinterpret_cast<char*>(&r), sizeof r);
    return r;
  }
  int slot = 0;
};

TEST_F(DragTest, HoldingPicksUpAndSmallMovesAreIgnored) {
  PickUp();
  ASSERT_NE(dragPopup, nullptr);
  EXPECT_EQ(GetCapture(), rulerWindow);
  EXPECT_EQ(selectedReminder, slot);
  char when[128];
  FormatReminderWhen(slot, when);
  EXPECT_EQ(Caption(dragPopup), when);

  DragReminder(rulerWindow, pressX + 5);
  EXPECT_FALSE(dragged);
  EXPECT_EQ(reminderTable[slot].time, 12 * 60);

  // Released without a move: nothing is saved, the bits stay.
  DropReminder(rulerWindow);
  EXPECT_EQ(dragPopup, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), rulerWindow);
  EXPECT_EQ(reminderTable[slot].flags & kRunTime, kRunTime);
  EXPECT_FALSE(HostFileExists("ZT/ZENTRAVE.DAT"));
}

TEST_F(DragTest, MovesInStepsOfGranularityWithThePopupFollowing) {
  PickUp();
  DragReminder(rulerWindow, XOf(13 * 60 + 8));
  EXPECT_TRUE(dragged);
  // 13:08 is nearer to 13:15 than to 13:00, so the time snaps forward.
  EXPECT_EQ(reminderTable[slot].time, 13 * 60 + 15);
  char when[128];
  FormatReminderWhen(slot, when);
  EXPECT_EQ(Caption(dragPopup), when);
  RECT ruler, popup;
  GetWindowRect(rulerWindow, &ruler);
  GetWindowRect(dragPopup, &popup);
  // The popup has to span the pointer's own x, not the position of the snapped time.
  const int sx = ruler.left + XOf(13 * 60 + 8);
  EXPECT_LE(popup.left, sx);
  EXPECT_GE(popup.right, sx);

  // Past the ruler's ends the time stops at the first and last granule.
  DragReminder(rulerWindow, -50);
  EXPECT_EQ(reminderTable[slot].time, StartHour * 60);
  GetWindowRect(dragPopup, &popup);
  // At either end the popup stops flush with the ruler's edge instead of following the pointer
  // outside.
  EXPECT_EQ(popup.left, ruler.left);
  DragReminder(rulerWindow, clientWidth + 50);
  EXPECT_EQ(reminderTable[slot].time, EndHour * 60);
  GetWindowRect(dragPopup, &popup);
  EXPECT_EQ(popup.right, ruler.right);
}

struct DropCase {
  const char* what;
  int minute;
  bool rearmed;
};

TEST_F(DragTest, ReleaseSavesAndRearmsARemindThatNowLiesAhead) {
  const DropCase cases[] = {
      {"later today", 14 * 60, true},
      {"before now", 9 * 60, false},
  };
  for (const auto& c : cases) {
    // The first case clears these bits on release, so they are put back before each drag.
    reminderTable[slot].flags |= kRunTime;
    PickUp();
    DragReminder(rulerWindow, XOf(c.minute));
    DropReminder(rulerWindow);
    EXPECT_EQ(dragPopup, nullptr) << c.what;
    // Only a time still ahead clears the bits, so that the reminder can go off again; one dropped
    // at 9:00 has passed and keeps them.
    EXPECT_EQ(reminderTable[slot].flags & kRunTime, c.rearmed ? 0 : kRunTime) << c.what;
    const ReminderRecord saved = SavedRecord();
    // Both minutes are multiples of 15, so snapping brings back exactly the time that was aimed
    // at.
    EXPECT_EQ(saved.time, c.minute) << c.what;
    EXPECT_EQ(saved.flags, SoundAlarm) << c.what;
  }
}

}  // namespace

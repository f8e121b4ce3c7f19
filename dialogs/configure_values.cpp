// The configure dialog's working values, stepped by its arrow buttons in
// pairs (down, up): start hour, end hour, granularity, early warning and
// alarm repeat interval; and the date/time display rule.
#include <algorithm>

#include "data/datetext.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/configure_parts.h"
#include "resources/resource_ids.h"

namespace {

// Only the end hour can reach 24; the start hour stays at least one below it, so at most 23.
constexpr int kLastHour = 24;
constexpr int kMostMinutes = 60;
constexpr int kMostRepeatSeconds = 3600;
constexpr int kRepeatStep = 5;

constexpr char kMinute[] = "minute";
constexpr char kMinutes[] = "minutes";
constexpr char kSeconds[] = "seconds";
constexpr char kNone[] = "none";

// The upper limit first, then the lower one: where the two meet (the
// hours), the lower wins.
int16_t Limit(int value, int lowest, int highest) {
  // The sum is limited as an int and narrowed last. For example, 61 with limits 1 and 60 becomes
  // 60, and 0 becomes 1.
  return static_cast<int16_t>(std::max(std::min(value, highest), lowest));
}

void ShowHour(HWND dialog, int id, int hour) {
  // Starts as an empty string because the time is appended to what the buffer holds.
  char text[32] = "";
  AppendTimeText(text, hour, 0);
  SetDlgItemText(dialog, id, text);
}

void ShowNumber(HWND dialog, int id, int value) {
  char text[16];
  wsprintf(text, "%d", value);
  SetDlgItemText(dialog, id, text);
}

// "minute" for one, "minutes" otherwise, changed only where 1 is left or
// reached.
void ShowMinuteUnit(HWND dialog, int unitId, int oldValue, int newValue) {
  // Going from 1 to 2 writes the plural and from 2 to 1 the singular; from 2 to 3 the unit is left
  // alone. An old value of 1 is taken to have changed, so callers must not pass 1 for both.
  if (oldValue != 1 && newValue != 1) return;
  SetDlgItemText(dialog, unitId, oldValue == 1 ? kMinutes : kMinute);
}

// Zero is shown as a word without a unit. Going from 0 to 5 brings the unit back and shows 5,
// going from 5 to 0 clears the unit and writes "none", and staying at 0 changes nothing.
void ShowRepeat(HWND dialog, int oldValue, int newValue) {
  if (oldValue == 0 && newValue > 0) SetDlgItemText(dialog, IDC_CFG_REPEAT_UNIT, kSeconds);
  if (newValue != 0) {
    ShowNumber(dialog, IDC_CFG_REPEAT, newValue);
  } else if (oldValue != 0) {
    SetDlgItemText(dialog, IDC_CFG_REPEAT_UNIT, "");
    SetDlgItemText(dialog, IDC_CFG_REPEAT, kNone);
  }
}

void StepPair(HWND dialog, int pair, int d) {
  ConfigureWorking& w = configureWorking;
  switch (pair) {
    case 0:
      // The two hours limit each other, which keeps the start before the end. With an end hour of
      // 17, a step up from 16 gives 17 and is cut back to 16.
      w.startHour = Limit(w.startHour + d, 0, w.endHour - 1);
      ShowHour(dialog, IDC_CFG_START_HOUR, w.startHour);
      break;
    case 1:
      w.endHour = Limit(w.endHour + d, w.startHour + 1, kLastHour);
      ShowHour(dialog, IDC_CFG_END_HOUR, w.endHour);
      break;
    case 2: {
      const int old = w.granularity;
      w.granularity = Limit(old + d, 1, kMostMinutes);
      ShowNumber(dialog, IDC_CFG_GRANULARITY, w.granularity);
      // A step down at the lower limit leaves 1 at 1. Without this test the unit would switch to
      // the plural while the value still reads 1.
      if (w.granularity != old)
        ShowMinuteUnit(dialog, IDC_CFG_GRANULARITY_UNIT, old, w.granularity);
      break;
    }
    case 3: {
      const int old = w.earlyWarning;
      w.earlyWarning = Limit(old + d, 0, kMostMinutes);
      ShowNumber(dialog, IDC_CFG_EARLY, w.earlyWarning);
      // No test for a change is needed here: 1 lies strictly between the limits 0 and 60, so a
      // step from 1 always leaves it.
      ShowMinuteUnit(dialog, IDC_CFG_EARLY_UNIT, old, w.earlyWarning);
      break;
    }
    case 4: {
      const int old = w.repeatAlarm;
      // Steps of 5 are cut at the ends, so a stored 3 goes down to 0 and then up to 5, not back to
      // 3.
      w.repeatAlarm = Limit(old + kRepeatStep * d, 0, kMostRepeatSeconds);
      ShowRepeat(dialog, old, w.repeatAlarm);
      break;
    }
    default: break;
  }
}

void Enable(HWND dialog, int id, BOOL enable) {
  EnableWindow(GetDlgItem(dialog, id), enable);
}

}  // namespace

void TakeWorkingValues(HWND dialog) {
  ConfigureWorking& w = configureWorking;
  w.startHour = static_cast<int16_t>(StartHour);
  w.endHour = static_cast<int16_t>(EndHour);
  w.granularity = static_cast<int16_t>(Granularity);
  w.earlyWarning = static_cast<int16_t>(EarlyWarning);
  w.repeatAlarm = static_cast<int16_t>(RepeatAlarm);
  ShowWorkingHours(dialog);
  ShowNumber(dialog, IDC_CFG_GRANULARITY, w.granularity);
  // For other values the unit control keeps the text it was created with; later steps change it
  // through ShowMinuteUnit.
  if (w.granularity == 1) SetDlgItemText(dialog, IDC_CFG_GRANULARITY_UNIT, kMinute);
  ShowNumber(dialog, IDC_CFG_EARLY, w.earlyWarning);
  if (w.earlyWarning == 1) SetDlgItemText(dialog, IDC_CFG_EARLY_UNIT, kMinute);
  if (w.repeatAlarm != 0) {
    ShowNumber(dialog, IDC_CFG_REPEAT, w.repeatAlarm);
  } else {
    SetDlgItemText(dialog, IDC_CFG_REPEAT, kNone);
    SetDlgItemText(dialog, IDC_CFG_REPEAT_UNIT, "");
  }
}

void ShowWorkingHours(HWND dialog) {
  ShowHour(dialog, IDC_CFG_START_HOUR, configureWorking.startHour);
  ShowHour(dialog, IDC_CFG_END_HOUR, configureWorking.endHour);
}

// Changes the settings in memory only; the OK handler saves them afterwards.
void StoreWorkingValues() {
  const ConfigureWorking& w = configureWorking;
  StartHour = w.startHour;
  EndHour = w.endHour;
  Granularity = w.granularity;
  EarlyWarning = w.earlyWarning;
  RepeatAlarm = w.repeatAlarm;
}

void CALLBACK ConfigureStep(HWND dialog, UINT, UINT, DWORD) {
  ArrowRepeatSwitch(dialog, ConfigureStep);
  const int offset = static_cast<int>(arrowPressedId) - IDC_CFG_START_DOWN;
  // An id below the first arrow has no pair. Without this test an offset of -1 would divide to 0
  // and step the start hour.
  if (offset < 0) return;
  // Offsets 0 and 1 give pair 0, and 8 and 9 give pair 4, so the order of the ids must match the
  // cases of StepPair. The direction comes from the id itself: odd steps up, even steps down.
  StepPair(dialog, offset / 2, (arrowPressedId % 2) ? +1 : -1);
}

int ConfigureArrowCell(UINT id) {
  return 1 + static_cast<int>(id % 2);
}

void ApplyDisplayRule(HWND dialog) {
  const BOOL enable = IsDlgButtonChecked(dialog, IDC_CFG_DATE_DISPLAY) ||
                      IsDlgButtonChecked(dialog, IDC_CFG_TIME_DISPLAY);
  // The check is not undone later: when the date or time is switched on again, the ruler box is
  // enabled but stays checked.
  if (!enable) CheckDlgButton(dialog, IDC_CFG_RULER_DISPLAY, BST_CHECKED);
  Enable(dialog, IDC_CFG_RULER_DISPLAY, enable);
  Enable(dialog, IDC_CFG_LEFT, enable);
  Enable(dialog, IDC_CFG_RIGHT, enable);
  Enable(dialog, IDC_CFG_DATETIME_GROUP, enable);
}

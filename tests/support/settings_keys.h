// Every key of [Zentraver] that a save of the settings writes, for the
// tests that check a save left nothing out.
#pragma once

namespace zt::test {

inline constexpr const char* kEverySettingsKey[] = {
    "MainWndL",
    "MainWndR",
    "MainWndT",
    "MainWndB",
    "DisplayFirstTimeMsg",
    "Granularity",
    "StartHour",
    "EndHour",
    "EarlyWarning",
    "AlarmFlags",
    "Chimes",
    "MissedReminderNotify",
    "StayOnTop",
    "ZentraverDisplay",
    "DateDisplay",
    "TimeDisplay",
    "RepeatAlarm",
    "TimeAndDate",
    "Ruler background",
    "Ruler foreground",
    "Zentraver border",
    "Reminder symbol",
    "Reminder symbol outline",
    "Ruler time divisions",
    "Ruler text",
    "Date and time text",
    "Today on calendar",
    "Weekends on calendar",
    "Ruler font",
    "Date and time font",
};

}  // namespace zt::test

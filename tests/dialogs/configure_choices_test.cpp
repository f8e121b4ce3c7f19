// The configure dialog's colour, font and sound choices: exactly what the
// system dialogs are handed, the slots and the ruler changed at once,
// Cancel putting colours and fonts back, the three Reset questions, and a
// chosen sound played by the alarm after OK.
#include <cstring>

#include "configure_fixture.h"
#include "data/reminders.h"
#include "ruler/drawing.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

namespace {

// Builds the 16 entries the system colour dialog takes as custom colours: the slots in their
// order, then white for the rest. It copies the slots as they are now, so it has to be called
// before a choice changes them.
std::vector<COLORREF> CustomColoursFromSlots() {
  std::vector<COLORREF> custom(colours, colours + ColourSlotCount);
  custom.resize(16, 0x00FFFFFF);
  return custom;
}

LOGFONT Font(const char* face, int height, BYTE italic) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfItalic = italic;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 0x31;
  lstrcpy(lf.lfFaceName, face);
  return lf;
}

TEST_F(ConfigureTest, ColourChoiceHandsTheSlotAndCustomColoursAndShowsOnTheRulerAtOnce) {
  // A colour set just for this slot lets the second call's initial value show which slot was
  // handed over.
  colours[ReminderSymbolColour] = 0x00112233;
  const std::vector<COLORREF> customAtOpen = CustomColoursFromSlots();
  // Each choice takes one answer from this list, and a choice that finds it empty counts as
  // cancelled. The first Choose uses it up, the second is cancelled, and the list is filled again
  // for the third.
  colourAnswers = {0x0000AA00};
  HWND opened = nullptr;
  COLORREF borderBrushColour = 0, classBrushColour = 0;
  const int result = Open([&](HWND dialog) {
    opened = dialog;
    Choose(dialog, IDC_CFG_COLOUR_LIST, 0);                     // the entry already selected
    Choose(dialog, IDC_CFG_COLOUR_LIST, ReminderSymbolColour);  // cancelled
    colourAnswers = {0x00123456};
    Choose(dialog, IDC_CFG_COLOUR_LIST, BorderColour);
    // Both brushes are read before OK is pressed, which shows that the choice took effect while
    // the dialog was still open.
    borderBrushColour = BrushColour(borderBrush);
    classBrushColour =
        BrushColour(HandleFromValue<HBRUSH>(GetClassLong(rulerWindow, GCW_HBRBACKGROUND)));
    Click(dialog, IDOK);
  });
  // Asserted, not just expected, because the lines below index the calls.
  ASSERT_EQ(colourCalls.size(), 3u);
  EXPECT_EQ(colourCalls[0].size, sizeof(CHOOSECOLOR));
  EXPECT_EQ(colourCalls[0].owner, opened);
  EXPECT_EQ(colourCalls[0].flags, static_cast<DWORD>(CC_RGBINIT));
  EXPECT_EQ(colourCalls[0].initial, 0x00c0c0c0u);
  EXPECT_EQ(colourCalls[0].custom, customAtOpen);
  // The first choice is already a slot colour; the user's custom colours
  // were not kept.
  std::vector<COLORREF> customThen = customAtOpen;
  customThen[RulerBackgroundColour] = 0x0000AA00;
  EXPECT_EQ(colourCalls[1].initial, 0x00112233u) << "cancelled: the slot as it was";
  EXPECT_EQ(colourCalls[1].custom, customThen);
  EXPECT_EQ(colourCalls[2].initial, 0x00c0c0c0u);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(colours[RulerBackgroundColour], 0x0000AA00u);
  EXPECT_EQ(colours[ReminderSymbolColour], 0x00112233u);
  EXPECT_EQ(colours[BorderColour], 0x00123456u);
  EXPECT_EQ(borderBrushColour, 0x00123456u) << "the brushes rebuilt at once";
  EXPECT_EQ(classBrushColour, 0x00123456u) << "the ruler's background brush";
  // A colour is saved as eight hexadecimal digits, with its leading zeros.
  EXPECT_EQ(SettingText("Zentraver border"), "00123456");
  // The repaint is still waiting in the message queue, so it has to be dispatched before the
  // pixels are counted.
  zt::headless::PumpUntilIdle();
  EXPECT_GT(CountPixels(ScreenColour(0x00123456)), 0) << "the ruler repainted in the new colour";
}

TEST_F(ConfigureTest, FontChoiceEditsTheSlotsRecordWithItsTextColour) {
  // Two different text colours, so the colour in each call tells which font's text slot it was
  // taken from.
  colours[DateTimeTextColour] = 0x00FF0000;
  colours[RulerTextColour] = 0x00000001;
  fontAnswers = {{Font("Courier New", -20, 0), 0x0000FF00}};
  HWND opened = nullptr;
  LOGFONT madeFont{};
  const int result = Open([&](HWND dialog) {
    opened = dialog;
    Choose(dialog, IDC_CFG_FONT_LIST, DateTimeFont);
    // Read from the real font while the dialog is open; the slot alone would not show that the
    // font had been rebuilt.
    madeFont = FontOf(dateTimeFont);
    Choose(dialog, IDC_CFG_FONT_LIST, RulerFont);  // cancelled
    Click(dialog, IDOK);
  });
  ASSERT_EQ(fontCalls.size(), 2u);
  const FontCall& call = fontCalls[0];
  EXPECT_EQ(call.size, sizeof(CHOOSEFONT));
  EXPECT_EQ(call.owner, opened);
  EXPECT_EQ(call.flags, static_cast<DWORD>(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS));
  EXPECT_EQ(call.colour, 0x00FF0000u);
  // These are the values of the untouched date and time font, so the dialog starts from the record
  // in the slot.
  EXPECT_EQ(call.font.lfHeight, -12);
  EXPECT_EQ(call.font.lfWeight, 700);
  EXPECT_EQ(call.font.lfItalic, 255);
  EXPECT_EQ(call.font.lfOutPrecision, 3);
  EXPECT_EQ(call.font.lfPitchAndFamily, 0x22);
  EXPECT_STREQ(call.font.lfFaceName, "Arial");
  EXPECT_EQ(fontCalls[1].colour, 0x00000001u) << "the ruler font's colour is the ruler text's";
  EXPECT_EQ(fontCalls[1].font.lfHeight, -9);
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(fonts[DateTimeFont].lfFaceName, "Courier New");
  EXPECT_EQ(fonts[DateTimeFont].lfHeight, -20);
  EXPECT_EQ(fonts[DateTimeFont].lfPitchAndFamily, 0x31);
  EXPECT_EQ(colours[DateTimeTextColour], 0x0000FF00u);
  EXPECT_EQ(colours[RulerTextColour], 0x00000001u);
  EXPECT_STREQ(madeFont.lfFaceName, "Courier New") << "the font rebuilt at once";
  EXPECT_EQ(madeFont.lfHeight, -20);
  // The numbers are written low byte first. Height -20 is 0xffec and becomes ecff, weight 400 is
  // 0x0190 and becomes 9001. The last four bytes before the face name are the precision, clipping,
  // quality and pitch values set in Font.
  EXPECT_EQ(SettingText("Date and time font"), "ecff00000000000090010000000003020131Courier New");
  EXPECT_EQ(SettingText("Date and time text"), "0000ff00");
}

// Cancel, and the program closing under the dialog (no answer), both put
// the previewed colours and fonts back and save nothing.
TEST_F(ConfigureTest, CancelOrClosingPutsTheColoursAndFontsBackOnTheRuler) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closed under it" : "Cancel");
    const COLORREF before = colours[RulerForegroundColour];
    colourAnswers = {0x00010203};
    // The font answer brings a text colour along, so Cancel has two slots to put back for this one
    // choice.
    fontAnswers = {{Font("Courier New", -30, 0), 0x00040506}};
    COLORREF shownWhileOpen = 0;
    const int result = Open([&](HWND dialog) {
      Choose(dialog, IDC_CFG_COLOUR_LIST, RulerForegroundColour);
      Choose(dialog, IDC_CFG_FONT_LIST, RulerFont);
      // Without this reading the test could pass with no preview at all, as the colours before and
      // after would agree anyway.
      shownWhileOpen = BrushColour(rulerForegroundBrush);
      if (closing) DestroyWindow(dialog);
      else Click(dialog, IDCANCEL);
    });
    // A destroyed dialog gives no answer of its own, so the result is checked for Cancel alone.
    if (!closing) {
      EXPECT_EQ(result, IDCANCEL);
    }
    EXPECT_EQ(shownWhileOpen, 0x00010203u);
    EXPECT_EQ(colours[RulerForegroundColour], before);
    EXPECT_EQ(BrushColour(rulerForegroundBrush), before);
    EXPECT_EQ(colours[RulerTextColour], defaultColours[RulerTextColour]);
    // Compares the whole record byte by byte, not just the face and the height that the font
    // checks below look at.
    EXPECT_EQ(std::memcmp(&fonts[RulerFont], &defaultFonts[RulerFont], sizeof(FontDescription)), 0);
    EXPECT_STREQ(FontOf(rulerFont).lfFaceName, "Arial");
    EXPECT_EQ(FontOf(rulerFont).lfHeight, -9);
    EXPECT_EQ(SettingText("Ruler font"), "<none>") << "the profile was saved";
  }
}

TEST_F(ConfigureTest, SoundChoiceHandsTheFilterNameDirectoryTitleAndFlags) {
  // The three slots cover the three forms a name can take: with a directory, without one, and
  // empty, as the early warning is left.
  lstrcpy(soundFiles[HourChimeSound], "C:\\SOUNDS\\HOUR.WAV");
  lstrcpy(soundFiles[AlarmSound], "DING.WAV");
  fileAnswers = {"C:\\WAVES\\CHIME.WAV"};
  HWND opened = nullptr;
  const int result = Open([&](HWND dialog) {
    opened = dialog;
    Choose(dialog, IDC_CFG_SOUND_LIST, HourChimeSound);
    Choose(dialog, IDC_CFG_SOUND_LIST, AlarmSound);         // cancelled
    Choose(dialog, IDC_CFG_SOUND_LIST, EarlyWarningSound);  // cancelled
    Click(dialog, IDOK);
  });
  ASSERT_EQ(fileCalls.size(), 3u);
  const FileCall& call = fileCalls[0];
  EXPECT_EQ(call.size, sizeof(OPENFILENAME));
  EXPECT_EQ(call.owner, opened);
  const std::vector<std::string> filter = {"Wave files (*.wav)", "*.wav", "All files (*.*)", "*.*"};
  EXPECT_EQ(call.filter, filter);
  // Filter pairs are counted from 1, so this selects the wave files.
  EXPECT_EQ(call.filterIndex, 1u);
  EXPECT_EQ(call.file, "C:\\SOUNDS\\HOUR.WAV");
  EXPECT_EQ(call.maxFile, 80u);
  // The directory is the stored name up to its last backslash, without the backslash.
  EXPECT_EQ(call.initialDir, "C:\\SOUNDS");
  EXPECT_EQ(call.title, "Hour chime");
  EXPECT_EQ(call.flags,
            static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  EXPECT_EQ(fileCalls[1].initialDir, "DING.WAV") << "a name without a directory";
  EXPECT_EQ(fileCalls[1].title, "Alarm");
  EXPECT_EQ(fileCalls[2].file, "");
  EXPECT_EQ(fileCalls[2].initialDir, "");
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(soundFiles[HourChimeSound], "C:\\WAVES\\CHIME.WAV");
  EXPECT_STREQ(soundFiles[AlarmSound], "DING.WAV") << "a cancelled choice changed the name";
  EXPECT_EQ(SettingText("Hour chime"), "C:\\WAVES\\CHIME.WAV");
}

TEST_F(ConfigureTest, ChosenAlarmSoundIsWhatTheAlarmPlaysAfterOk) {
  fileAnswers = {"C:\\WAVES\\ALARM.WAV"};
  Open([&](HWND dialog) {
    Choose(dialog, IDC_CFG_SOUND_LIST, AlarmSound);
    Click(dialog, IDOK);
  });
  SetClock(11, 0);
  // 11 * 60 = 660 minutes is the time the clock was just set to, so the reminder is due at the
  // next tick.
  Add(Today(), 11 * 60, Once, SoundAlarm);
  // Sounds recorded up to here are dropped, so the first one left is what this tick played.
  sounds.clear();
  Tick();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), (PlayedSound{"C:\\WAVES\\ALARM.WAV", SND_ASYNC}));
}

TEST_F(ConfigureTest, WithoutAWaveDeviceTheSoundsAreOffAndOkKeepsTheSlots) {
  waveDevicePresent = FALSE;
  lstrcpy(soundFiles[AlarmSound], "C:\\KEEP.WAV");
  // The flags start out true and the count at -1, values the checks reject, so a step that did not
  // run cannot pass.
  bool listEnabled = true, resetEnabled = true, groupEnabled = true;
  LRESULT entries = -1;
  Open([&](HWND dialog) {
    listEnabled = Enabled(dialog, IDC_CFG_SOUND_LIST);
    resetEnabled = Enabled(dialog, IDC_CFG_RESET_SOUNDS);
    groupEnabled = Enabled(dialog, IDC_CFG_SOUNDS_GROUP);
    entries = SendDlgItemMessage(dialog, IDC_CFG_SOUND_LIST, CB_GETCOUNT, 0, 0);
    Click(dialog, IDOK);
  });
  EXPECT_FALSE(listEnabled);
  EXPECT_FALSE(resetEnabled);
  EXPECT_FALSE(groupEnabled);
  EXPECT_EQ(entries, 0);
  // With no entries in the list there is nothing to choose, and OK must not replace the stored
  // name with an empty one.
  EXPECT_STREQ(soundFiles[AlarmSound], "C:\\KEEP.WAV");
}

struct ResetCase {
  int button;
  int answer;
  // Null in the No cases: the text was already compared in the Yes case of the same button.
  const char* question;
};

// Each Reset asks first (question beep, "Zentraver", Yes and No); only
// Yes resets, and the sounds only once OK is pressed.
TEST_F(ConfigureTest, ResetButtonsAskAndResetOnlyOnYes) {
  const ResetCase cases[] = {
      {4, IDYES,
       "This will reset all the colours to their default settings.\n\nAre you sure you want to "
       "reset the colours?"},
      {4, IDNO, nullptr},
      {5, IDYES,
       "This will reset all the fonts to their default settings.\n\nAre you sure you want to "
       "reset the fonts?"},
      {5, IDNO, nullptr},
      {6, IDYES,
       "This will reset all the sounds to the default beep.\n\nAre you sure you want to reset "
       "the sounds?"},
      {6, IDNO, nullptr},
  };
  for (const ResetCase& c : cases) {
    // All three groups are moved off their defaults for every case, so a Reset that touched
    // another group would show, and what an earlier case left behind does not matter.
    colours[WeekendColour] = 0x00010101;
    colours[DateTimeTextColour] = 0x00020202;
    fonts[RulerFont].lfHeight = -30;
    lstrcpy(soundFiles[QuarterHourChimeSound], "C:\\Q.WAV");
    // The slots were written directly, so the brushes and fonts have to be rebuilt from them.
    // Otherwise the values read while the dialog is open would belong to the previous case.
    UpdateColourObjects(TRUE, TRUE, TRUE);
    UpdateFonts(TRUE, TRUE);
    boxes.clear();
    boxAnswers = {c.answer};
    COLORREF weekendBrushWhileOpen = 0;
    int fontHeightWhileOpen = 0;
    HWND opened = nullptr;
    Open([&](HWND dialog) {
      opened = dialog;
      Click(dialog, c.button);
      // Read between the Reset and OK: for colours and fonts a Yes has to show at once.
      weekendBrushWhileOpen = BrushColour(weekendBrush);
      fontHeightWhileOpen = FontOf(rulerFont).lfHeight;
      Click(dialog, IDOK);
    });
    const bool yes = c.answer == IDYES;
    ASSERT_EQ(boxes.size(), 1u) << c.button;
    EXPECT_EQ(boxes[0].owner, opened);
    EXPECT_EQ(boxes[0].caption, "Zentraver");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].beepsBefore, std::vector<UINT>{MB_ICONQUESTION});
    if (c.question) {
      EXPECT_EQ(boxes[0].text, c.question);
    }
    // Each flag is true in one of the six cases. With button 4 and Yes the weekend colour is back
    // at its default; in the other five it is still 0x00010101.
    const bool colours4 = yes && c.button == 4, fonts5 = yes && c.button == 5;
    EXPECT_EQ(colours[WeekendColour], colours4 ? 0x00a0a0a0u : 0x00010101u) << c.button;
    // The brush read before OK is compared with the slot after it, so OK must not have changed the
    // colour any further.
    EXPECT_EQ(weekendBrushWhileOpen, colours[WeekendColour]) << c.button;
    EXPECT_EQ(fonts[RulerFont].lfHeight, fonts5 ? -9 : -30) << c.button;
    EXPECT_EQ(fontHeightWhileOpen, fonts[RulerFont].lfHeight) << c.button;
    // The fonts' reset leaves their text colours.
    EXPECT_EQ(colours[DateTimeTextColour], colours4 ? 0x00ff0000u : 0x00020202u) << c.button;
    const bool sounds6 = yes && c.button == 6;
    EXPECT_STREQ(soundFiles[QuarterHourChimeSound], sounds6 ? "" : "C:\\Q.WAV") << c.button;
    EXPECT_EQ(SettingText("Quarter-hour chime"), sounds6 ? "<none>" : "C:\\Q.WAV") << c.button;
  }
}

TEST_F(ConfigureTest, FontChosenThenResetThenOkSavesTheDefaultFonts) {
  // A choice that differs from the default in face, height and colour, so whatever part of it
  // outlives the Reset can be recognised.
  fontAnswers = {{Font("Courier New", -30, 0), 0x00040506}};
  boxAnswers = {IDYES};
  Open([&](HWND dialog) {
    Choose(dialog, IDC_CFG_FONT_LIST, RulerFont);
    Click(dialog, IDC_CFG_RESET_FONTS);
    Click(dialog, IDOK);
  });
  // Height -9 is 0xfff7 and becomes f7ff, weight 700 is 0x02bc and becomes bc02. The chosen height
  // of -30 would have been written as e2ff.
  EXPECT_EQ(SettingText("Ruler font"), "f7ff000000000000bc020000000003020122Arial");
  EXPECT_EQ(SettingText("Date and time font"), "f4ff000000000000bc02ff00000003020122Arial");
  EXPECT_EQ(SettingText("Ruler text"), "00040506") << "the text colour stays chosen";
}

// The Yes is answered, yet the stored name has to survive, because the emptied names are a working
// copy until OK.
TEST_F(ConfigureTest, ResetSoundsBeforeACancelChangesNothing) {
  lstrcpy(soundFiles[AlarmSound], "C:\\A.WAV");
  boxAnswers = {IDYES};
  Open([&](HWND dialog) {
    Click(dialog, IDC_CFG_RESET_SOUNDS);
    Click(dialog, IDCANCEL);
  });
  EXPECT_STREQ(soundFiles[AlarmSound], "C:\\A.WAV");
}

}  // namespace

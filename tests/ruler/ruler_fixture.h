// A clock program on the headless backend for one test: a temporary
// drive C: with the program in C:\ZT, the virtual clock, recording
// stand-ins for the message boxes, dialogs and help, and helpers to start
// the program and look at what it drew.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "temp_drive.h"
#include "winapi.h"

struct RecordedBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  std::vector<UINT> beepsBefore;  // the beeps since the box before
};

struct RecordedHelp {
  UINT command;
  DWORD data;
};

class RulerTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

  void SetUp() override;
  void TearDown() override;

  // Writes C:\WINDOWS\ZENTRAVE.INI, [Zentraver] with these lines.
  void WriteSettings(const std::string& lines) const;
  // The value of a key of C:\WINDOWS\ZENTRAVE.INI; "<none>" when absent.
  std::string SettingText(const char* key) const;
  void WriteHostFile(const std::string& relative, const std::string& bytes) const;
  bool HostFileExists(const std::string& relative) const;
  // The help file the start-up looks for.
  void CreateHelpFile() const { WriteHostFile("ZT/ZENTRAVE.HLP", "help"); }

  // The program's start-up (TRUE when the loop is to run), then whatever
  // is ready is dispatched (the first tick, the first paint).
  BOOL Start();
  // The loop has ended: WM_QUIT was posted.
  bool Quit() const;

  zt::HeadlessBackend& Screen() const { return *zt::CurrentHeadless(); }
  const zt::HeadlessBackend::SurfaceInfo& RulerSurface() const;
  // A pixel of the ruler window as presented, client coordinates, 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;
  // How many pixels of the window have that colour.
  int CountPixels(uint32_t rrggbb) const;
  // For looking at a picture while writing a test.
  void SavePng(const char* name) const;

  zt::test::TempDrive drive_;
  std::filesystem::path root_ = drive_.root();
  bool started_ = false;
};

// A COLORREF as the screen holds it.
constexpr uint32_t ScreenColour(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// What the stand-ins saw and will answer.
extern std::vector<RecordedBox> boxes;
extern std::deque<int> boxAnswers;       // then IDOK
extern std::function<void()> duringBox;  // runs inside every box stand-in
extern std::vector<RecordedHelp> helpCalls;
extern std::vector<LPARAM> editorCalls;
extern std::deque<int> editorAnswers;  // then IDCANCEL
extern std::vector<WORD> calendarRefreshes;
extern int mainDialogCalls;
extern int mainDialogAnswer;
extern int chooseDialogCalls;
extern int chooseDialogAnswer;
extern BOOL programFileIntactAnswer;
// Runs inside the editor stand-in (e.g. to change the record).
extern void (*editorAction)(LPARAM param);

// The configure dialog on the program started headless: opened as the
// main dialog opens it, driven from inside its modal loop, with recording
// stand-ins for the system's colour, font and file-open dialogs and for
// WinExec.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/settings.h"
#include "dialogs/configure_dialog.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"

// What a stand-in system dialog was handed.
struct ColourCall {
  DWORD size;
  HWND owner;
  COLORREF initial;
  DWORD flags;
  std::vector<COLORREF> custom;
};
struct FontCall {
  DWORD size;
  HWND owner;
  LOGFONT font;
  DWORD flags;
  COLORREF colour;
};
struct FileCall {
  DWORD size;
  HWND owner;
  std::vector<std::string> filter;  // the texts up to the double NUL
  DWORD filterIndex;
  std::string file;
  DWORD maxFile;
  std::string initialDir;
  std::string title;
  DWORD flags;
};
struct ExecCall {
  std::string commandLine;
  UINT show;
  bool operator==(const ExecCall&) const = default;
};

class ConfigureTest : public ProgramDialogTest {
 public:
  // What the stand-ins saw, and what they answer: TRUE with the chosen
  // value, or FALSE (cancelled) when the answer is empty.
  static std::vector<ColourCall> colourCalls;
  static std::vector<FontCall> fontCalls;
  static std::vector<FileCall> fileCalls;
  static std::vector<ExecCall> execCalls;
  static std::vector<COLORREF> colourAnswers;
  static std::vector<std::pair<LOGFONT, COLORREF>> fontAnswers;
  static std::vector<std::string> fileAnswers;

 protected:
  static constexpr char kCaption[] = "Zentraver Configuration";

  void SetUp() override;
  void TearDown() override;

  // The dialog opened for the ruler; `inside` runs once it is up and
  // ends it (OK, Cancel). A dialog left open ends after a minute with -7.
  static int Open(std::function<void(HWND)> inside);
  static void Click(HWND dialog, int id, int times = 1);
  static void Choose(HWND dialog, int comboId, int index);
  static std::string Text(HWND dialog, int id);
  static bool Checked(HWND dialog, int id);
  static bool Enabled(HWND dialog, int id);
  static std::string HourText(int hour);
  static COLORREF BrushColour(HBRUSH brush);
  static LOGFONT FontOf(HFONT font);
};

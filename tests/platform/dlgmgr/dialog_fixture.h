// A headless screen with the virtual clock, a builder of compiled dialog
// templates, and a dialog procedure each test can script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "kernel/clock.h"
#include "winapi.h"

namespace zt::test {

// Writes a dialog template in the compiled 16-bit layout.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const std::string& caption,
                  int pointSize = 8, const std::string& face = "MS Sans Serif");
  // Predefined classes by name ("BUTTON", "EDIT", ...) are written as
  // their class byte.
  TemplateBuilder& Control(const std::string& cls, const std::string& text, int id, DWORD style,
                           int x, int y, int cx, int cy);
  const void* data();

 private:
  void Word(uint16_t w);
  void Dword(uint32_t d);
  void Str(const std::string& s);
  std::vector<uint8_t> header_;
  std::vector<uint8_t> items_;
  std::vector<uint8_t> bytes_;
  int count_ = 0;
};

struct Command {
  int id;
  int code;
};

class DialogTest : public ::testing::Test {
 protected:
  static constexpr int kScreenW = 640;
  static constexpr int kScreenH = 480;

  void SetUp() override;
  void TearDown() override;

  HeadlessBackend& Screen() { return *CurrentHeadless(); }
  // The scripted dialog procedure: `onInit` runs on WM_INITDIALOG, `handler`
  // sees every message first; WM_COMMAND is recorded, and commands 1 and 2
  // end the dialog unless `endOnCommand` is off.
  static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND Modeless(TemplateBuilder& t, HWND owner = nullptr);
  // Dispatches what is ready through IsDialogMessage, as a program's loop.
  void Pump(HWND dialog);
  // Presses and releases a key (with its character) through the dialog loop.
  void Key(HWND dialog, unsigned vk, unsigned ch = 0);
  void ClickAt(HWND dialog, HWND control, int dx = -1, int dy = -1);
  static POINT CentreOf(HWND control);
  std::vector<Command> CommandsFrom(int id) const;
  // How many commands control `id` sent with notification `code`.
  size_t CountCommands(int id, int code) const;

  static DialogTest* current;
  std::vector<Command> commands;
  std::function<void(HWND)> onInit;
  std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> handler;
  bool endOnCommand = true;
  BOOL initResult = TRUE;
};

}  // namespace zt::test

// TARGET: the choice of the target directory, and the directory's creation.
#pragma once

#include <string>

#include "winapi.h"
#include "winobj/dialog.h"

// 0 when `path` exists or was made (with the directories above it),
// otherwise the file system's error number.
int CreateDir(const std::string& path);
// "C:\" and the first 8 characters of `product`, letters in upper case.
std::string DefaultTargetDir(const std::string& product);

class TargetDialog : public winobj::Dialog {
 public:
  explicit TargetDialog(winobj::Window* owner) : Dialog(owner, "TARGET") {}

 protected:
  void SetupWindow() override;
  void Ok() override;

 private:
  // Asks about the chosen directory; false when the user goes back.
  bool Questions(const std::string& directoryPath, int* resultCode);
};

// The step: logs, runs TARGET, and says whether a directory was accepted.
bool CheckTargetDir(winobj::Window& owner);
